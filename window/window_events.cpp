// The event loop: waits for one event in the current window, giving its
// controls their mouse behaviour and handing keys to the field being edited,
// presses on the title bar and the corner to moving and resizing; and the
// query of the last event.
#include <array>
#include <utility>

#include "menu/menu.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/field_editor.h"
#include "window/move_resize.h"
#include "window/window.h"
#include "window/window_state.h"

namespace window {

using namespace detail;

namespace {

// Target types of the mouse areas.
enum TargetType : int16_t {
    // These numbers equal those of the matching EventKind values, but nothing converts one into
    // the other; PressAction and ReleaseAction set the event by name.
    kButtonTarget = 1,
    kFieldTarget = 2,
    kCloseBox = 4,
    kResizeCorner = 5,
    kMoveBar = 15
};

// Cells are screen coordinates and all four bounds belong to the area. targetHandle is a button or
// field handle, the window's handle for the close box, and 0 for the corner and the move bar.
// buttonKind stays 0 unless the target is a button.
struct HotArea {
    // The areas are filled by position in the order top, bottom, left, right, so reordering these
    // fields would silently change them.
    int16_t top = 0, bottom = 0, left = 0, right = 0;
    int16_t targetType = 0;
    int16_t targetHandle = 0;
    int16_t buttonKind = 0;
};

constexpr size_t kMaxTargets = 20;

// A list of up to 20 mouse areas; areas beyond the twentieth are left out.
struct TargetList {
    std::array<HotArea, kMaxTargets> areas{};
    size_t count = 0;

    void Add(const HotArea& a) {
        if (count < kMaxTargets) areas[count++] = a;
    }
    // The first area that matches wins, so an area added earlier takes precedence where two
    // overlap. The pointer leads into this list and must not be used once BuildTargets has
    // refilled it.
    const HotArea* Find(int16_t row, int16_t col) const {
        for (size_t i = 0; i < count; ++i) {
            const HotArea& a = areas[i];
            if (a.top <= row && row <= a.bottom && a.left <= col && col <= a.right) return &a;
        }
        return nullptr;
    }
};

// A row or column of 0 stands for no place, and PlaceCursor then hides the cursor.
struct Cell {
    int16_t row = 0, col = 0;
};

// Sets the kind alone; the details live apart in pending and stay there until QueryDialogEvent(0)
// collects them.
void SetEvent(int16_t kind) { State().pendingKind = kind; }

void SetButtonEvent(int16_t handle) {
    SetEvent(kButtonEvent);
    State().pending.button = handle;
}

// Locates the cursor where it already is, so only its visibility changes.
void HideTextCursor() { support::Locate(support::CursorRow(), support::CursorColumn(), 0); }

// The kind a key stands for in button mode, or 0.
int16_t ButtonKeyKind(const std::string& key) {
    if (key == menu::kMenuChoiceKey) return kMenuEvent;
    if (key == support::kEnterKey) return kEnterEvent;
    if (key == support::kTabKey) return kTabEvent;
    if (key == support::kEscapeKey) return kEscapeEvent;
    if (key == support::kSpaceKey) return kSpaceEvent;
    switch (support::ExtendedKeyScan(key)) {
        case platform::kScanTab: return kShiftTabEvent;  // Tab's extended key is Shift+Tab
        case platform::kScanUp: return kUpEvent;
        case platform::kScanDown: return kDownEvent;
        case platform::kScanLeft: return kLeftEvent;
        case platform::kScanRight: return kRightEvent;
        case platform::kScanHome: return kHomeEvent;
        case platform::kScanEnd: return kEndEvent;
        case platform::kScanPageUp: return kPageUpEvent;
        case platform::kScanPageDown: return kPageDownEvent;
        default: return 0;
    }
}

// The working state of one RunWindowEvents call.
struct EventCall {
    EventCall(WindowRecord& w, std::string b) : win(w), border(std::move(b)) {}

    // A reference to the live record, so that BuildTargets sees the corners MoveWindow has
    // written.
    WindowRecord& win;
    std::string border;
    bool done = false;
    bool editMode = false;
    // focus is where the cursor rests in button mode; show is where it belongs right now, which a
    // press on a button changes for a while.
    Cell focus, show;
    bool pressed = false;
    // Both hold a meaning only while pressed is true: the button drawn as pressed and the state to
    // give back to it.
    int16_t pressedHandle = 0, pressedState = 0;
    TargetList pressTargets, releaseTargets;

    FieldEditor editor;  // in edit mode

    // The sign of the border style carries the modal flag.
    bool Modal() const { return win.borderStyle < 0; }

    // Turns the frame markers in border and the window's controls into screen areas. Press areas
    // act as soon as the button goes down on them, release areas when it is let go there. Frame
    // parts are added first, then buttons, then fields, which decides both precedence and who gets
    // a place when a list is full. The border string must have at least eight characters, because
    // index 8 is read without a check.
    void BuildTargets() {
        const WindowModuleState& s = State();
        pressTargets = {};
        releaseTargets = {};
        const WindowRecord& w = win;
        // A release target, so the pointer can still be moved off the close box before letting go.
        if (border[0] == '=')
            releaseTargets.Add({static_cast<int16_t>(w.topRow - 1),
                                static_cast<int16_t>(w.topRow - 1),
                                static_cast<int16_t>(w.leftCol - 1),
                                static_cast<int16_t>(w.leftCol - 1), kCloseBox, w.handle, 0});
        // A press target, because the drag has to start while the button is down.
        if (border[8] == '+')
            pressTargets.Add({static_cast<int16_t>(w.bottomRow + 1),
                              static_cast<int16_t>(w.bottomRow + 1),
                              static_cast<int16_t>(w.rightCol + 1),
                              static_cast<int16_t>(w.rightCol + 1), kResizeCorner, 0, 0});
        if (border[1] == '\xB0')
            pressTargets.Add({static_cast<int16_t>(w.topRow - 1),
                              static_cast<int16_t>(w.topRow - 1), w.leftCol, w.rightCol, kMoveBar,
                              0, 0});
        // The records are numbered from 1 and shared by all windows, so those of other windows are
        // skipped.
        for (int16_t i = 1; i <= s.buttonCount; ++i) {
            const ButtonRecord& b = s.buttons[static_cast<size_t>(i)];
            if (b.window != w.handle) continue;
            const int16_t top = ScreenRow(w, b.topRow), left = ScreenCol(w, b.leftCol);
            const int16_t bottom = ScreenRow(w, b.bottomRow), right = ScreenCol(w, b.rightCol);
            HotArea a{top, top, left, left, kButtonTarget, b.handle, b.buttonKind};
            switch (b.buttonKind) {
                case kCommandButton:
                case kCheckBox:
                case kOptionButton:
                    // The width comes from the caption, not from the record's right column: "OK"
                    // at screen column 10 covers columns 10 to 15.
                    a.right = static_cast<int16_t>(left + b.caption.Trimmed().size() + 3);
                    // In both lists: the press only changes the look or the cursor, and the
                    // release makes the event, so sliding off before letting go cancels the
                    // choice.
                    pressTargets.Add(a);
                    releaseTargets.Add(a);
                    break;
                case kPressArea:
                case kReleaseArea:
                    a.bottom = bottom;
                    a.right = right;
                    (b.buttonKind == kPressArea ? pressTargets : releaseTargets).Add(a);
                    break;
                case kVerticalScrollBar:
                    a.bottom = bottom;
                    // Press only: the event comes at once, and a button still held on the bar
                    // gives another one in the next RunWindowEvents call.
                    pressTargets.Add(a);
                    break;
                case kHorizontalScrollBar:
                    a.right = right;
                    pressTargets.Add(a);
                    break;
                default: break;
            }
        }
        for (int16_t i = 1; i <= s.fieldCount; ++i) {
            const EditFieldRecord& f = s.fields[static_cast<size_t>(i)];
            if (f.window != w.handle) continue;
            const int16_t row = ScreenRow(w, f.row), col = ScreenCol(w, f.col);
            pressTargets.Add(
                {row, row, col, static_cast<int16_t>(col + f.width), kFieldTarget, f.handle, 0});
        }
    }

    void PlaceCursor() {
        if (show.row != 0 && show.col != 0)
            support::Locate(show.row, show.col, -1);
        else
            HideTextCursor();
    }

    // Does nothing when no button is shown pressed, so it can be called on any path.
    void ReleasePressedLook() {
        if (!pressed) return;
        SetButtonState(pressedHandle, pressedState);
        pressed = false;
        PlaceCursor();
    }

    // Runs again on every poll while the button is held over an area, so a case that does not set
    // done must bear being repeated.
    void PressAction(const HotArea& a, int16_t row, int16_t col) {
        if (a.targetType == kButtonTarget) {
            switch (a.buttonKind) {
                case kCommandButton:
                    // Acts only when the pointer arrives on a new button. When it slides from one
                    // command button straight to another, the first gets its look back before its
                    // saved state is overwritten.
                    if (!pressed || pressedHandle != a.targetHandle) {
                        if (pressed) SetButtonState(pressedHandle, pressedState);
                        pressedHandle = a.targetHandle;
                        // Read before the state is set to 3; otherwise the pressed look itself
                        // would be saved and restored.
                        pressedState = GetButtonState(a.targetHandle);
                        pressed = true;
                        SetButtonState(a.targetHandle, 3);
                    }
                    show = {a.top, static_cast<int16_t>(a.left + 1)};
                    PlaceCursor();
                    break;
                case kCheckBox:
                // The state is left alone here and on release; the caller learns of the button
                // event and changes the mark itself.
                case kOptionButton:
                    show = {a.top, static_cast<int16_t>(a.left + 1)};
                    PlaceCursor();
                    break;
                case kPressArea:
                    ReleasePressedLook();
                    SetButtonEvent(a.targetHandle);
                    // Counted from 1 within the area: a press on row 7 of an area whose top is 5
                    // gives 3.
                    State().pending.areaRow = static_cast<int16_t>(row - a.top + 1);
                    State().pending.areaColumn = static_cast<int16_t>(col - a.left + 1);
                    done = true;
                    break;
                case kVerticalScrollBar:
                    SetButtonEvent(a.targetHandle);
                    // The first cell gives -1, the last -2, and a cell between them its distance
                    // from the first. On a bar from row 5 to row 14, row 5 gives -1, row 14 gives
                    // -2 and row 8 gives 3.
                    State().pending.scrollPart = row == a.top ? -1
                                                 : row == a.bottom
                                                     ? -2
                                                     : static_cast<int16_t>(row - a.top);
                    done = true;
                    break;
                case kHorizontalScrollBar:
                    SetButtonEvent(a.targetHandle);
                    State().pending.scrollPart = col == a.left ? -1
                                                 : col == a.right
                                                     ? -2
                                                     : static_cast<int16_t>(col - a.left);
                    done = true;
                    break;
                default: break;
            }
            // Button kinds decide for themselves whether the call ends; every target handled below
            // ends it.
            return;
        }
        switch (a.targetType) {
            case kFieldTarget:
                SetEvent(kEditFieldEvent);
                State().pending.field = a.targetHandle;
                break;
            case kResizeCorner:
                // Tracks the mouse itself until the button is let go. It closes all buttons of the
                // window first, so the caller has to open them again after the resize event.
                ResizeWindow(win, border, row, col);
                SetEvent(kResizeEvent);
                break;
            case kMoveBar:
                // The window is lifted off the screen during the move, and a visible cursor would
                // be left standing on the background.
                HideTextCursor();
                MoveWindow(win, border, row, col);
                // Refills the list that a refers to, so a must not be read after this.
                BuildTargets();
                SetEvent(kMoveEvent);
                break;
            default: break;
        }
        done = true;
        ReleasePressedLook();
    }

    void ReleaseAction(const HotArea& a) {
        if (a.targetType == kButtonTarget) {
            SetButtonEvent(a.targetHandle);
            done = true;
        } else if (a.targetType == kCloseBox) {
            SetEvent(kCloseBoxEvent);
            done = true;
        }
    }

    // Follows a press from the first poll that sees the button down to its release, or until an
    // action ends the call. A release whose press was not seen here has no effect. Row 1 is left
    // out, as it belongs to the menu bar.
    void MouseStep() {
        int16_t row = 0, col = 0, left = 0, right = 0;
        support::PollMouse(row, col, left, right);
        if (left) {
            while (row != 1 && left && !done) {
                if (const HotArea* a = pressTargets.Find(row, col))
                    PressAction(*a, row, col);
                else
                    ReleasePressedLook();
                support::PollMouse(row, col, left, right);
            }
            // The poll that saw the button go up also gave the cell where it happened. When the
            // press has already ended the call, its release is not used for a second event.
            if (row != 1 && !left && !done) {
                if (const HotArea* a = releaseTargets.Find(row, col)) {
                    ReleaseAction(*a);
                } else if (!Modal()) {
                    // The other window is only reported, not brought to the front. A modal window
                    // does not get here, so clicks outside it are ignored.
                    const int16_t other = FindWindowAt(row, col);
                    if (other != 0 && other != win.handle) {
                        SetEvent(kOtherWindowEvent);
                        State().pending.window = other;
                        done = true;
                    }
                }
                ReleasePressedLook();
            }
        }
        // In edit mode the editor places the cursor; otherwise it returns to the focus after each
        // step.
        if (!editMode) {
            show = focus;
            PlaceCursor();
        }
    }

    std::string ReadOneKey() const {
        return Modal() ? support::ReadKey() : menu::ReadKeyWithMenus();
    }

    void ButtonKeyStep() {
        if (const int16_t kind = ButtonKeyKind(ReadOneKey())) {
            SetEvent(kind);
            done = true;
        }
    }

    void EditKeyStep() {
        editor.PlaceCursor();
        MouseStep();
        const std::string key = ReadOneKey();
        // Left, Right, Home, End, Space and the page keys have a kind too, but are missing from
        // this list so that they reach the editor.
        if (const int16_t kind = ButtonKeyKind(key);
            kind == kEnterEvent || kind == kTabEvent || kind == kShiftTabEvent ||
            kind == kEscapeEvent || kind == kUpEvent || kind == kDownEvent || kind == kMenuEvent) {
            SetEvent(kind);
            done = true;
            return;
        }
        editor.EditKey(key);
    }
};

}  // namespace

// With no current window it returns at once and leaves the last event as it was. Otherwise it
// alternates between mouse and keyboard until one of them sets done, and the caller fetches the
// result with QueryDialogEvent.
void RunWindowEvents(int16_t button, int16_t field) {
    WindowRecord* w = CurrentRecord();
    if (!w) return;
    EventCall call{*w, CurrentBorder()};
    const EditFieldRecord* editField = nullptr;
    if (field > 0) {
        // An index of 0 means the handle is unknown; the call then runs in button mode.
        if (const int16_t i = FindEditField(field)) {
            editField = &State().fields[static_cast<size_t>(i)];
            call.editMode = true;
            call.focus = {ScreenRow(*w, editField->row), ScreenCol(*w, editField->col)};
        }
    }
    // When a field is being edited as well, this changes only focus, which edit mode does not
    // read.
    if (button > 0) {
        if (const int16_t i = FindButton(button)) {
            const ButtonRecord& b = State().buttons[static_cast<size_t>(i)];
            call.focus = {ScreenRow(*w, b.topRow),
                          static_cast<int16_t>(ScreenCol(*w, b.leftCol) +
                                               (b.buttonKind == kPressArea ? 0 : 1))};
        }
    }
    call.BuildTargets();
    if (call.editMode) {
        call.editor.Prepare(*w, *editField);
        while (!call.done) {
            call.MouseStep();
            call.EditKeyStep();
        }
        // Runs whatever ended the loop, Escape included.
        call.editor.Store();
    } else {
        call.show = call.focus;
        call.PlaceCursor();
        while (!call.done) {
            call.MouseStep();
            call.ButtonKeyStep();
        }
    }
    // A command button still shown pressed (let go on the menu-bar row, or
    // the press slid onto a scroll bar) gets its own look back.
    call.ReleasePressedLook();
    HideTextCursor();
}

int16_t RotateFocus(int16_t place, int16_t count, int16_t eventKind) {
    // Also keeps the remainders below from dividing by zero.
    if (count < 1) return place;
    // With 3 places, Tab leads from 1 to 2 and from 3 to 3 % 3 + 1 = 1.
    if (eventKind == kTabEvent) return static_cast<int16_t>(place % count + 1);
    // Adding count keeps the remainder from going negative: with 3 places, 1 gives (3 + 1 - 2) % 3
    // + 1 = 3.
    if (eventKind == kShiftTabEvent) return static_cast<int16_t>((count + place - 2) % count + 1);
    return place;
}

// Code 0 has to be asked first: it moves the details from pending to reported, where the other
// codes read them until the next 0. Emptying pending keeps them from showing up in a later event.
// The kind itself is not cleared, so asking 0 twice returns the same kind, the second time with
// empty details.
int16_t QueryDialogEvent(int16_t code) {
    WindowModuleState& s = State();
    switch (code) {
        case 0:
            s.reported = s.pending;
            s.pending = {};
            return s.pendingKind;
        case kEventButton: return s.reported.button;
        case kEventField: return s.reported.field;
        case kEventWindow: return s.reported.window;
        case kEventAreaRow: return s.reported.areaRow;
        case kEventAreaColumn: return s.reported.areaColumn;
        case kEventScrollPart: return s.reported.scrollPart;
        default: return 0;
    }
}

}  // namespace window
