#include "frontends/terminal/terminal_writer.h"

namespace platform::terminal {
namespace {

// BIOS colour numbers have blue in bit 0 and red in bit 2; ANSI the reverse.
constexpr int AnsiOf(int colour) {
    return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2);
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// "ESC [ n X", with n left out when it is 1.
std::string Csi(int n, char final) {
    std::string s = "\x1b[";
    if (n != 1) s += std::to_string(n);
    s += final;
    return s;
}

// The cursor shape for the scan lines of the 8-line cell: a blinking
// underline for the usual low lines, a blinking block otherwise.
int ShapeOf(const Cursor& c) { return c.startLine >= 5 ? 3 : 1; }

}  // namespace

void TerminalWriter::Invalidate() {
    valid_ = false;
    sent_.fill(kUnknown);
    attr_ = -1;
    row_ = column_ = -1;
    cursorVisible_ = -1;
    cursorShape_ = -1;
}

void TerminalWriter::AppendColour(std::string& out, int colour, bool background) const {
    if (mode_ == ColourMode::kTrueColour) {
        out += background ? "48;2;" : "38;2;";
        const uint32_t rgb = kEgaPalette[static_cast<size_t>(colour)];
        AppendNumber(out, static_cast<int>(rgb >> 16 & 0xFF));
        out += ';';
        AppendNumber(out, static_cast<int>(rgb >> 8 & 0xFF));
        out += ';';
        AppendNumber(out, static_cast<int>(rgb & 0xFF));
        return;
    }
    const int base = background ? 40 : (colour >= 8 ? 90 : 30);
    AppendNumber(out, base + AnsiOf(colour & 7));
}

void TerminalWriter::SetAttribute(std::string& out, uint8_t attr) {
    if (attr_ == attr) return;
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    const bool blink = attr & 0x80;
    std::string params;
    auto add = [&params](const std::string& p) {
        if (!params.empty()) params += ';';
        params += p;
    };
    if (attr_ < 0) {
        std::string colours;
        add("0");
        AppendColour(colours, fg, false);
        add(colours);
        colours.clear();
        AppendColour(colours, bg, true);
        add(colours);
        if (blink) add("5");
    } else {
        std::string part;
        if ((attr_ & 15) != fg) {
            AppendColour(part, fg, false);
            add(part);
            part.clear();
        }
        if (((attr_ >> 4) & 7) != bg) {
            AppendColour(part, bg, true);
            add(part);
        }
        if (((attr_ & 0x80) != 0) != blink) add(blink ? "5" : "25");
    }
    out += "\x1b[";
    out += params;
    out += 'm';
    attr_ = attr;
}

void TerminalWriter::MoveTo(std::string& out, int row, int column) {
    if (row_ == row && column_ == column) return;
    std::string best = "\x1b[";
    if (row != 0 || column != 0) AppendNumber(best, row + 1);
    if (column != 0) {
        best += ';';
        AppendNumber(best, column + 1);
    }
    best += 'H';
    if (row_ >= 0 && column_ >= 0) {
        auto consider = [&best](std::string s) {
            if (s.size() < best.size()) best = std::move(s);
        };
        // Horizontal part from the current column.
        std::string across;
        if (column == 0 && column_ != 0)
            across = "\r";
        else if (column > column_)
            across = Csi(column - column_, 'C');
        else if (column < column_)
            across = Csi(column_ - column, 'D');
        if (column > column_ && row == row_ && column - column_ <= 4) {
            // A short gap over cells already right, in the current colours and
            // of one byte each, is cheaper written again than jumped.
            std::string again;
            for (int c = column_; c < column; ++c) {
                const uint32_t s = sent_[static_cast<size_t>(row * kColumns + c)];
                if (s == kUnknown || static_cast<int>(s & 0xFF) != attr_ ||
                    kGlyphs[s >> 8].size != 1) {
                    again.clear();
                    break;
                }
                again += kGlyphs[s >> 8].view();
            }
            if (!again.empty()) across = again;
        }
        std::string down;
        if (row > row_)
            down = row - row_ <= 2 ? std::string(static_cast<size_t>(row - row_), '\n')
                                   : Csi(row - row_, 'B');
        else if (row < row_)
            down = Csi(row_ - row, 'A');
        consider(down + across);
    }
    out += best;
    row_ = row;
    column_ = column;
}

uint8_t TerminalWriter::ShownAttribute(const Frame& frame, int row, int column) {
    const uint8_t attr = frame.cells[static_cast<size_t>(row * kColumns + column) * 2 + 1];
    const bool pointer =
        frame.pointerShown && row == frame.pointerRow - 1 && column == frame.pointerColumn - 1;
    return pointer ? PointerCellAttribute(attr) : attr;
}

int TerminalWriter::BlankRun(const Frame& frame, int row, int column, uint8_t attr) const {
    // The run of blanks in this attribute from the cell on, up to the last
    // one that differs from what the terminal shows.
    int length = 0;
    for (int c = column; c < kColumns; ++c) {
        const size_t i = static_cast<size_t>(row * kColumns + c);
        const uint8_t ch = frame.cells[i * 2];
        if ((ch != ' ' && ch != 0) || ShownAttribute(frame, row, c) != attr) break;
        if (sent_[i] != static_cast<uint32_t>(ch << 8 | attr)) length = c - column + 1;
    }
    return length;
}

std::string TerminalWriter::Update(const Frame& frame) {
    std::string out;
    if (!valid_) {
        out += "\x1b[0m\x1b[H\x1b[2J";
        attr_ = -1;
        row_ = column_ = 0;
        valid_ = true;
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const size_t i = static_cast<size_t>(r * kColumns + c);
            const uint8_t ch = frame.cells[i * 2];
            const uint8_t attr = ShownAttribute(frame, r, c);
            const auto cell = static_cast<uint32_t>(ch << 8 | attr);
            if (sent_[i] == cell) continue;
            MoveTo(out, r, c);
            SetAttribute(out, attr);
            if (const int n = BlankRun(frame, r, c, attr); n >= kMinErase) {
                // A long run of blanks: erased in the current colours, which
                // leaves the cursor where it is.
                out += "\x1b[";
                AppendNumber(out, n);
                out += 'X';
                // Kept as the cells are (a 0 shows as a blank too), so they
                // count as sent.
                for (size_t k = i; k < i + static_cast<size_t>(n); ++k)
                    sent_[k] = static_cast<uint32_t>(frame.cells[k * 2] << 8 | attr);
                c += n - 1;
                continue;
            }
            out += kGlyphs[ch].view();
            sent_[i] = cell;
            // Past the last column the terminal's cursor waits at the margin:
            // where it is then depends on the terminal, so it counts as unknown.
            if (c + 1 < kColumns)
                column_ = c + 1;
            else
                row_ = column_ = -1;
        }
    }
    const Cursor& cur = frame.cursor;
    const bool onScreen =
        cur.row >= 1 && cur.row <= kRows && cur.column >= 1 && cur.column <= kColumns;
    if (cur.visible && onScreen) {
        const int shape = ShapeOf(cur);
        if (shape != cursorShape_) {
            out += "\x1b[";
            AppendNumber(out, shape);
            out += " q";
            cursorShape_ = shape;
        }
        MoveTo(out, cur.row - 1, cur.column - 1);
        if (cursorVisible_ != 1) {
            out += "\x1b[?25h";
            cursorVisible_ = 1;
        }
    } else if (cursorVisible_ != 0) {
        out += "\x1b[?25l";
        cursorVisible_ = 0;
    }
    return out;
}

}  // namespace platform::terminal
