// The list box: a modal list of strings with a scroll bar and "OK" and
// "Cancel" buttons, as wide as its longest string needs; returns the index
// of the chosen string.
#include <algorithm>
#include <iterator>

#include "window/window.h"

namespace window {

namespace {

// W, the width the window is laid out from: as the longest entry needs (an
// entry shows W + 1 characters), from the classic 14 up to what the screen
// holds with the window's frame and shadow; an entry longer still is cut
// with a mark at its end.
constexpr int kListWidth = 14;
constexpr int kWidestList = 60;
constexpr char kCutMark = '\xAF';    // "»"
constexpr int kVisibleRows = 12;     // entries shown at a time
constexpr int kTrackCells = 10;      // cells of the scroll bar's track
constexpr int16_t kEntryColumn = 8;  // interior column of the entries

enum ListButton : int16_t {
    kScrollBar = 1,
    kOkButton = 2,
    kCancelButton = 3,
    kTopEdge = 4,
    kRows = 5,
    kBottomEdge = 6
};
// The values for "OK" and "Cancel" equal their button handles, because the focus is handed to
// RunWindowEvents as the current button; 0 stands for the list.
enum Focus { kListFocus = 0, kOkFocus = 2, kCancelFocus = 3 };

// num / den rounded to the nearest whole number, halves to the even one.
int RoundHalfEven(int num, int den) {
    // 25 / 10 leaves a tie and stays at the even 2, while 35 / 10 goes up to 4. Meant for values
    // that are not negative, as the remainder test assumes.
    const int q = num / den, r = num % den;
    if (2 * r > den || (2 * r == den && q % 2 != 0)) return q + 1;
    return q;
}

struct ListBox {
    const std::vector<std::string>& entries;
    int count;
    int width;  // W
    int top = 1, sel = 1;

    int Selected() const { return top + sel - 1; }

    // An entry as its row shows it: exactly W + 1 characters.
    std::string Shown(const std::string& entry) const {
        const auto shownLength = static_cast<size_t>(width + 1);
        if (entry.size() > shownLength) return entry.substr(0, shownLength - 1) + kCutMark;
        std::string shown = entry;
        shown.resize(shownLength, ' ');
        return shown;
    }

    void DrawList() const {
        for (int i = top; i <= top + kVisibleRows - 1 && i <= count; ++i) {
            if (i == Selected())
                SetWindowTextColor(7, 0);
            else
                SetWindowTextColor(0, 7);
            LocateInWindow(static_cast<int16_t>(i - top + 2), kEntryColumn);
            PrintInWindow(-1, Shown(entries[static_cast<size_t>(i)]));
        }
        SetWindowTextColor(0, 7);
    }

    void UpdateThumb() const {
        // The first entry is held at cell 1 by this special case: in a list of three, the division
        // below would give 10 / 3, rounded to 3.
        int position = 1;
        if (!(top == 1 && sel == 1))
            position = std::clamp(RoundHalfEven(Selected() * kTrackCells, count), 1, kTrackCells);
        SetButtonState(kScrollBar, static_cast<int16_t>(position));
    }

    void Redraw() const {
        DrawList();
        UpdateThumb();
    }
    void RedrawIfMoved(int old) const {
        if (Selected() != old) Redraw();
    }

    void LineUp() {
        const int old = Selected();
        // On the top row the selection stays there and the view moves up instead, down to entry 1.
        if (--sel < 1) {
            sel = 1;
            top = std::max(top - 1, 1);
        }
        RedrawIfMoved(old);
    }

    void LineDown() {
        const int old = Selected();
        // Only a list longer than the view scrolls; when the step would pass the last entry, `top`
        // is taken back. A shorter list just moves the selection.
        if (count > kVisibleRows) {
            if (++sel > kVisibleRows) {
                sel = kVisibleRows;
                ++top;
                if (Selected() > count) --top;
            }
        } else if (sel + 1 <= count) {
            ++sel;
        }
        RedrawIfMoved(old);
    }

    void PageUp() {
        const int old = Selected();
        // The selected row is kept while a full page fits: top 20 goes to 8. From top 5 the view
        // would start before entry 1, so both go to 1.
        top -= kVisibleRows;
        if (top < 1) {
            top = 1;
            sel = 1;
        }
        RedrawIfMoved(old);
    }

    void PageDown() {
        const int old = Selected();
        if (count > kVisibleRows) {
            top += kVisibleRows;
            // With 30 entries, top 1 and row 3, the first page goes to top 13 and entry 15. The
            // next would give 25 + 12 > 30, so the view ends at top 19 with row 12, entry 30.
            if (top + kVisibleRows > count) {
                top = count - kVisibleRows + 1;
                sel = kVisibleRows;
            }
        } else {
            sel = count;
        }
        RedrawIfMoved(old);
    }

    void ClickRow(int row) {
        // A row below the end of a short list selects its last entry.
        sel = std::clamp(row, 1, std::min(count, kVisibleRows));
        Redraw();
    }

    void JumpTo(int part) {
        const int p = std::clamp(part, 1, kTrackCells);
        // The end cells mean the first and last entry exactly; between them the part is scaled, so
        // cell 5 of a list of 30 gives 150 / 10 = entry 15.
        int target = p == 1 ? 1 : p == kTrackCells ? count : RoundHalfEven(count * p, kTrackCells);
        target = std::clamp(target, 1, count);
        // The view moves only if the target lies outside it. From top 1, target 15 would be row
        // 15, so it becomes row 12 with top 4.
        sel = target - top + 1;
        if (sel <= 0) {
            top = target;
            sel = 1;
        } else if (sel > kVisibleRows) {
            sel = kVisibleRows;
            top = target - kVisibleRows + 1;
        }
        Redraw();
    }
};

// The places Tab goes round: the list, "OK", "Cancel".
constexpr Focus kFocusRing[] = {kListFocus, kOkFocus, kCancelFocus};
constexpr auto kFocusPlaces = static_cast<int16_t>(std::size(kFocusRing));

// Turns the focus into its 1-based place in the ring for RotateFocus, and the place that comes
// back into a focus again.
Focus FocusAfter(int focus, int16_t eventKind) {
    int16_t place = 1;
    while (place < kFocusPlaces && kFocusRing[place - 1] != focus) ++place;
    return kFocusRing[RotateFocus(place, kFocusPlaces, eventKind) - 1];
}

// Passes the highlight from one button to the other, which works only while one is in state 1 and
// the other in state 2.
void Toggle(int16_t a, int16_t b) {
    ToggleButton(a);
    ToggleButton(b);
}

}  // namespace

int16_t ShowListBox(const std::vector<std::string>& entries, int16_t count) {
    // Entries are indexed from 1: a count beyond the array would read past it.
    const int n = std::min<int>(count, static_cast<int>(entries.size()) - 1);
    if (n < 1) return 0;

    size_t longest = 0;
    for (int i = 1; i <= n; ++i)
        longest = std::max(longest, entries[static_cast<size_t>(i)].size());
    const int w = std::clamp(static_cast<int>(longest) - 1, kListWidth, kWidestList);
    const auto at = [w](int offset) { return static_cast<int16_t>(w + offset); };

    // Centred: W + 15 columns from round(40 - (W + 14) / 2).
    int16_t top = 4, left = static_cast<int16_t>(RoundHalfEven(66 - w, 2)), bottom = 20,
            right = static_cast<int16_t>(left + w + 14);
    OpenWindow(1, top, left, bottom, right, 0, 7, 0, 7, 15, 0, 0, 0, 1, 1, "");
    if (CurrentWindow() != 1) return 0;
    DrawBoxInWindow(1, 6, 14, at(10));
    int16_t thumb = 1, ok = 2, cancel = 1, area = 0;
    OpenButton(kScrollBar, thumb, "", 2, at(10), 13, at(10), kVerticalScrollBar);
    OpenButton(kOkButton, ok, "OK", 16, 6, 0, 0, kCommandButton);
    OpenButton(kCancelButton, cancel, "Cancel", 16, at(1), 0, 0, kCommandButton);
    OpenButton(kTopEdge, area, "", 1, 8, 1, at(8), kPressArea);
    OpenButton(kRows, area, "", 2, 7, 13, at(9), kPressArea);
    OpenButton(kBottomEdge, area, "", 14, 8, 14, at(8), kPressArea);

    ListBox list{entries, n, w};
    // The list has the focus first, so the arrow keys move the selection at
    // once; Tab goes on to "OK" and then "Cancel".
    int focus = kListFocus;
    list.DrawList();

    int16_t answer = -1;
    while (answer < 0) {
        RunWindowEvents(static_cast<int16_t>(focus), 0);
        const int16_t kind = QueryDialogEvent(0);
        switch (kind) {
            case kButtonEvent:
                switch (QueryDialogEvent(kEventButton)) {
                    case kScrollBar: {
                        const int16_t part = QueryDialogEvent(kEventScrollPart);
                        if (part == -1)
                            list.LineUp();
                        else if (part == -2)
                            list.LineDown();
                        else
                            list.JumpTo(part);
                        break;
                    }
                    case kOkButton: answer = static_cast<int16_t>(list.Selected()); break;
                    case kCancelButton: answer = 0; break;
                    case kTopEdge: list.LineUp(); break;
                    case kRows: list.ClickRow(QueryDialogEvent(kEventAreaRow)); break;
                    case kBottomEdge: list.LineDown(); break;
                    default: break;
                }
                break;
            case kEnterEvent:
            case kSpaceEvent:
                answer = static_cast<int16_t>(focus == kCancelFocus ? 0 : list.Selected());
                break;
            case kTabEvent:
            case kShiftTabEvent: {
                const int next = FocusAfter(focus, kind);
                // "Cancel" is the default button only while it has the focus.
                if (focus == kCancelFocus || next == kCancelFocus) Toggle(kOkButton, kCancelButton);
                focus = next;
                break;
            }
            case kEscapeEvent: answer = 0; break;
            case kUpEvent:
            case kLeftEvent:
                if (focus == kListFocus) list.LineUp();
                break;
            case kDownEvent:
            case kRightEvent:
                if (focus == kListFocus) list.LineDown();
                break;
            case kHomeEvent: list.JumpTo(1); break;
            case kEndEvent: list.JumpTo(kTrackCells); break;
            case kPageUpEvent: list.PageUp(); break;
            case kPageDownEvent: list.PageDown(); break;
            default: break;
        }
    }
    CloseWindow(0);
    return answer;
}

}  // namespace window
