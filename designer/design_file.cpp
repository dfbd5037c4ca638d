// The design file record, and saving and loading designs.
#include "designer/design_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/shown_names.h"
#include "designer/box_modes.h"
#include "designer/changes.h"
#include "designer/block_mode.h"
#include "designer/designer_state.h"
#include "designer/error_recovery.h"
#include "designer/fonts.h"
#include "designer/undo.h"
#include "machine/dos.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"

namespace designer {

namespace {

constexpr size_t kScreenOffset = kSignatureSize + kRecordNameSize;
constexpr size_t kCellBytes = formats::kScreenCellBytes;

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Puts row 1 back from the bar image, writes the title and keeps the row.
void PutBackBarWithTitle(std::string_view name, support::ScreenImage& menuRowImage) {
    support::RestoreScreenRect(1, 1, menuRowImage);
    WriteTitle(name);
    support::SaveScreenRect(1, 1, 1, 80, menuRowImage);
}

}  // namespace

void RetitleDesign(std::string_view name) {
    DesignerState& s = State();
    s.displayedName = std::string(name);
    support::HideMouse();
    if (s.draw.menuBarShown) {
        PutBackBarWithTitle(name, s.menuRowImage);
    } else {
        // The bar is put up for the moment of writing, unseen: no frame is
        // shown before the design's row 1 is back.
        support::ScreenImage designRow;
        support::SaveScreenRect(1, 1, 1, 80, designRow);
        PutBackBarWithTitle(name, s.menuRowImage);
        support::RestoreScreenRect(1, 1, designRow);
    }
    support::ShowMouse();
}

std::string AddDesignExtension(std::string_view name) {
    return WithExtension(name, kDesignExtension);
}

std::string TitleText(std::string_view name) {
    std::string shown = platform::ShownName(UpperCase(name));
    if (shown.size() > 12) shown.erase(0, shown.size() - 12);
    return "(" + shown + ")";
}

void WriteTitle(std::string_view name) {
    DesignerState& s = State();
    const DrawState& draw = s.draw;
    const std::string title = TitleText(name);
    support::SetColor(draw.titleForeColor, draw.titleBackColor);
    support::Locate(1, kTitleColumn);
    support::PrintText(std::string(kTitleWidth + 1, ' '));  // the change mark's cell too
    support::Locate(1, kTitleColumn);
    support::PrintLine(title);
    // The main loop marks the design again when it has changed.
    s.changeMarkColumn = static_cast<int16_t>(kTitleColumn + title.size());
    s.changeMarkShown = false;
}

size_t ReadDesignFile(std::string_view name) {
    platform::Dos& dos = support::Hardware().dos;
    std::string bytes;
    try {
        dos.OpenRecords(name, static_cast<int16_t>(kDesignRecordSize));
        bytes = dos.ReadRecord(1);
    } catch (...) {
        dos.CloseAll();
        throw;
    }
    dos.CloseAll();
    State().record.Fill(bytes);
    return bytes.size();
}

support::ScreenImage StoredScreen(size_t bytesHeld) {
    const DrawState& draw = State().draw;
    const char blankAttribute = static_cast<char>(draw.backColor * 16 + draw.foreColor);
    const DesignRecord& record = State().record;
    const size_t cellsHeld =
        bytesHeld > kScreenOffset + 2 ? std::min(bytesHeld - kScreenOffset - 2, kCellBytes) : 0;
    support::ScreenImage image(kScreenImageSize, ' ');
    image[0] = 79;
    image[1] = 24;
    std::memcpy(image.data() + 2, record.screen.data() + 2, cellsHeld);
    for (size_t i = 2 + cellsHeld; i < 2 + kCellBytes; ++i)
        image[i] = i % 2 == 0 ? ' ' : blankAttribute;
    return image;
}

bool FontToLoad(int16_t font) { return font >= 1 && font <= 10; }

bool FileExists(std::string_view name) {
    platform::Dos& dos = support::Hardware().dos;
    try {
        dos.OpenInput(name);
    } catch (const platform::DosError&) { return false; }
    dos.Close();
    return true;
}

bool SaveDesign(std::string_view name) {
    DesignerState& s = State();
    const std::string fileName = AddDesignExtension(name);
    support::HideMouse();
    support::RestoreScreenRect(1, 1, s.topRowImage);
    support::ScreenImage screen;
    support::SaveScreenRect(1, 1, 25, 80, screen);
    UnshowSelection(screen);

    DesignRecord& record = s.record;
    std::memcpy(record.signature.data(), kDesignSignature.data(), kSignatureSize);
    record.name.fill(' ');
    std::memcpy(record.name.data(), fileName.data(), std::min(fileName.size(), kRecordNameSize));
    record.font = s.draw.fontNumber;
    std::memcpy(record.screen.data(), screen.data(), std::min(screen.size(), kScreenImageSize));

    try {
        support::Hardware().dos.SaveRecordFile(fileName, record.Bytes());
    } catch (const platform::DosError& error) {
        // Nothing was written: the bar goes back as it was and the user is told.
        support::RestoreScreenRect(1, 1, s.menuRowImage);
        support::ShowMouse();
        ShowFileError(error);
        return false;
    }
    s.currentFileName = fileName;
    NoteFileStamp(fileName);
    NoteDesignSaved();
    PutBackBarWithTitle(fileName, s.menuRowImage);
    support::ShowMouse();
    window::ShowNote("Saved: " + platform::ShownName(fileName));
    return true;
}

void ReplaceDesign(const support::ScreenImage& screen, std::string_view displayedName) {
    DesignerState& s = State();
    RecordUndoStep();
    ForgetDrawnLines();
    support::RestoreScreenRect(1, 1, screen);
    support::SaveScreenRect(1, 1, 1, 80, s.topRowImage);
    s.displayedName = std::string(displayedName);
    PutBackBarWithTitle(s.displayedName, s.menuRowImage);
    s.restingDesign = screen;  // as ShowDesign keeps it
}

bool LoadDesign(std::string_view name) {
    DesignerState& s = State();
    support::HideMouse();
    size_t bytesHeld = 0;
    try {
        bytesHeld = ReadDesignFile(name);
    } catch (const platform::DosError& error) {
        support::ShowMouse();
        ShowFileError(error);
        return false;
    }
    const DesignRecord& record = s.record;
    if (!record.HasSignature()) {
        support::ShowMouse();
        window::ShowNote("Not a Valid .VTD File.");
        return false;
    }
    const int16_t font = record.font;
    if (FontToLoad(font)) SelectFont(font);
    ReplaceDesign(StoredScreen(bytesHeld), Trimmed(name));
    // The design's font travels with it: saved again, it keeps the font it
    // was opened in (a damaged number leaves none).
    State().draw.fontNumber = FontToLoad(font) ? font : 0;
    NoteDesignSaved();
    support::ShowMouse();
    // A damaged font field changes nothing but is said: the design shows in
    // the current font, and a save writes the number in force, never this one.
    if (font != 0 && !FontToLoad(font))
        ShowMessage("The design's font number " + std::to_string(font) +
                    " is unknown; it shows in the current font.");
    return true;
}

}  // namespace designer
