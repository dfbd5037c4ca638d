// The editing of one edit field while the event loop runs in edit mode: the
// text being edited, the part of it shown, the cursor, insert and overwrite.
// Internal to the module.
#pragma once

#include <cstdint>
#include <string>

#include "window/window_state.h"

namespace window::detail {

class FieldEditor {
public:
    // Takes the field's stored text and shows it with the cursor after it.
    void Prepare(const WindowRecord& win, const EditFieldRecord& field);
    // Insert mode follows the Insert lock as it changed since Prepare; the
    // text cursor goes to the field in the shape of the mode.
    void PlaceCursor();
    // A key that is no event: a character typed, Backspace, or an editing key.
    void EditKey(const std::string& key);
    // Stores the edited text back into the field's record.
    void Store() const;

private:
    int Index() const {
        return firstVisible_ + cursorOffset_;
    }  // 1-based, the character at the cursor
    int Len() const { return static_cast<int>(text_.size()); }
    void DrawField() const;
    void CursorRight();
    void CursorLeft();
    void WriteAtFieldCursor(char c) const;
    void TypeCharacter(char c);
    void Backspace();
    void ToEnd();
    // Ctrl-V: the first line of the host's clipboard typed in, its control
    // characters left out.
    void PasteText();

    int16_t handle_ = 0;
    std::string text_;
    int firstVisible_ = 1, cursorOffset_ = 0;
    bool selected_ = false;  // the offered text, untouched: typing replaces it
    bool insertMode_ = true;
    int16_t insertLockAtStart_ = 0;
    int16_t row_ = 0, col_ = 0, fore_ = 0, back_ = 0;
    int width_ = 0, maxLength_ = 0;
};

}  // namespace window::detail
