// The event loop: waits for one event in the current window, giving its
// controls their mouse behaviour, editing a field, moving and resizing the
// window; and the query of the last event.
#include <algorithm>
#include <array>
#include <utility>

#include "menu/menu.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "support/screen_rects.h"
#include "window/window.h"
#include "window/window_state.h"

namespace window {

using namespace detail;

namespace {

// Target types of the mouse areas.
enum TargetType : int16_t {
    kButtonTarget = 1,
    kFieldTarget = 2,
    kCloseBox = 4,
    kResizeCorner = 5,
    kMoveBar = 15
};

struct HotArea {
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
    const HotArea* Find(int16_t row, int16_t col) const {
        for (size_t i = 0; i < count; ++i) {
            const HotArea& a = areas[i];
            if (a.top <= row && row <= a.bottom && a.left <= col && col <= a.right) return &a;
        }
        return nullptr;
    }
};

struct Cell {
    int16_t row = 0, col = 0;
};

// Where the text cursor goes in insert and overwrite mode (scan lines).
constexpr int16_t kInsertCursorTop = 6, kOverwriteCursorTop = 0, kCursorBottom = 7;
constexpr int16_t kInsertLockBit = 7;

void SetEvent(int16_t kind) { State().pendingKind = kind; }

void SetButtonEvent(int16_t handle) {
    SetEvent(kButtonEvent);
    State().pending.button = handle;
}

void HideTextCursor() { support::Locate(support::CursorRow(), support::CursorColumn(), 0); }

// The kind a key stands for in button mode, or 0.
int16_t ButtonKeyKind(const std::string& key) {
    if (key == "menu") return kMenuEvent;
    if (key == "\r") return kEnterEvent;
    if (key == "\t") return kTabEvent;
    if (key == "\x1B") return kEscapeEvent;
    if (key == " ") return kSpaceEvent;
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

// The rectangle the user drags while moving or resizing, with what lies
// under its four edges.
struct DragOutline {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    std::array<support::ScreenImage, 4> under;

    void Draw(const WindowRecord& w, const std::string& border) {
        support::SaveScreenRect(top, left, top, right, under[0]);
        support::SaveScreenRect(bottom, left, bottom, right, under[1]);
        support::SaveScreenRect(top, left, bottom, left, under[2]);
        support::SaveScreenRect(top, right, bottom, right, under[3]);
        support::DrawFrame(top, left, bottom, right, w.highlightColor, w.frameBackColor, border, 0);
    }
    void Erase() const {
        support::RestoreScreenRect(top, right, under[3]);
        support::RestoreScreenRect(top, left, under[2]);
        support::RestoreScreenRect(bottom, left, under[1]);
        support::RestoreScreenRect(top, left, under[0]);
    }
};

// The working state of one RunWindowEvents call.
struct EventCall {
    EventCall(WindowRecord& w, std::string b) : win(w), border(std::move(b)) {}

    WindowRecord& win;
    std::string border;
    bool done = false;
    bool editMode = false;
    Cell focus, show;
    bool pressed = false;
    int16_t pressedHandle = 0, pressedState = 0;
    TargetList pressTargets, releaseTargets;

    // Edit mode.
    int16_t fieldHandle = 0;
    std::string text;
    int firstVisible = 1, cursorOffset = 0;
    bool insertMode = true;
    int16_t insertLockAtStart = 0;
    int16_t fieldRow = 0, fieldCol = 0, fieldFore = 0, fieldBack = 0;
    int width = 0, maxLength = 0;

    bool Modal() const { return win.borderStyle < 0; }

    void BuildTargets() {
        const WindowModuleState& s = State();
        pressTargets = {};
        releaseTargets = {};
        const WindowRecord& w = win;
        if (border[0] == '=')
            releaseTargets.Add({static_cast<int16_t>(w.topRow - 1),
                                static_cast<int16_t>(w.topRow - 1),
                                static_cast<int16_t>(w.leftCol - 1),
                                static_cast<int16_t>(w.leftCol - 1), kCloseBox, w.handle, 0});
        if (border[8] == '+')
            pressTargets.Add({static_cast<int16_t>(w.bottomRow + 1),
                              static_cast<int16_t>(w.bottomRow + 1),
                              static_cast<int16_t>(w.rightCol + 1),
                              static_cast<int16_t>(w.rightCol + 1), kResizeCorner, 0, 0});
        if (border[1] == '\xB0')
            pressTargets.Add({static_cast<int16_t>(w.topRow - 1),
                              static_cast<int16_t>(w.topRow - 1), w.leftCol, w.rightCol, kMoveBar,
                              0, 0});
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
                    a.right = static_cast<int16_t>(left + b.caption.Trimmed().size() + 3);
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

    void ReleasePressedLook() {
        if (!pressed) return;
        SetButtonState(pressedHandle, pressedState);
        pressed = false;
        PlaceCursor();
    }

    void PressAction(const HotArea& a, int16_t row, int16_t col) {
        if (a.targetType == kButtonTarget) {
            switch (a.buttonKind) {
                case kCommandButton:
                    if (!pressed || pressedHandle != a.targetHandle) {
                        if (pressed) SetButtonState(pressedHandle, pressedState);
                        pressedHandle = a.targetHandle;
                        pressedState = GetButtonState(a.targetHandle);
                        pressed = true;
                        SetButtonState(a.targetHandle, 3);
                    }
                    show = {a.top, static_cast<int16_t>(a.left + 1)};
                    PlaceCursor();
                    break;
                case kCheckBox:
                case kOptionButton:
                    show = {a.top, static_cast<int16_t>(a.left + 1)};
                    PlaceCursor();
                    break;
                case kPressArea:
                    ReleasePressedLook();
                    SetButtonEvent(a.targetHandle);
                    State().pending.areaRow = static_cast<int16_t>(row - a.top + 1);
                    State().pending.areaColumn = static_cast<int16_t>(col - a.left + 1);
                    done = true;
                    break;
                case kVerticalScrollBar:
                    SetButtonEvent(a.targetHandle);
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
            return;
        }
        switch (a.targetType) {
            case kFieldTarget:
                SetEvent(kEditFieldEvent);
                State().pending.field = a.targetHandle;
                break;
            case kResizeCorner:
                Resize(row, col);
                SetEvent(kResizeEvent);
                break;
            case kMoveBar:
                HideTextCursor();
                Move(row, col);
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
            if (row != 1 && !left && !done) {
                if (const HotArea* a = releaseTargets.Find(row, col)) {
                    ReleaseAction(*a);
                } else if (!Modal()) {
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

    // --- moving and resizing ---

    // Lifts the window off the screen (keeping its image) and puts the drag
    // outline on its frame rectangle.
    DragOutline LiftWindow() {
        support::HideMouse();
        SaveWindowImage(win.handle);
        RestoreWindowBackground(win.handle);
        EraseShadow();
        DragOutline outline{static_cast<int16_t>(win.topRow - 1),
                            static_cast<int16_t>(win.leftCol - 1),
                            static_cast<int16_t>(win.bottomRow + 1),
                            static_cast<int16_t>(win.rightCol + 1),
                            {}};
        outline.Draw(win, border);
        return outline;
    }

    // Until the left button is let go: each time the pointer reaches another
    // cell, change(outline, rows, columns) moves the outline by the movement,
    // clamped as it sees fit, and the outline is drawn again.
    template <class Change>
    void TrackOutline(DragOutline& outline, int16_t row, int16_t col, Change change) {
        for (int16_t left = -1, right = 0; left;) {
            int16_t r = row, c = col;
            support::PollMouse(r, c, left, right);
            if (r == row && c == col) continue;
            const int16_t dr = static_cast<int16_t>(r - row), dc = static_cast<int16_t>(c - col);
            row = r, col = c;
            support::HideMouse();
            outline.Erase();
            change(outline, dr, dc);
            outline.Draw(win, border);
            support::ShowMouse();
        }
    }

    static int16_t Clamped(int16_t value, int low, int high) {
        return static_cast<int16_t>(std::clamp<int>(value, low, std::max(low, high)));
    }

    void Move(int16_t pressRow, int16_t pressCol) {
        const int16_t rows = static_cast<int16_t>(win.bottomRow - win.topRow + 1);
        DragOutline outline = LiftWindow();
        DrawWindowTitle();
        support::ShowMouse();
        support::SetMouseLimits(2, static_cast<int16_t>(pressCol - win.leftCol + 2),
                                static_cast<int16_t>(24 - rows),
                                static_cast<int16_t>(pressCol - win.rightCol + 79));
        // The driver keeps the pointer within those limits; the outline is
        // kept on the screen here as well, whatever the driver reports.
        TrackOutline(outline, pressRow, pressCol, [](DragOutline& o, int16_t dr, int16_t dc) {
            dr = Clamped(dr, 2 - o.top, 25 - o.bottom);
            dc = Clamped(dc, 1 - o.left, 80 - o.right);
            o.top = static_cast<int16_t>(o.top + dr),
            o.bottom = static_cast<int16_t>(o.bottom + dr);
            o.left = static_cast<int16_t>(o.left + dc),
            o.right = static_cast<int16_t>(o.right + dc);
        });
        support::HideMouse();
        outline.Erase();
        win.topRow = static_cast<int16_t>(outline.top + 1),
        win.bottomRow = static_cast<int16_t>(outline.bottom - 1);
        win.leftCol = static_cast<int16_t>(outline.left + 1),
        win.rightCol = static_cast<int16_t>(outline.right - 1);
        SaveWindowBackground(win.handle);
        RestoreWindowImage(win.handle);
        DrawShadow();
        State().images[static_cast<size_t>(win.handle)][2].clear();
        support::ShowMouse();
        support::SetMouseLimits(1, 1, 25, 80);
        BuildTargets();
    }

    void Resize(int16_t pressRow, int16_t pressCol) {
        CloseButton(0);
        DragOutline outline = LiftWindow();
        support::ShowMouse();
        support::SetMouseLimits(static_cast<int16_t>(win.topRow + 3),
                                static_cast<int16_t>(win.leftCol + 6), 25, 80);
        // The interior keeps at least 3 rows and 6 columns.
        TrackOutline(outline, pressRow, pressCol, [this](DragOutline& o, int16_t dr, int16_t dc) {
            o.bottom = Clamped(static_cast<int16_t>(o.bottom + dr), win.topRow + 3, 25);
            o.right = Clamped(static_cast<int16_t>(o.right + dc), win.leftCol + 6, 80);
        });
        support::HideMouse();
        outline.Erase();
        EraseShadow();
        RestoreWindowBackground(win.handle);
        win.bottomRow = static_cast<int16_t>(outline.bottom - 1);
        win.rightCol = static_cast<int16_t>(outline.right - 1);
        SaveWindowBackground(win.handle);
        support::DrawFrame(outline.top, outline.left, outline.bottom, outline.right,
                           win.frameForeColor, win.frameBackColor, border, 0);
        State().images[static_cast<size_t>(win.handle)][2].clear();
        DrawWindowTitle();
        DrawShadow();
        support::ShowMouse();
        support::SetMouseLimits(1, 1, 25, 80);
    }

    // --- edit mode ---

    int Index() const {
        return firstVisible + cursorOffset;
    }  // 1-based, the character at the cursor
    int Len() const { return static_cast<int>(text.size()); }

    void DrawField() const {
        std::string shown = text + std::string(static_cast<size_t>(width), ' ');
        const auto from =
            static_cast<size_t>(std::clamp(firstVisible - 1, 0, static_cast<int>(shown.size())));
        PutText(fieldRow, fieldCol,
                std::string_view(shown).substr(from, static_cast<size_t>(width)), fieldFore,
                fieldBack);
    }

    void PrepareField(const EditFieldRecord& f) {
        fieldHandle = f.handle;
        fieldRow = ScreenRow(win, f.row);
        fieldCol = ScreenCol(win, f.col);
        fieldFore = f.foreColor;
        fieldBack = f.backColor;
        // A field needs one cell for the cursor to stand in.
        width = std::max<int>(f.width, 1);
        maxLength = f.maxLength;
        const std::string_view stored = f.text.view();
        text = std::string(
            stored.substr(0, std::min(stored.find('\0'), static_cast<size_t>(maxLength))));
        insertMode = true;
        insertLockAtStart = support::IsShiftKeyDown(kInsertLockBit);
        if (Len() >= width) {
            firstVisible = Len() - width + 2;
            cursorOffset = width - 1;
        } else {
            firstVisible = 1;
            cursorOffset = Len();
        }
        DrawField();
    }

    void CursorRight() {
        ++cursorOffset;
        if (Index() > Len() + 1 || Index() > maxLength + 1) {
            --cursorOffset;
        } else if (cursorOffset == width) {
            ++firstVisible;
            --cursorOffset;
            DrawField();
        }
    }

    void WriteAtFieldCursor(char c) const {
        PutText(fieldRow, static_cast<int16_t>(fieldCol + cursorOffset), std::string(1, c),
                fieldFore, fieldBack);
    }

    void TypeCharacter(char c) {
        const auto at = static_cast<size_t>(std::clamp(Index() - 1, 0, Len()));
        if (insertMode) {
            if (Len() >= maxLength) {
                support::Beep();
                return;
            }
            text.insert(at, 1, c);
            DrawField();
        } else if (Index() > Len()) {
            if (Len() < maxLength) {
                text += c;
                WriteAtFieldCursor(c);
            }
        } else {
            text[at] = c;
            WriteAtFieldCursor(c);
        }
        CursorRight();
    }

    void EditKeyStep() {
        insertMode = support::IsShiftKeyDown(kInsertLockBit) == insertLockAtStart;
        support::Locate(fieldRow, static_cast<int16_t>(fieldCol + cursorOffset), -1,
                        insertMode ? kInsertCursorTop : kOverwriteCursorTop, kCursorBottom);
        MouseStep();
        const std::string key = ReadOneKey();
        if (const int16_t kind = ButtonKeyKind(key);
            kind == kEnterEvent || kind == kTabEvent || kind == kShiftTabEvent ||
            kind == kEscapeEvent || kind == kUpEvent || kind == kDownEvent || kind == kMenuEvent) {
            SetEvent(kind);
            done = true;
            return;
        }
        if (key.size() == 1) {
            const auto c = static_cast<unsigned char>(key[0]);
            if (c == 8)
                Backspace();
            else if (c >= 32)
                TypeCharacter(key[0]);
            return;
        }
        switch (support::ExtendedKeyScan(key)) {
            case platform::kScanRight: CursorRight(); break;
            case platform::kScanLeft:
                if (--cursorOffset < 0) {
                    cursorOffset = 0;
                    if (firstVisible > 1) {
                        --firstVisible;
                        DrawField();
                    }
                }
                break;
            case platform::kScanDelete:
                if (Len() >= Index()) {
                    text.erase(static_cast<size_t>(Index() - 1), 1);
                    DrawField();
                }
                break;
            case platform::kScanHome:
                firstVisible = 1;
                cursorOffset = 0;
                DrawField();
                break;
            case platform::kScanEnd:
                if (Len() >= width) {
                    cursorOffset = width - 1;
                    firstVisible = Len() - width + 2;
                } else {
                    firstVisible = 1;
                    cursorOffset = Len();
                }
                DrawField();
                break;
            case platform::kScanCtrlEnd:
                text.resize(static_cast<size_t>(std::clamp(Index() - 1, 0, Len())));
                DrawField();
                break;
            default: break;
        }
    }

    void Backspace() {
        if (Index() <= 1) return;
        text.erase(static_cast<size_t>(Index() - 2), 1);
        DrawField();
        if (cursorOffset == 0) {
            --firstVisible;
            DrawField();
        } else if (cursorOffset == 1 && firstVisible > 1) {
            --firstVisible;
            DrawField();
        } else {
            --cursorOffset;
        }
    }

    void StoreText() {
        const int16_t index = FindEditField(fieldHandle);
        if (index != 0) State().fields[static_cast<size_t>(index)].text.Set(text + '\0');
        support::Locate(support::CursorRow(), support::CursorColumn(), 0, kInsertCursorTop,
                        kCursorBottom);
    }
};

}  // namespace

void RunWindowEvents(int16_t button, int16_t field) {
    WindowRecord* w = CurrentRecord();
    if (!w) return;
    EventCall call{*w, CurrentBorder()};
    const EditFieldRecord* editField = nullptr;
    if (field > 0) {
        if (const int16_t i = FindEditField(field)) {
            editField = &State().fields[static_cast<size_t>(i)];
            call.editMode = true;
            call.focus = {ScreenRow(*w, editField->row), ScreenCol(*w, editField->col)};
        }
    }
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
        call.PrepareField(*editField);
        while (!call.done) {
            call.MouseStep();
            call.EditKeyStep();
        }
        call.StoreText();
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
