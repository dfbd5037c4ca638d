// Output into the current window: the window's text cursor, the four print
// modes with scrolling, dividers, boxes and clearing.
#include <algorithm>

#include "base/codepage437.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "support/screen_rects.h"
#include "window/window.h"
#include "window/window_state.h"

namespace window {

using namespace detail;

namespace {

int16_t Rows(const WindowRecord& w) { return static_cast<int16_t>(w.bottomRow - w.topRow + 1); }
int16_t Cols(const WindowRecord& w) { return static_cast<int16_t>(w.rightCol - w.leftCol + 1); }

// Printing needs the cursor inside the interior (or just after a full line);
// a cursor placed elsewhere by LocateInWindow is brought back to the nearest
// such cell so nothing is written outside the window.
void KeepCursorInside(WindowRecord& w) {
    w.cursorRow = std::clamp<int16_t>(w.cursorRow, 1, Rows(w));
    w.cursorCol = std::clamp<int16_t>(w.cursorCol, 1, static_cast<int16_t>(Cols(w) + 1));
}

int Avail(const WindowRecord& w) { return Cols(w) - w.cursorCol + 1; }

void WriteAtCursor(const WindowRecord& w, std::string_view s) {
    if (s.empty()) return;
    support::Locate(static_cast<int16_t>(w.topRow + w.cursorRow - 1),
                    static_cast<int16_t>(w.leftCol + w.cursorCol - 1));
    support::HideMouse();
    support::SetColor(w.textForeColor, w.textBackColor);
    support::PrintText(s);
    support::ShowMouse();
}

void LineFeed(WindowRecord& w) {
    ++w.cursorRow;
    w.cursorCol = 1;
    if (w.cursorRow > Rows(w)) {
        ScrollWindow(1);
        w.cursorRow = Rows(w);
    }
}

// Moves the cursor along the line after a piece that ended the text.
void AdvanceOnLine(WindowRecord& w, size_t length) {
    w.cursorCol = static_cast<int16_t>(std::min<size_t>(static_cast<size_t>(w.cursorCol) + length,
                                                        static_cast<size_t>(Cols(w) + 1)));
}

// Modes 2 and 3 (and their negatives): the text flows over as many lines as
// it needs, cut by character or after the last blank that fits.
void PrintWrapped(WindowRecord& w, std::string_view rest, bool atBlanks, bool feedAtEnd) {
    if (rest.empty() && feedAtEnd) LineFeed(w);  // an empty line still takes its row
    while (!rest.empty()) {
        const auto avail = static_cast<size_t>(Avail(w));
        if (rest.size() <= avail) {
            WriteAtCursor(w, rest);
            if (feedAtEnd)
                LineFeed(w);
            else
                AdvanceOnLine(w, rest.size());
            return;
        }
        size_t cut = avail;
        if (atBlanks) {
            const size_t blank = rest.substr(0, avail).find_last_of(' ');
            if (blank != std::string_view::npos) cut = blank + 1;
        }
        WriteAtCursor(w, rest.substr(0, cut));
        rest.remove_prefix(cut);
        if (atBlanks) {
            const size_t start = rest.find_first_not_of(' ');
            rest.remove_prefix(start == std::string_view::npos ? rest.size() : start);
        }
        LineFeed(w);
    }
}

void PrintCentred(WindowRecord& w, std::string_view text) {
    const int cols = Cols(w);
    const int len = static_cast<int>(text.size());
    w.cursorCol = 1;
    if (len >= cols) {
        WriteAtCursor(w, text.substr(0, static_cast<size_t>(cols)));
    } else {
        // leftCol - 1 + (upper half of cols) - len / 2, halves to the even neighbour.
        const int base = w.leftCol - 1 + (cols + 1) / 2;
        int column = base - len / 2;
        if (len % 2 != 0) {
            const int below = base - (len + 1) / 2;  // the value is below + 0.5
            column = below % 2 == 0 ? below : below + 1;
        }
        // A text one cell short of an even width would round onto the left
        // edge of the frame.
        column = std::max(column, static_cast<int>(w.leftCol));
        support::Locate(static_cast<int16_t>(w.topRow + w.cursorRow - 1),
                        static_cast<int16_t>(column));
        support::HideMouse();
        support::SetColor(w.textForeColor, w.textBackColor);
        support::PrintText(text);
        support::ShowMouse();
    }
    LineFeed(w);
}

}  // namespace

void LocateInWindow(int16_t row, int16_t col) {
    if (WindowRecord* w = CurrentRecord()) {
        w->cursorRow = row;
        w->cursorCol = col;
    }
}

void SetWindowTextColor(int16_t fore, int16_t back) {
    if (WindowRecord* w = CurrentRecord()) {
        w->textForeColor = fore;
        w->textBackColor = back;
    }
}

void PrintInWindow(int16_t mode, std::string_view text) {
    WindowRecord* w = CurrentRecord();
    if (!w) return;
    switch (mode) {
        case 1:
        case -1:
            KeepCursorInside(*w);
            WriteAtCursor(*w, text.substr(0, static_cast<size_t>(Avail(*w))));
            if (mode == 1)
                LineFeed(*w);
            else
                AdvanceOnLine(*w, text.size());
            break;
        case 2:
        case -2:
        case 3:
        case -3:
            KeepCursorInside(*w);
            PrintWrapped(*w, text, mode == 3 || mode == -3, mode > 0);
            break;
        case 4:
            KeepCursorInside(*w);
            PrintCentred(*w, text);
            break;
        default: break;  // no such mode: nothing is printed
    }
}

void ScrollWindow(int16_t lines) {
    const WindowRecord* w = CurrentRecord();
    if (!w) return;
    support::HideMouse();
    support::ScrollRect(w->topRow, w->leftCol, w->bottomRow, w->rightCol, lines, w->frameBackColor);
    support::ShowMouse();
}

void ClearWindow() { ScrollWindow(0); }

void DrawWindowLine(int16_t row) {
    const WindowRecord* w = CurrentRecord();
    if (!w || row < 1 || row > Rows(*w)) return;
    const std::string border = CurrentBorder();
    support::Locate(static_cast<int16_t>(w->topRow + row - 1),
                    static_cast<int16_t>(w->leftCol - 1));
    support::HideMouse();
    support::SetColor(w->frameForeColor, w->frameBackColor);
    const auto cols = static_cast<size_t>(Cols(*w));
    if (border[10] == ' ')
        support::PrintText(std::string(cols + 2, '\xC4'));
    else
        support::PrintText(border[9] + std::string(cols, border[10]) + border[11]);
    support::ShowMouse();
}

void DrawBoxInWindow(int16_t topRow, int16_t leftCol, int16_t bottomRow, int16_t rightCol) {
    const WindowRecord* w = CurrentRecord();
    if (!w) return;
    support::DrawFrame(static_cast<int16_t>(w->topRow + topRow - 1),
                       static_cast<int16_t>(w->leftCol + leftCol - 1),
                       static_cast<int16_t>(w->topRow + bottomRow - 1),
                       static_cast<int16_t>(w->leftCol + rightCol - 1), w->frameForeColor,
                       w->frameBackColor, support::DefaultBorder(), 0);
}

}  // namespace window
