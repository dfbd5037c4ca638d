// Buttons of seven kinds: command buttons, check boxes, option buttons, press
// and release areas, and vertical and horizontal scroll bars.
#include "base/codepage437.h"
#include "machine/machine.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"
#include "window/window_state.h"

namespace window {

using namespace detail;

namespace {

// Keeps the buttons of all windows in one shared table and paints them in text cells. A record
// carries its window's number and handles are looked up in the current window alone, so two
// windows can use the same handle, and a window must be current before its buttons are touched.
// OpenButton checks the request, appends a record and draws it; later state changes go into the
// record and are painted from there. CloseButton blanks the cells while the record still tells
// where they are.
constexpr std::string_view kParameterError = "Error in Button Parameter";
constexpr char kTrack = '\xB0', kThumb = '\xDB';
constexpr char kUpArrow = '\x18', kDownArrow = '\x19', kRightArrow = '\x1A', kLeftArrow = '\x1B';
constexpr int16_t kBarFore = 0, kBarBack = 7;

// Index 0 is FindButton's answer for no match, so slot 0 is never handed out. A non-null result
// also means a window is current; DrawButton and SetButtonState count on that when they
// dereference CurrentRecord() unchecked.
ButtonRecord* Find(int16_t handle) {
    const int16_t i = FindButton(handle);
    return i ? &State().buttons[static_cast<size_t>(i)] : nullptr;
}

// Counts the cells strictly between the two arrows: rows 3 to 10 give 6. Adjacent ends give 0 and
// a bar of one cell gives -1, so callers must cope with a result below 1.
int16_t TrackLength(const ButtonRecord& b) {
    if (b.buttonKind == kVerticalScrollBar) return static_cast<int16_t>(b.bottomRow - b.topRow - 1);
    if (b.buttonKind == kHorizontalScrollBar)
        return static_cast<int16_t>(b.rightCol - b.leftCol - 1);
    return 0;
}

bool StateFitsKind(int16_t kind, int16_t state) {
    switch (kind) {
        case kCommandButton: return state >= 1 && state <= 3;
        case kCheckBox:
        case kOptionButton: return state == 1 || state == 2;
        case kPressArea:
        case kReleaseArea:
        case kVerticalScrollBar:
        case kHorizontalScrollBar: return true;
        default: return false;
    }
}

// Writes the thumb (or the track under it) at a track cell 1..n.
void PutThumbCell(const WindowRecord& w, const ButtonRecord& b, int16_t cell, char c) {
    // Cell 0 and the cell after the track hold the arrows, so a position outside 1..n is dropped
    // rather than drawn over them.
    if (cell < 1 || cell > TrackLength(b)) return;
    const std::string s(1, c);
    if (b.buttonKind == kVerticalScrollBar)
        PutText(ScreenRow(w, static_cast<int16_t>(b.topRow + cell)), ScreenCol(w, b.leftCol), s,
                kBarFore, kBarBack);
    else
        PutText(ScreenRow(w, b.topRow), ScreenCol(w, static_cast<int16_t>(b.leftCol + cell)), s,
                kBarFore, kBarBack);
}

}  // namespace

void OpenButton(int16_t handle, int16_t& state, std::string_view caption, int16_t topRow,
                int16_t leftCol, int16_t bottomRow, int16_t rightCol, int16_t kind) {
    if (!CurrentRecord()) return;
    // Relies on the numeric order of the kinds: those below kVerticalScrollBar are refused on a
    // '+' border, scroll bars are let through.
    if (CurrentBorder()[8] == '+' && kind < kVerticalScrollBar) return;
    if (kind == kVerticalScrollBar || kind == kHorizontalScrollBar) {
        ButtonRecord probe;
        probe.buttonKind = kind;
        probe.topRow = topRow, probe.leftCol = leftCol, probe.bottomRow = bottomRow,
        probe.rightCol = rightCol;
        const int16_t n = TrackLength(probe);
        // The caller's variable is corrected too, as state is a reference. Rows 2 to 12 give a
        // track of 9 cells, so 0 becomes 1 and 15 becomes 9. The upper limit comes last: without a
        // track the state ends at 0 or below and no thumb is drawn.
        if (state < 1) state = 1;
        if (state > n) state = n;
    }
    if (!StateFitsKind(kind, state)) {
        support::PrintLine(kParameterError);
        throw platform::ProgramEnd{1, std::string(kParameterError)};
    }
    // Opening a handle again replaces its button. Closing the old one first also frees its slot,
    // so a replacement succeeds even when the table was full.
    CloseButton(handle);
    WindowModuleState& s = State();
    if (s.buttonCount >= kMaxButtons) return;  // the table is full: refused
    ButtonRecord& b = s.buttons[static_cast<size_t>(++s.buttonCount)];
    b = ButtonRecord{};
    b.handle = handle;
    b.window = s.current;
    b.caption.Set(caption);
    b.state = state;
    b.topRow = topRow, b.leftCol = leftCol, b.bottomRow = bottomRow, b.rightCol = rightCol;
    b.buttonKind = kind;
    DrawButton(handle);
}

void DrawButton(int16_t handle) {
    const ButtonRecord* b = Find(handle);
    if (!b) return;
    const WindowRecord& w = *CurrentRecord();
    const int16_t row = ScreenRow(w, b->topRow), col = ScreenCol(w, b->leftCol);
    const std::string caption(b->caption.Trimmed());
    const int16_t fore = w.textForeColor, back = w.textBackColor;
    support::Locate(row, col);
    // The pointer stays hidden until the ShowMouse at the end, so a case must leave by break and
    // not by return.
    support::HideMouse();
    switch (b->buttonKind) {
        case kCommandButton:
            if (b->state == 1) {
                PutText(row, col, "< " + caption + " >", fore, back);
            } else if (b->state == 2) {
                // Just the brackets take the highlight colour, so the button is written in three
                // pieces. For "OK" at column 10 they are "<" at 10, " OK " at 11 to 14 and ">" at
                // 10 + 3 + 2 = 15.
                PutText(row, col, "<", w.highlightColor, back);
                PutText(row, static_cast<int16_t>(col + 1), " " + caption + " ", fore, back);
                PutText(row, static_cast<int16_t>(col + 3 + caption.size()), ">", w.highlightColor,
                        back);
            } else if (b->state == 3) {
                PutText(row, col, "< " + caption + " >", back, fore);
            }
            break;
        case kCheckBox:
            if (b->state == 1 || b->state == 2)
                PutText(row, col, (b->state == 2 ? "[X] " : "[ ] ") + caption, fore, back);
            break;
        case kOptionButton:
            if (b->state == 1 || b->state == 2)
                PutText(row, col, (b->state == 2 ? "(\x04) " : "( ) ") + caption, fore, back);
            break;
        case kVerticalScrollBar: {
            const int16_t n = TrackLength(*b);
            PutText(row, col, std::string(1, kUpArrow), kBarFore, kBarBack);
            for (int16_t i = 1; i <= n; ++i)
                PutText(static_cast<int16_t>(row + i), col,
                        std::string(1, i == b->state ? kThumb : kTrack), kBarFore, kBarBack);
            PutText(ScreenRow(w, b->bottomRow), col, std::string(1, kDownArrow), kBarFore,
                    kBarBack);
            break;
        }
        case kHorizontalScrollBar: {
            const int16_t n = TrackLength(*b);
            // A negative length cast to size_t would ask for an enormous string, hence the floor
            // of 0. The thumb goes over the finished track afterwards.
            PutText(row, col,
                    kLeftArrow + std::string(static_cast<size_t>(std::max<int16_t>(n, 0)), kTrack) +
                        kRightArrow,
                    kBarFore, kBarBack);
            PutThumbCell(w, *b, b->state, kThumb);
            break;
        }
        default: break;  // press and release areas have no look
    }
    support::ShowMouse();
}

void SetButtonState(int16_t handle, int16_t state) {
    ButtonRecord* b = Find(handle);
    if (!b) return;
    switch (b->buttonKind) {
        case kCommandButton:
        case kCheckBox:
        case kOptionButton:
            if (StateFitsKind(b->buttonKind, state)) b->state = state;
            break;
        case kVerticalScrollBar:
        case kHorizontalScrollBar:
            if (state != b->state) {
                const WindowRecord& w = *CurrentRecord();
                support::HideMouse();
                // The old thumb's cell is known only from b->state, so it is turned back into
                // track before the new state is stored.
                PutThumbCell(w, *b, b->state, kTrack);
                b->state = state;
                PutThumbCell(w, *b, b->state, kThumb);
                support::ShowMouse();
            }
            break;
        default: break;
    }
    DrawButton(handle);
}

void ToggleButton(int16_t handle) {
    ButtonRecord* b = Find(handle);
    if (!b) return;
    // 3 - state swaps 1 and 2; a command button in state 3 is left as it is.
    if (b->state == 1 || b->state == 2) b->state = static_cast<int16_t>(3 - b->state);
    DrawButton(handle);
}

int16_t GetButtonState(int16_t handle) {
    const ButtonRecord* b = Find(handle);
    return b ? b->state : 0;
}

int16_t FindButton(int16_t handle) {
    const WindowModuleState& s = State();
    if (s.current < 1) return 0;
    for (int16_t i = 1; i <= s.buttonCount; ++i) {
        const ButtonRecord& b = s.buttons[static_cast<size_t>(i)];
        if (b.handle == handle && b.window == s.current) return i;
    }
    return 0;
}

int16_t ScrollBarLength(int16_t handle) {
    const ButtonRecord* b = Find(handle);
    return b ? TrackLength(*b) : 0;
}

void CloseButton(int16_t handle) {
    WindowModuleState& s = State();
    const WindowRecord* w = CurrentRecord();
    if (!w) return;
    if (handle == 0) {
        // Runs downwards so that removing an entry does not disturb the indices still to be
        // visited.
        for (int16_t i = s.buttonCount; i >= 1; --i) {
            const ButtonRecord& b = s.buttons[static_cast<size_t>(i)];
            if (b.window == s.current) CloseButton(b.handle);
        }
        return;
    }
    const int16_t index = FindButton(handle);
    if (index == 0) return;
    const ButtonRecord& b = s.buttons[static_cast<size_t>(index)];
    const int16_t row = ScreenRow(*w, b.topRow), col = ScreenCol(*w, b.leftCol);
    const int16_t fore = w->frameForeColor, back = w->frameBackColor;
    support::HideMouse();
    switch (b.buttonKind) {
        case kCommandButton:
        case kCheckBox:
        case kOptionButton:
            // The four extra cells are the brackets and blanks DrawButton puts round the same
            // trimmed caption: "< OK >" takes 2 + 4 = 6, and "[X] " before a caption is four as
            // well.
            PutText(row, col, std::string(b.caption.Trimmed().size() + 4, ' '), fore, back);
            break;
        case kVerticalScrollBar:
            for (int16_t r = b.topRow; r <= b.bottomRow; ++r)
                PutText(ScreenRow(*w, r), col, " ", fore, back);
            break;
        case kHorizontalScrollBar:
            if (b.rightCol >= b.leftCol)
                PutText(row, col, std::string(static_cast<size_t>(b.rightCol - b.leftCol + 1), ' '),
                        fore, back);
            break;
        default: break;
    }
    support::ShowMouse();
    RemoveEntry(s.buttons, s.buttonCount, index);
}

}  // namespace window
