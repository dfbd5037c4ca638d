// The import commands: a file chosen as Open chooses one, read whole, made
// into screen cells by formats/, and put on the design.
#include "designer/import_commands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "designer/box_modes.h"
#include "designer/canvas.h"
#include "designer/changes.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/error_recovery.h"
#include "designer/file_dialogs.h"
#include "designer/fonts.h"
#include "designer/picture_view.h"
#include "designer/undo.h"
#include "formats/foreign_screens.h"
#include "formats/picture.h"
#include "formats/picture_import.h"
#include "formats/text_import.h"
#include "formats/text_screen.h"
#include "machine/dos.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"

namespace designer {

namespace {

// Reads a chosen file whole; nothing when it could not be read or is longer
// than `limit` (the user has been told).
std::optional<std::string> ReadChosenFile(const std::string& name, size_t limit) {
    std::string bytes;
    try {
        bytes = support::Hardware().dos.ReadFile(name, limit);
    } catch (const platform::DosError& error) {
        ShowFileError(error);
        return std::nullopt;
    }
    if (bytes.size() > limit) {
        ShowMessage("The file is too large to be read.");
        return std::nullopt;
    }
    return bytes;
}

// Lines of notes in one box, centred, with "OK".
void ShowNotes(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& note : notes) text += (text.empty() ? "" : "|") + note;
    window::ShowNote(text);
}

}  // namespace

void ImportTextCommand() {
    // The text goes where typing would: the text cursor's cell, never the bar.
    const auto row =
        static_cast<int16_t>(std::max<int>(support::CursorRow(), MayPaintRow(1) ? 1 : 2));
    const int16_t column = support::CursorColumn();
    support::ShowMouse();
    const std::optional<std::string> name = ChooseMatchingFile("*.TXT", "Import Text");
    const std::optional<std::string> text =
        name ? ReadChosenFile(*name, formats::kLargestForeignFile) : std::nullopt;
    support::HideMouse();
    if (!text) return;
    const DrawState& draw = State().draw;
    const std::string cells = DesignCells();
    const formats::TextPlacement placed =
        formats::PlaceText(cells, *text, row - 1, column - 1,
                           static_cast<uint8_t>(draw.backColor * 16 + draw.foreColor));
    // A file that writes nothing new makes no step to undo and leaves the
    // design as unchanged as it was.
    if (placed.screen != cells) {
        RecordUndoStep();
        ForgetDrawnLines();
        ShowDesign(ScreenImageOfCells(placed.screen));
    }
    support::ShowMouse();
    if (placed.linesLeftOut > 0)
        ShowMessage(std::to_string(placed.linesLeftOut) +
                    (placed.linesLeftOut == 1 ? " line" : " lines") +
                    " did not fit below the design.");
    else if (placed.noText)
        ShowMessage("The file holds no text.");
    support::HideMouse();
}

void ConvertForeignFileCommand() {
    if (!SaveChangesFirst()) return;
    support::ShowMouse();
    // Window titles hold 15 characters: the item's name without its last word.
    const std::optional<std::string> name = ChooseMatchingFile("*.*", "Convert Pembrin");
    const std::optional<std::string> bytes =
        name ? ReadChosenFile(*name, formats::kLargestForeignFile) : std::nullopt;
    std::optional<formats::ScreenReading> reading;
    if (bytes) {
        reading = formats::ReadForeignScreen(*bytes, *name);
        if (!reading->ok()) {
            ShowMessage(reading->refusal);  // and the design stays as it is
            reading.reset();
        }
    }
    support::HideMouse();
    if (!reading) return;
    // The file's font first, so that the view shows the picture in it.
    const std::string fontBefore = GlyphsInForce();
    if (!reading->glyphs.empty()) LoadCharacterSet(reading->glyphs);
    // A picture bigger than the screen is shown whole, to choose the screen
    // of it that the design takes; Escape takes none, and the font goes back.
    std::string cells = reading->screen;
    const formats::Picture& picture = reading->picture;
    if (picture.height > formats::kRows || picture.width > formats::kColumns) {
        const std::optional<WindowPlace> place = ChooseWindowOfPicture(picture);
        if (!place) {
            if (!reading->glyphs.empty()) LoadCharacterSet(fontBefore);
            return;
        }
        cells = formats::PictureWindow(picture, place->row, place->column);
    }
    DesignerState& s = State();
    if (!reading->glyphs.empty()) {
        // The design file keeps a font number, not glyphs: saved, the design
        // names no font.
        s.draw.fontNumber = 0;
        reading->notes.push_back("The file's font is shown; the design file will not keep it.");
    }
    ReplaceDesign(ScreenImageOfCells(cells), "UNTITLED");
    s.currentFileName.clear();
    support::ShowMouse();
    if (!reading->notes.empty()) ShowNotes(reading->notes);
    support::HideMouse();
}

void ImportPictureCommand() {
    if (!SaveChangesFirst()) return;
    support::ShowMouse();
    const std::optional<std::string> name = ChooseMatchingFile("*.*", "Import Picture");
    const std::optional<std::string> bytes =
        name ? ReadChosenFile(*name, formats::kLargestPictureFile) : std::nullopt;
    std::optional<formats::PictureImport> made;
    if (bytes) {
        constexpr formats::Dithering kChoices[] = {
            formats::Dithering::kNone, formats::Dithering::kOrdered, formats::Dithering::kDiffusion};
        const int16_t answer = window::Ask({"How are the picture's colours to be mixed?",
                                            {"None", "Ordered", "Diffusion"}, 3});
        if (answer >= 1 && answer <= 3) {
            made = formats::ImportPicture(*bytes, {kChoices[answer - 1]});
            if (!made->ok()) {
                ShowMessage(made->refusal);  // and the design stays as it is
                made.reset();
            }
        }
    }
    support::HideMouse();
    if (!made) return;
    // The result shown whole before it is taken; Escape takes nothing.
    formats::Picture preview;
    preview.height = formats::kRows;
    preview.cells = made->screen;
    if (!ChooseWindowOfPicture(preview)) return;
    ReplaceDesign(ScreenImageOfCells(made->screen), "UNTITLED");
    State().currentFileName.clear();
}

}  // namespace designer
