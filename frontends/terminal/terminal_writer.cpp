#include "frontends/terminal/terminal_writer.h"

#include <algorithm>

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

// The letters of the terminal's line-drawing set (selected by ESC ( 0, which
// every xterm-compatible terminal has had since the VT100) for the single
// box lines of code page 437; 0 for a code the set lacks.
constexpr std::array<char, 256> kLineLetters = [] {
    std::array<char, 256> t{};
    t[0xC4] = 'q';  // ─
    t[0xB3] = 'x';  // │
    t[0xDA] = 'l';  // ┌
    t[0xBF] = 'k';  // ┐
    t[0xC0] = 'm';  // └
    t[0xD9] = 'j';  // ┘
    t[0xC3] = 't';  // ├
    t[0xB4] = 'u';  // ┤
    t[0xC2] = 'w';  // ┬
    t[0xC1] = 'v';  // ┴
    t[0xC5] = 'n';  // ┼
    return t;
}();
constexpr std::string_view kLineSetOn = "\x1b(0", kLineSetOff = "\x1b(B";

constexpr uint8_t kFullBlock = 0xDB;

// The cursor shape for the scan lines of the 8-line cell: a blinking
// underline for the usual low lines, a blinking block otherwise.
int ShapeOf(const Cursor& c) { return c.startLine >= 5 ? 3 : 1; }

}  // namespace

// Base64 by hand: the few lines the sequence needs do not call for a
// library of their own.
std::string ClipboardSequence(std::string_view utf8) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "\x1b]52;c;";
    for (size_t i = 0; i < utf8.size(); i += 3) {
        uint32_t group = 0;
        const size_t n = std::min<size_t>(3, utf8.size() - i);
        for (size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<uint8_t>(utf8[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
    }
    out += '\a';
    return out;
}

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

TerminalWriter::Shows TerminalWriter::PartsShown(uint8_t ch, uint8_t attr) {
    if (ch == ' ' || ch == 0 || ch == 0xFF) return Shows::kBackground;
    if (ch == kFullBlock && !(attr & 0x80)) return Shows::kForeground;
    return Shows::kAll;
}

bool TerminalWriter::SameLook(uint32_t sent, uint32_t cell) {
    if (sent == kUnknown || sent >> 8 != cell >> 8) return false;
    const auto ch = static_cast<uint8_t>(cell >> 8);
    const auto was = static_cast<uint8_t>(sent), now = static_cast<uint8_t>(cell);
    switch (PartsShown(ch, now)) {
        case Shows::kBackground: return (was & 0x70) == (now & 0x70);
        case Shows::kForeground:
            return PartsShown(ch, was) == Shows::kForeground && (was & 0x8F) == (now & 0x8F);
        case Shows::kAll: break;
    }
    return false;
}

void TerminalWriter::SetAttribute(std::string& out, uint8_t attr, Shows shows) {
    if (attr_ == attr) return;
    // What the cell does not show stays as the terminal has it: the colours
    // a blank or a full block would change for nothing.
    if (attr_ >= 0 && shows == Shows::kBackground)
        attr = static_cast<uint8_t>((attr_ & 0x8F) | (attr & 0x70));
    if (attr_ >= 0 && shows == Shows::kForeground)
        attr = static_cast<uint8_t>((attr_ & 0x70) | (attr & 0x8F));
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
        else if (column < column_ && column_ - column <= kMaxBackspaces)
            across = std::string(static_cast<size_t>(column_ - column), '\b');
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

int TerminalWriter::LineRun(const Frame& frame, int row, int column, uint8_t attr) const {
    // The run of line characters the set has, in this attribute, that
    // differ from what the terminal shows, from the cell on.
    int length = 0;
    for (int c = column; c < kColumns; ++c) {
        const size_t i = static_cast<size_t>(row * kColumns + c);
        const uint8_t ch = frame.cells[i * 2];
        if (!kLineLetters[ch] || ShownAttribute(frame, row, c) != attr ||
            sent_[i] == static_cast<uint32_t>(ch << 8 | attr))
            break;
        ++length;
    }
    return length;
}

void TerminalWriter::Advance(int column) {
    // Past the last column the terminal's cursor waits at the margin: where
    // it is then depends on the terminal, so it counts as unknown.
    if (column + 1 < kColumns)
        column_ = column + 1;
    else
        row_ = column_ = -1;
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
    // Drawn twice when the first way put some rows' last runs off to the
    // end (a menu's shadow, say): the shorter way is the one sent.
    TerminalWriter deferring = *this;
    std::string out = deferring.Compose(frame, true);
    if (deferring.deferred_) {
        std::string inOrder = Compose(frame, false);
        if (inOrder.size() <= out.size()) return inOrder;
    }
    *this = deferring;
    return out;
}

bool TerminalWriter::Changed(const Frame& frame, int row, int column) const {
    const size_t i = static_cast<size_t>(row * kColumns + column);
    const auto cell = static_cast<uint32_t>(frame.cells[i * 2] << 8 | ShownAttribute(frame, row, column));
    return sent_[i] != cell && !SameLook(sent_[i], cell);
}

int TerminalWriter::DeferredRun(const Frame& frame, int row, int column, uint8_t attr) const {
    // A short run in colours of its own that ends the row's changes, where
    // the next change is in the colours in use: written at the end of the
    // frame, it costs no colour change there and none back. Such runs stand
    // one under the other (a shadow), and reach each other by short moves.
    if (attr_ < 0 || attr == attr_) return 0;
    int length = 0;
    while (column + length < kColumns && length <= kMaxDeferredRun &&
           Changed(frame, row, column + length) &&
           ShownAttribute(frame, row, column + length) == attr)
        ++length;
    if (length == 0 || length > kMaxDeferredRun) return 0;
    for (int c = column + length; c < kColumns; ++c)
        if (Changed(frame, row, c)) return 0;
    for (int r = row + 1; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (Changed(frame, r, c)) return ShownAttribute(frame, r, c) == attr_ ? length : 0;
    return 0;
}

void TerminalWriter::WriteCell(std::string& out, const Frame& frame, int row, int column) {
    const size_t i = static_cast<size_t>(row * kColumns + column);
    const uint8_t ch = frame.cells[i * 2];
    const uint8_t attr = ShownAttribute(frame, row, column);
    MoveTo(out, row, column);
    SetAttribute(out, attr, PartsShown(ch, attr));
    out += kGlyphs[ch].view();
    sent_[i] = static_cast<uint32_t>(ch << 8 | attr);
    Advance(column);
}

int TerminalWriter::ColoursAhead(const Frame& frame, int row, int column, uint8_t attr) const {
    // A blank shows no foreground: the one the next cell written needs is
    // set along with the blank's background, in one sequence. -1 when the
    // blanks are not followed by such a cell.
    for (int c = column + 1; c < kColumns && Changed(frame, row, c); ++c) {
        const uint8_t ch = frame.cells[static_cast<size_t>(row * kColumns + c) * 2];
        const uint8_t next = ShownAttribute(frame, row, c);
        if ((next & 0x70) != (attr & 0x70)) break;
        if (PartsShown(ch, next) != Shows::kBackground) return next;
    }
    return -1;
}

std::string TerminalWriter::Compose(const Frame& frame, bool deferLastRuns) {
    std::string out;
    if (!valid_) {
        out += "\x1b[0m\x1b[H\x1b[2J";
        attr_ = -1;
        row_ = column_ = 0;
        valid_ = true;
    }
    deferred_ = 0;
    std::array<int, kRows> deferredAt{}, deferredLength{};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const size_t i = static_cast<size_t>(r * kColumns + c);
            const uint8_t ch = frame.cells[i * 2];
            const uint8_t attr = ShownAttribute(frame, r, c);
            const auto cell = static_cast<uint32_t>(ch << 8 | attr);
            if (sent_[i] == cell) continue;
            if (SameLook(sent_[i], cell)) {  // a change the cell cannot show
                sent_[i] = cell;
                continue;
            }
            if (const int n = deferLastRuns ? DeferredRun(frame, r, c, attr) : 0) {
                deferredAt[static_cast<size_t>(r)] = c;
                deferredLength[static_cast<size_t>(r)] = n;
                ++deferred_;
                break;
            }
            MoveTo(out, r, c);
            const Shows shows = PartsShown(ch, attr);
            const int ahead = shows == Shows::kBackground && ((attr_ ^ attr) & 0x70)
                                  ? ColoursAhead(frame, r, c, attr)
                                  : -1;
            if (ahead >= 0)
                SetAttribute(out, static_cast<uint8_t>(ahead));
            else
                SetAttribute(out, attr, shows);
            if (const int n = LineRun(frame, r, c, attr); n >= kMinLineRun) {
                out += kLineSetOn;
                for (int k = 0; k < n; ++k) {
                    const size_t at = i + static_cast<size_t>(k);
                    out += kLineLetters[frame.cells[at * 2]];
                    sent_[at] = static_cast<uint32_t>(frame.cells[at * 2] << 8 | attr);
                }
                out += kLineSetOff;
                c += n - 1;
                Advance(c);
                continue;
            }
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
            Advance(c);
        }
    }
    for (int r = 0; r < kRows && deferred_; ++r)
        for (int k = 0; k < deferredLength[static_cast<size_t>(r)]; ++k)
            WriteCell(out, frame, r, deferredAt[static_cast<size_t>(r)] + k);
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
