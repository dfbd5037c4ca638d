// Module WINDOW: overlapping framed text windows with saved backgrounds and a
// drop shadow, output into the current window, buttons, edit fields, the
// event loop that waits for one dialog event, and the alert and list boxes
// built on them.
//
// Every operation works on the current window, the one on top of the stack.
// Integers are 16-bit; the few that an operation corrects are taken by
// non-const reference and written back. Truth values are -1 / 0; a flag
// passed in is true when it is not 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace window {

inline constexpr int16_t kMaxWindows = 10;
inline constexpr int16_t kMaxButtons = 50;
inline constexpr int16_t kMaxEditFields = 20;
inline constexpr int16_t kTitleLength = 15;
inline constexpr int16_t kCaptionLength = 30;
inline constexpr int16_t kEditTextLength = 255;

// Button kinds.
enum ButtonKind : int16_t {
    kCommandButton = 1,
    kCheckBox = 2,
    kOptionButton = 3,
    kPressArea = 4,
    kReleaseArea = 5,
    kVerticalScrollBar = 6,
    kHorizontalScrollBar = 7,
};

// Event kinds, as QueryDialogEvent(0) returns them.
enum EventKind : int16_t {
    kNoEvent = 0,
    kButtonEvent = 1,
    kEditFieldEvent = 2,
    kOtherWindowEvent = 3,
    kCloseBoxEvent = 4,
    kResizeEvent = 5,
    kEnterEvent = 6,
    kTabEvent = 7,
    kShiftTabEvent = 8,
    kEscapeEvent = 9,
    kUpEvent = 10,
    kDownEvent = 11,
    kLeftEvent = 12,
    kRightEvent = 13,
    kSpaceEvent = 14,
    kMoveEvent = 15,
    kHomeEvent = 16,
    kEndEvent = 17,
    kPageUpEvent = 18,
    kPageDownEvent = 19,
    kMenuEvent = 20,
};

// QueryDialogEvent codes besides 0 (the kind).
enum EventCode : int16_t {
    kEventButton = 1,
    kEventField = 2,
    kEventWindow = 3,
    kEventAreaRow = 17,
    kEventAreaColumn = 18,
    kEventScrollPart = 19,
};

// --- windows and the stack ---
void ResetWindows();
int16_t NextFreeWindow();
// Opens and draws the window and makes it current. Reversed corners are
// swapped in the caller's variables; a frame that would leave rows 2..25 or
// columns 1..80, or a handle outside 1..10, opens nothing. borderType 1 is a
// single line, 2 a double line, anything else none.
void OpenWindow(int16_t handle, int16_t& topRow, int16_t& leftCol, int16_t& bottomRow,
                int16_t& rightCol, int16_t textForeColor, int16_t textBackColor,
                int16_t frameForeColor, int16_t frameBackColor, int16_t highlightColor,
                int16_t movable, int16_t closable, int16_t sizable, int16_t modal,
                int16_t borderType, std::string_view title);
// Handle 0 closes every window, from the top down.
void CloseWindow(int16_t handle);
void BringWindowToFront(int16_t handle);
int16_t CurrentWindow();
int16_t FindWindowAt(int16_t row, int16_t col);
std::string BorderStyleString(int16_t style);
int16_t WindowRowCount(int16_t handle);
int16_t WindowColumnCount(int16_t handle);
void DrawWindowTitle();
void SaveWindowBackground(int16_t handle);
void RestoreWindowBackground(int16_t handle);
void SaveWindowImage(int16_t handle);
void RestoreWindowImage(int16_t handle);
void DrawShadow();
void EraseShadow();

// --- output into the current window ---
void LocateInWindow(int16_t row, int16_t col);
void SetWindowTextColor(int16_t fore, int16_t back);
// Modes: 1 cut at the edge, 2 wrap by character, 3 wrap at blanks, 4 centre;
// -1, -2, -3 leave the cursor after the text instead of feeding a line.
void PrintInWindow(int16_t mode, std::string_view text);
void ScrollWindow(int16_t lines);
void ClearWindow();
void DrawWindowLine(int16_t row);
void DrawBoxInWindow(int16_t topRow, int16_t leftCol, int16_t bottomRow, int16_t rightCol);

// --- buttons of the current window ---
// A scroll bar's state is clamped to its track and written back. Bad
// parameters (a kind outside 1..7, a state outside its kind's range) end the
// program with "Error in Button Parameter".
void OpenButton(int16_t handle, int16_t& state, std::string_view caption, int16_t topRow,
                int16_t leftCol, int16_t bottomRow, int16_t rightCol, int16_t kind);
// Handle 0 closes every button of the current window.
void CloseButton(int16_t handle);
int16_t GetButtonState(int16_t handle);
void SetButtonState(int16_t handle, int16_t state);
void ToggleButton(int16_t handle);
void DrawButton(int16_t handle);
int16_t FindButton(int16_t handle);
int16_t ScrollBarLength(int16_t handle);

// --- edit fields of the current window ---
// Colours 0 on 0 are replaced by the window's frame colours, written back.
void OpenEditField(int16_t handle, std::string_view text, int16_t row, int16_t col,
                   int16_t& foreColor, int16_t& backColor, int16_t width, int16_t maxLength);
// Handle 0 closes every field of the current window.
void CloseEditField(int16_t handle);
std::string GetEditFieldText(int16_t handle);
int16_t FindEditField(int16_t handle);

// --- the event loop ---
// Waits for one event in the current window: edits the field when one is
// given, otherwise rests the text cursor on the button (0 = none).
void RunWindowEvents(int16_t button, int16_t field);
int16_t QueryDialogEvent(int16_t code);
// A dialog's focus moved by Tab (to the next place) or Shift+Tab (to the one
// before) around its places 1..count; any other event kind leaves it.
int16_t RotateFocus(int16_t place, int16_t count, int16_t eventKind);

// --- boxes ---
// A modal message box; "|" separates lines. Returns the chosen button 1..3,
// or 0 when nothing was shown or Escape was pressed with no "CANCEL" button.
// An empty caption1 stands for "OK".
int16_t ShowAlert(int16_t style, std::string_view text, int16_t topRow, int16_t leftCol,
                  int16_t bottomRow, int16_t rightCol, std::string_view caption1,
                  std::string_view caption2, std::string_view caption3);
// How a centred box prints its lines: each centred, or as written, cut at the
// box's right edge (the text carries its own indents).
enum class BoxText : int16_t { kCentred = 4, kAsWritten = 1 };

// A question: lines of text ("|" between them) above up to three answers.
// Without answers it is a note that answers "OK".
struct Question {
    std::string_view text;
    std::array<std::string_view, 3> answers{};
    int16_t defaultAnswer = 1;  // the answer Enter gives before the user moves
    BoxText layout = BoxText::kCentred;
};
// An alert box centred on the screen, as large as its text and answers need
// (never above row 10 for a short one). Returns the answer 1..3, or 0 when
// nothing was shown or Escape was pressed with no "CANCEL" answer.
int16_t Ask(const Question& question);
// A note with "OK", centred as a question is.
void ShowNote(std::string_view text, BoxText layout = BoxText::kCentred);
// A note box with "OK" drawn where the caller places it and left open, for
// a caller that reads the keys itself; its window's handle, or 0 when it
// cannot be shown. CloseWindow puts back what was under it.
int16_t OpenNoteBox(std::string_view text, int16_t topRow, int16_t leftCol, int16_t bottomRow,
                    int16_t rightCol);

// A modal list of entries[1..count] (entries[0] is not used), as wide as
// the longest entry needs, centred: at least 15 characters, at most 61, a
// longer entry cut with a mark. Returns the chosen index, or 0 when
// cancelled. Closes every window when it ends.
int16_t ShowListBox(const std::vector<std::string>& entries, int16_t count);

}  // namespace window
