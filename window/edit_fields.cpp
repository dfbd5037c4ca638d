// Edit fields: one-line text entry boxes in the current window, and their
// editing while the event loop runs in edit mode.
#include <algorithm>
#include <optional>
#include <string_view>

#include "base/codepage437.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "support/screen_rects.h"
#include "window/field_editor.h"
#include "window/window.h"
#include "window/window_state.h"

namespace window {

using namespace detail;

namespace {

// Keeps the edit fields of all windows in one table, while a FieldEditor edits a copy of one of
// them. A field's text is stored with a NUL after it, and readers stop there. Prepare loads the
// record into the editor, PlaceCursor and EditKey work on that copy, and Store writes it back, so
// until then GetEditFieldText returns the text from before the edit. Handles are looked up in the
// current window only, so Store needs the field's window to be current again.
constexpr std::string_view kResizableRefusal =
    "EditField cannot be opened on a window that can be re-sized!";

// The field's cells: the part of the text in view, padded with blanks; a
// selected text in the field's colours swapped (the background without the
// bright bit, which would blink).
void DrawFieldText(int16_t row, int16_t col, std::string_view shown, int width, bool selected,
                   int16_t fore, int16_t back) {
    const std::string_view text =
        shown.substr(0, std::min(shown.size(), static_cast<size_t>(width)));
    const auto length = static_cast<int16_t>(text.size());
    // The padding is not swapped, so the selection ends with the text. A foreground of 14 gives a
    // background of 14 & 7 = 6.
    if (selected)
        PutText(row, col, text, back, static_cast<int16_t>(fore & 7));
    else
        PutText(row, col, text, fore, back);
    PutText(row, static_cast<int16_t>(col + length),
            std::string(static_cast<size_t>(width - length), ' '), fore, back);
}

}  // namespace

void OpenEditField(int16_t handle, std::string_view text, int16_t row, int16_t col,
                   int16_t& foreColor, int16_t& backColor, int16_t width, int16_t maxLength) {
    const WindowRecord* w = CurrentRecord();
    if (!w) return;
    if (CurrentBorder()[8] == '+') {
        support::PrintLine(kResizableRefusal);
        return;
    }
    // Comes after the refusal above, so a refused call leaves an open field alone, and before the
    // capacity test, so a replacement finds its old slot free.
    CloseEditField(handle);
    // Both colours 0 ask for the window's frame colours, which the caller gets back through the
    // references.
    if (foreColor == 0 && backColor == 0) {
        foreColor = w->frameForeColor;
        backColor = w->frameBackColor;
    }
    WindowModuleState& s = State();
    if (s.fieldCount >= kMaxEditFields) return;  // the table is full: refused
    EditFieldRecord& f = s.fields[static_cast<size_t>(++s.fieldCount)];
    f = EditFieldRecord{};
    f.handle = handle;
    f.window = s.current;
    f.text.Set(std::string(text) + '\0');
    f.foreColor = foreColor;
    f.backColor = backColor;
    f.row = row;
    f.col = col;
    f.width = std::max<int16_t>(width, 0);
    // The stored text holds at most 255 characters; a longer edit would be
    // cut without notice when it is stored back.
    f.maxLength = std::clamp<int16_t>(maxLength, 0, kEditTextLength);
    f.offered = !text.empty();
    // Shown selected once the event loop edits it.
    DrawFieldText(ScreenRow(*w, row), ScreenCol(*w, col), text, f.width, false, foreColor,
                  backColor);
}

void CloseEditField(int16_t handle) {
    WindowModuleState& s = State();
    const WindowRecord* w = CurrentRecord();
    if (!w) return;
    if (handle == 0) {
        for (int16_t i = s.fieldCount; i >= 1; --i) {
            const EditFieldRecord& f = s.fields[static_cast<size_t>(i)];
            if (f.window == s.current) CloseEditField(f.handle);
        }
        return;
    }
    const int16_t index = FindEditField(handle);
    if (index == 0) return;
    const EditFieldRecord& f = s.fields[static_cast<size_t>(index)];
    PutText(ScreenRow(*w, f.row), ScreenCol(*w, f.col),
            std::string(static_cast<size_t>(f.width), ' '), w->frameForeColor, w->frameBackColor);
    RemoveEntry(s.fields, s.fieldCount, index);
}

// A stored text without a NUL is returned whole, since find then gives npos. An unknown handle
// gives the same empty string as an empty field.
std::string GetEditFieldText(int16_t handle) {
    const int16_t index = FindEditField(handle);
    if (index == 0) return {};
    const std::string_view text = State().fields[static_cast<size_t>(index)].text.view();
    return std::string(text.substr(0, text.find('\0')));
}

int16_t FindEditField(int16_t handle) {
    const WindowModuleState& s = State();
    if (s.current < 1) return 0;
    for (int16_t i = 1; i <= s.fieldCount; ++i) {
        const EditFieldRecord& f = s.fields[static_cast<size_t>(i)];
        if (f.handle == handle && f.window == s.current) return i;
    }
    return 0;
}

namespace detail {
namespace {

// Where the text cursor goes in insert and overwrite mode (scan lines).
constexpr std::string_view kCtrlVKey = "\x16";
constexpr int16_t kInsertCursorTop = 6, kOverwriteCursorTop = 0, kCursorBottom = 7;

}  // namespace

void FieldEditor::DrawField() const {
    // substr throws when it starts past the end, so the start is held to the text's length.
    const auto from = static_cast<size_t>(std::clamp(firstVisible_ - 1, 0, Len()));
    DrawFieldText(row_, col_, std::string_view(text_).substr(from), width_, selected_, fore_,
                  back_);
}

void FieldEditor::Prepare(const WindowRecord& win, const EditFieldRecord& f) {
    handle_ = f.handle;
    row_ = ScreenRow(win, f.row);
    col_ = ScreenCol(win, f.col);
    fore_ = f.foreColor;
    back_ = f.backColor;
    // A field needs one cell for the cursor to stand in.
    width_ = std::max<int>(f.width, 1);
    maxLength_ = f.maxLength;
    const std::string_view stored = f.text.view();
    text_ =
        std::string(stored.substr(0, std::min(stored.find('\0'), static_cast<size_t>(maxLength_))));
    selected_ = f.offered;
    insertMode_ = true;
    // The lock's present state becomes the baseline, so editing starts in insert mode whether the
    // lock is on or off, and switching it once gives overwrite.
    insertLockAtStart_ = support::IsShiftKeyDown(support::kInsertLockBit);
    ToEnd();
}

void FieldEditor::PlaceCursor() {
    insertMode_ = support::IsShiftKeyDown(support::kInsertLockBit) == insertLockAtStart_;
    support::Locate(row_, static_cast<int16_t>(col_ + cursorOffset_), -1,
                    insertMode_ ? kInsertCursorTop : kOverwriteCursorTop, kCursorBottom);
}

// The cursor after the last character, the end of the text in view.
void FieldEditor::ToEnd() {
    // The cursor needs a cell after the last character, so a text as long as the field already
    // scrolls. With width 10 and 12 characters, firstVisible_ is 4 and the offset 9, which makes
    // Index() 13, one past the end.
    if (Len() >= width_) {
        firstVisible_ = Len() - width_ + 2;
        cursorOffset_ = width_ - 1;
    } else {
        firstVisible_ = 1;
        cursorOffset_ = Len();
    }
    DrawField();
}

void FieldEditor::CursorRight() {
    ++cursorOffset_;
    // The step is taken first and undone if it went too far: the cursor may stand one past the
    // last character but no further. At the right edge the text scrolls instead; with width 10,
    // offset 10 goes back to 9 while firstVisible_ grows, so Index() still advances by one.
    if (Index() > Len() + 1 || Index() > maxLength_ + 1) {
        --cursorOffset_;
    } else if (cursorOffset_ == width_) {
        ++firstVisible_;
        --cursorOffset_;
        DrawField();
    }
}

void FieldEditor::CursorLeft() {
    if (--cursorOffset_ < 0) {
        cursorOffset_ = 0;
        if (firstVisible_ > 1) {
            --firstVisible_;
            DrawField();
        }
    }
}

void FieldEditor::WriteAtFieldCursor(char c) const {
    PutText(row_, static_cast<int16_t>(col_ + cursorOffset_), std::string(1, c), fore_, back_);
}

void FieldEditor::TypeCharacter(char c) {
    const auto at = static_cast<size_t>(std::clamp(Index() - 1, 0, Len()));
    if (insertMode_) {
        if (Len() >= maxLength_) {
            support::Beep();
            return;
        }
        text_.insert(at, 1, c);
        DrawField();
    } else if (Index() > Len()) {
        if (Len() < maxLength_) {
            text_ += c;
            WriteAtFieldCursor(c);
        }
    } else {
        // The length does not change, so overwriting works even at maxLength_.
        text_[at] = c;
        WriteAtFieldCursor(c);
    }
    // Has to follow the change: CursorRight stops at Len() + 1, so before an append it would
    // refuse to move.
    CursorRight();
}

void FieldEditor::Backspace() {
    if (Index() <= 1) return;
    // Index() is 1-based and the character to erase stands before the cursor, hence minus 2: at
    // Index() 5, text_[3] goes.
    text_.erase(static_cast<size_t>(Index() - 2), 1);
    DrawField();
    if (cursorOffset_ == 0) {
        --firstVisible_;
        // Scrolling here rather than moving the cursor keeps the character before it in view. In
        // each of the three branches Index() drops by one.
        DrawField();
    } else if (cursorOffset_ == 1 && firstVisible_ > 1) {
        --firstVisible_;
        DrawField();
    } else {
        --cursorOffset_;
    }
}

void FieldEditor::PasteText() {
    const std::optional<std::string> text = support::Hardware().ClipboardText();
    if (!text) return;
    // Cut before the conversion: line ends are single bytes in UTF-8, so the cut cannot split a
    // character. Typing the rest through TypeCharacter makes a paste obey insert mode and
    // maxLength_.
    const std::string line = cp437::FromUtf8(text->substr(0, text->find_first_of("\r\n")));
    for (const char c : line)
        if (static_cast<unsigned char>(c) >= ' ') TypeCharacter(c);
}

void FieldEditor::EditKey(const std::string& key) {
    if (key.empty()) return;  // a poll that found no key
    if (key == kCtrlVKey) {
        // As typing does, a paste takes the offered text's place.
        if (selected_) {
            selected_ = false;
            text_.clear();
            ToEnd();
        }
        PasteText();
        return;
    }
    if (selected_) {
        // A typed character takes the offered text's place, and Backspace
        // or Delete removes it; the moving keys keep it for editing.
        selected_ = false;
        // The unsigned cast lets characters from 128 up count as typed where char is signed and
        // they would be negative.
        const bool typed = key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ';
        const bool erased =
            key == support::kBackspaceKey || support::ExtendedKeyScan(key) == platform::kScanDelete;
        if (typed || erased) text_.clear();
        // Redraws without the selection and puts the cursor at the end, so a moving key handled
        // below starts from there: Left lands on the last character.
        ToEnd();
        if (erased) return;
    }
    if (key == support::kBackspaceKey) {
        Backspace();
        return;
    }
    if (key.size() == 1) {
        if (static_cast<unsigned char>(key[0]) >= ' ') TypeCharacter(key[0]);  // not a control code
        return;
    }
    switch (support::ExtendedKeyScan(key)) {
        case platform::kScanRight: CursorRight(); break;
        case platform::kScanLeft: CursorLeft(); break;
        case platform::kScanDelete:
            // Past the last character there is nothing to delete. Otherwise the cursor stays and
            // the text closes up: Index() 3 removes text_[2].
            if (Len() >= Index()) {
                text_.erase(static_cast<size_t>(Index() - 1), 1);
                DrawField();
            }
            break;
        case platform::kScanHome:
            firstVisible_ = 1;
            cursorOffset_ = 0;
            DrawField();
            break;
        case platform::kScanEnd: ToEnd(); break;
        case platform::kScanCtrlEnd:
            text_.resize(static_cast<size_t>(std::clamp(Index() - 1, 0, Len())));
            DrawField();
            break;
        default: break;
    }
}

void FieldEditor::Store() const {
    // Looked up again by handle, since the record may have moved or gone since Prepare; without a
    // record the edited text is dropped.
    const int16_t index = FindEditField(handle_);
    if (index != 0) {
        EditFieldRecord& f = State().fields[static_cast<size_t>(index)];
        f.text.Set(text_ + '\0');
        // An untouched offer stays offered, so the next Prepare selects it again.
        f.offered = selected_;
    }
    support::Locate(support::CursorRow(), support::CursorColumn(), 0, kInsertCursorTop,
                    kCursorBottom);
}

}  // namespace detail
}  // namespace window
