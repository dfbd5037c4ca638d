// The diffed terminal output. A small model of an xterm-compatible screen
// plays the writer's bytes back and must end up showing the frame; a table
// pins the exact bytes of small changes to a settled screen.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "base/codepage437.h"
#include "frontends/terminal/terminal_writer.h"

namespace {

using platform::kColumns;
using platform::kRows;
using platform::terminal::ColourMode;
using platform::terminal::Frame;
using platform::terminal::TerminalWriter;

// Indexed by the colour number of an attribute. Colour 6 is brown, with its green halved to 85, so
// true colour output has to send 170, 85, 0 for it.
constexpr uint8_t kEga[16][3] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// Just the part of a terminal the writer may rely on; anything else it
// sends (a raw control byte, an unknown sequence, a scroll) is a failure.
struct ModelTerminal {
    // A colour of -1 is the terminal's own default. No attribute yields it, so a visible character
    // written before its colour was set fails the comparison with the frame.
    struct Cell {
        char32_t cp = U' ';
        int fg = -1, bg = -1;
        bool blink = false;
    };
    std::array<Cell, kRows * kColumns> cells{};
    // Counted from 0, while frames and the terminal's sequences count from 1.
    int row = 0, column = 0;
    int fg = -1, bg = -1;
    bool blink = false;
    bool cursorVisible = true;
    int cursorShape = 0;
    // Set once the last column is written: the cursor stays in that column, and a further
    // character would wrap to the next row.
    bool pendingWrap = false;
    bool lineSet = false;  // ESC ( 0: letters draw lines
    // The VT100's line-drawing letters the writer may use, and what they show.
    static constexpr std::string_view kLineSet = "qxlkmjtuwvn";
    // Runs parallel to the letters above it: the letter at an index shows the character at the
    // same index, so both must keep one order.
    static constexpr char32_t kLineSetUnicode[] = {U'─', U'│', U'┌', U'┐', U'└', U'┘',
                                                   U'├', U'┤', U'┬', U'┴', U'┼'};

    // ANSI has red in bit 0 and blue in bit 2, the EGA the other way round, so the outer bits
    // change places: ANSI red 1 becomes 4, and ANSI yellow 3 becomes 6.
    static int FromAnsi(int a) { return ((a & 1) << 2) | (a & 2) | ((a & 4) >> 2); }
    // Only an exact match counts, so a slightly different shade is a failure and not rounded to
    // its neighbour.
    static int FromRgb(int r, int g, int b) {
        for (int i = 0; i < 16; ++i)
            if (kEga[i][0] == r && kEga[i][1] == g && kEga[i][2] == b) return i;
        ADD_FAILURE() << "colour not of the EGA palette";
        return -1;
    }

    // Parameters apply from left to right, as in "97;44", which sets foreground 15 and background
    // 1. Attributes the writer has no need of, such as bold or bright backgrounds, end in the
    // failure at the bottom.
    void Sgr(const std::vector<int>& p) {
        for (size_t i = 0; i < p.size(); ++i) {
            const int v = p[i];
            if (v == 0) {
                fg = bg = -1;
                blink = false;
            } else if (v >= 30 && v <= 37)
                fg = FromAnsi(v - 30);
            else if (v >= 90 && v <= 97)
                fg = 8 + FromAnsi(v - 90);
            else if (v >= 40 && v <= 47)
                bg = FromAnsi(v - 40);
            else if (v == 5)
                blink = true;
            else if (v == 25)
                blink = false;
            else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
                (v == 38 ? fg : bg) = FromRgb(p[i + 2], p[i + 3], p[i + 4]);
                // Skips the 2 and the three components; the loop's own step passes the 38 or 48.
                // Otherwise 38;2;170;85;0 would have its components read as further attributes.
                i += 4;
            } else
                ADD_FAILURE() << "SGR " << v;
        }
    }

    // Plays onto whatever earlier calls left, so colours, cursor and character set carry over from
    // one update to the next. A fatal assertion only leaves the function it stands in, so callers
    // have to check HasFatalFailure themselves.
    void Play(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size();) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b && i + 2 < bytes.size() && bytes[i + 1] == '(') {
                // The line-drawing set in and out; nothing else is designated.
                ASSERT_TRUE(bytes[i + 2] == '0' || bytes[i + 2] == 'B')
                    << "ESC ( " << bytes[i + 2];
                // The set stays chosen until the writer switches back. Text sent before that is
                // refused below unless its letter is one of the line-drawing ones.
                lineSet = bytes[i + 2] == '0';
                i += 3;
                continue;
            }
            if (b == 0x1b) {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences are sent";
                size_t j = i + 2;
                std::string params;
                // Everything before a byte from 0x40 to 0x7E belongs to the parameters:
                // "\x1b[5;10H" splits into "5;10" and 'H'. The blank in "\x1b[1 q" stays with the
                // parameters too.
                while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E))
                    params += bytes[j++];
                // A sequence has to be complete within one update; a cut one fails here.
                ASSERT_LT(j, bytes.size());
                Csi(params, bytes[j]);
                i = j + 1;
                continue;
            }
            if (b == '\r') {
                column = 0;
                pendingWrap = false;
                ++i;
                continue;
            }
            if (b == '\n') {
                // A line feed goes straight down and keeps the column, which is why the writer's
                // own bytes add a carriage return or a move left where they need one.
                ASSERT_LT(row, kRows - 1) << "a line feed would scroll";
                ++row;
                ++i;
                continue;
            }
            if (b == '\b') {
                ASSERT_FALSE(pendingWrap) << "a backspace from past the last column";
                ASSERT_GT(column, 0) << "a backspace at the margin";
                --column;
                ++i;
                continue;
            }
            ASSERT_GE(b, 0x20) << "raw control byte " << int(b);
            ASSERT_NE(b, 0x7F);
            // Decoding moves the index past the whole character, so the loop has no step of its
            // own here.
            char32_t cp = cp437::DecodeUtf8(bytes, i);
            if (lineSet) {
                const auto line = kLineSet.find(static_cast<char>(cp));
                ASSERT_NE(line, std::string_view::npos)
                    << "not of the line-drawing set: " << char(cp);
                cp = kLineSetUnicode[line];
            }
            // These controls take two bytes in UTF-8, both above 0x7F, so the byte checks above
            // cannot catch them.
            ASSERT_FALSE(cp >= 0x80 && cp < 0xA0) << "C1 control sent";
            ASSERT_FALSE(pendingWrap) << "a character written past the last column";
            cells[static_cast<size_t>(row * kColumns + column)] = {cp, fg, bg, blink};
            // In the last column the cursor stays put and only the flag records that the cell is
            // filled.
            if (column == kColumns - 1)
                pendingWrap = true;
            else
                ++column;
        }
    }

    // Omitted numbers take their usual defaults. Characters that are neither digits nor semicolons
    // are passed over, which lets "1 " for the cursor shape read as 1.
    void Csi(const std::string& params, char final) {
        std::vector<int> p;
        std::string num;
        bool priv = !params.empty() && params[0] == '?';
        for (char c : priv ? params.substr(1) : params) {
            if (c == ';') {
                p.push_back(num.empty() ? 0 : std::stoi(num));
                num.clear();
            } else if (c >= '0' && c <= '9')
                num += c;
        }
        // A missing last number is kept as -1, apart from a written 0. The colour sequence turns
        // it into the reset 0, and the cursor moves fall back to 1.
        p.push_back(num.empty() ? -1 : std::stoi(num));
        // Zero and missing both give the fallback: "\x1b[A" moves up one row, "\x1b[5D" moves left
        // five columns.
        auto n = [&](size_t k, int fallback) { return k < p.size() && p[k] > 0 ? p[k] : fallback; };
        pendingWrap = false;
        switch (final) {
            case 'H':
                row = n(0, 1) - 1;
                column = n(1, 1) - 1;
                break;
            // The moves are not clamped as a real terminal would do; the check after the switch
            // fails any that leaves the screen.
            case 'A': row -= n(0, 1); break;
            case 'B': row += n(0, 1); break;
            case 'C': column += n(0, 1); break;
            case 'D': column -= n(0, 1); break;
            case 'X':  // erase characters: blanks in the current colours, the cursor stays
                ASSERT_LE(column + n(0, 1), kColumns) << "erase past the end of the row";
                for (int k = 0; k < n(0, 1); ++k)
                    cells[static_cast<size_t>(row * kColumns + column + k)] = {U' ', fg, bg, blink};
                break;
            // Only clearing the whole screen is allowed. The blanks take the current background
            // and the cursor stays where it was.
            case 'J':
                ASSERT_EQ(p[0], 2);
                for (auto& c : cells) c = {U' ', fg, bg, blink};
                break;
            case 'm':
                if (p.back() < 0) p.back() = 0;
                Sgr(p);
                break;
            // Of the private modes only the cursor's visibility is the writer's to change.
            case 'h':
            case 'l':
                ASSERT_TRUE(priv && p[0] == 25);
                cursorVisible = final == 'h';
                break;
            case 'q':
                // The blank before the final letter is part of the cursor shape sequence; without
                // it the letter would mean something else.
                ASSERT_EQ(params.back(), ' ');
                cursorShape = p[0];
                break;
            default: FAIL() << "unexpected sequence final " << final;
        }
        ASSERT_TRUE(row >= 0 && row < kRows && column >= 0 && column < kColumns);
    }

    // Whether the model shows the frame.
    void ExpectShows(const Frame& f) const {
        // A frame holds two bytes a cell, the code and then the attribute, row after row. The
        // attribute has the foreground in its low four bits, the background in the next three and
        // blink in the top one.
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                const size_t i = static_cast<size_t>(r * kColumns + c);
                const uint8_t ch = f.cells[i * 2];
                uint8_t attr = f.cells[i * 2 + 1];
                // The pointer is no character of its own but a changed attribute on the cell
                // beneath it, so the expected colours change there and the code does not.
                if (f.pointerShown && r == f.pointerRow - 1 && c == f.pointerColumn - 1)
                    attr = platform::PointerCellAttribute(attr);
                const Cell& m = cells[i];
                ASSERT_EQ(m.cp, ch == 0 ? U' ' : cp437::kToUnicode[ch])
                    << "cell " << r + 1 << "," << c + 1;
                // What the cell shows: a blank shows no foreground and no
                // blink, a steady full block no background.
                const bool blank = m.cp == U' ' || m.cp == U'\u00A0';
                // A blinking block is left out, because its background appears whenever the block
                // is off.
                const bool block = m.cp == U'█' && !(attr & 0x80);
                if (!blank) {
                    ASSERT_EQ(m.fg, attr & 15) << "cell " << r + 1 << "," << c + 1;
                    ASSERT_EQ(m.blink, (attr & 0x80) != 0) << "cell " << r + 1 << "," << c + 1;
                }
                if (!block) {
                    ASSERT_EQ(m.bg, (attr >> 4) & 7) << "cell " << r + 1 << "," << c + 1;
                }
            }
        }
        // A hidden cursor may rest anywhere, so position and shape are compared only while it is
        // visible. A start line of 5 or more asks for the underline, shape 3; a lower one asks for
        // the block, shape 1.
        ASSERT_EQ(cursorVisible, f.cursor.visible);
        if (f.cursor.visible) {
            EXPECT_EQ(row, f.cursor.row - 1);
            EXPECT_EQ(column, f.cursor.column - 1);
            EXPECT_EQ(cursorShape, f.cursor.startLine >= 5 ? 3 : 1);
        }
    }
};

// Blanks in grey on black, the common starting point from which the tests make their changes.
Frame SettledFrame() {
    Frame f;
    for (size_t i = 0; i < f.cells.size(); i += 2) {
        f.cells[i] = ' ';
        f.cells[i + 1] = 0x07;
    }
    return f;
}

// Row and column count from 1 and are not checked, so callers keep them on the screen. Row 10,
// column 20 is cell 9 * 80 + 19 = 739, bytes 1478 and 1479.
void Put(Frame& f, int row, int column, uint8_t ch, uint8_t attr) {
    const size_t i = static_cast<size_t>((row - 1) * kColumns + column - 1) * 2;
    f.cells[i] = ch;
    f.cells[i + 1] = attr;
}

class WriterModelTest : public ::testing::TestWithParam<ColourMode> {};

// One writer and one model live through all the steps, so a wrong belief of the writer about the
// screen shows up in a later comparison even if the step that caused it looked right.
TEST_P(WriterModelTest, EveryUpdateBringsTheTerminalToTheFrame) {
    // The fixed seed makes a failing step come back on the next run.
    std::mt19937 random(437);
    TerminalWriter writer(GetParam());
    ModelTerminal model;
    Frame f = SettledFrame();
    // Every code and every attribute on the screen at least once.
    for (int i = 0; i < 256; ++i)
        Put(f, 1 + i / kColumns, 1 + i % kColumns, static_cast<uint8_t>(i),
            static_cast<uint8_t>(i));
    for (int step = 0; step < 300; ++step) {
        model.Play(writer.Update(f));
        if (HasFatalFailure()) return;
        model.ExpectShows(f);
        if (HasFatalFailure()) return;
        // Every tenth step rewrites up to 400 cells at once, the others one to six, so both large
        // repaints and small edits are exercised.
        const int changes = step % 10 == 0 ? 400 : 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < changes; ++k)
            Put(f, 1 + static_cast<int>(random() % kRows),
                1 + static_cast<int>(random() % kColumns), static_cast<uint8_t>(random()),
                static_cast<uint8_t>(random()));
        if (step % 4 == 0) {  // a run of blanks, as menus and dialogs have
            const int row = 1 + static_cast<int>(random() % kRows),
                      from = 1 + static_cast<int>(random() % 60);
            const auto attr = static_cast<uint8_t>(random());
            // The bound is drawn anew on each pass but is at least from + 5 and at most from + 20.
            // With from at most 60 the run is five cells or longer and ends by column 79, within
            // its row. Codes 0 and 32 take turns, since both show as a blank.
            for (int c = from; c < from + 5 + static_cast<int>(random() % 16); ++c)
                Put(f, row, c, step % 8 ? ' ' : 0, attr);
        }
        if (step % 7 == 0) f.cursor.visible = !f.cursor.visible;
        f.cursor.row = 1 + static_cast<int>(random() % kRows);
        f.cursor.column = 1 + static_cast<int>(random() % kColumns);
        f.cursor.startLine = step % 5 == 0 ? 0 : 6;
        // The pointer comes, moves and goes without the cells' own bytes changing, so the writer
        // has to repaint the cell it left as well as the one it enters.
        f.pointerShown = step % 3 != 0;
        f.pointerRow = 1 + static_cast<int>(random() % kRows);
        f.pointerColumn = 1 + static_cast<int>(random() % kColumns);
        // Halfway through, the writer is told to drop what it knows; the next update still has to
        // bring the model to the frame.
        if (step == 150) { writer.Invalidate(); }
    }
}

// A design is data, never terminal control: every code in every attribute,
// full screens of them one after another, sends nothing but the characters'
// glyphs and the writer's own sequences (the model refuses anything else).
TEST_P(WriterModelTest, EveryCodeInEveryAttributeSendsNoControlOfItsOwn) {
    TerminalWriter writer(GetParam());
    ModelTerminal model;
    Frame f = SettledFrame();
    f.cursor.visible = false;
    constexpr int kCells = kRows * kColumns;
    // The 65536 pairs need 33 screens of 2000 cells; the last screen runs past the end and starts
    // again from pair 0.
    for (int first = 0; first < 256 * 256; first += kCells) {
        for (int i = 0; i < kCells; ++i) {
            // The second screen begins with pair 2000, or 0x07D0: code 0xD0 in attribute 0x07.
            const int pair = (first + i) % (256 * 256);  // code in the low byte
            Put(f, 1 + i / kColumns, 1 + i % kColumns, static_cast<uint8_t>(pair),
                static_cast<uint8_t>(pair >> 8));
        }
        model.Play(writer.Update(f));
        if (HasFatalFailure()) return;
        model.ExpectShows(f);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Colours, WriterModelTest,
                         ::testing::Values(ColourMode::kAnsi16, ColourMode::kTrueColour));

// The name also becomes the test's name, so it may hold only letters, digits and underscores. The
// change is a plain function pointer, so its lambda cannot capture anything.
struct SmallChange {
    const char* name;
    ColourMode mode;
    void (*change)(Frame&);
    std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SmallChange& c, std::ostream* out) { *out << c.name; }

// Each case starts from the settled frame with the cursor at row 10, column 20. Unless the change
// moves the cursor, the expected bytes therefore end by bringing it back there, often with a
// single backspace.
const std::vector<SmallChange> kSmallChanges = {
    {"nothing", ColourMode::kAnsi16, [](Frame&) {}, ""},
    {"typed_character_at_cursor", ColourMode::kAnsi16,
     [](Frame& f) {
         // Writing the character already carries the terminal's cursor to column 21, where the
         // frame wants it, so no move is sent.
         Put(f, 10, 20, 'A', 0x07);
         f.cursor.column = 21;
     },
     "A"},
    {"character_elsewhere", ColourMode::kAnsi16, [](Frame& f) { Put(f, 5, 10, 'x', 0x07); },
     "\x1b[5;10Hx\x1b[10;20H"},
    {"character_just_below", ColourMode::kAnsi16, [](Frame& f) { Put(f, 11, 20, 'x', 0x07); },
     "\nx\x1b[A\b"},
    {"colour_change", ColourMode::kAnsi16, [](Frame& f) { Put(f, 10, 20, 'x', 0x1F); },
     "\x1b[97;44mx\b"},
    {"blink_bit", ColourMode::kAnsi16, [](Frame& f) { Put(f, 10, 20, 'x', 0x87); },
     "\x1b[5mx\b"},
    {"true_colour_brown", ColourMode::kTrueColour, [](Frame& f) { Put(f, 10, 20, 'x', 0x06); },
     "\x1b[38;2;170;85;0mx\b"},
    // What a cell cannot show is not sent: a blank's foreground and blink, a
    // steady full block's background.
    {"blank_changes_its_background_only", ColourMode::kAnsi16,
     [](Frame& f) { Put(f, 10, 20, ' ', 0x1F); }, "\x1b[44m \b"},
    // ... and the foreground of the text after it comes with the blank's
    // background, in one sequence.
    {"blank_sets_the_colours_of_the_text_after_it", ColourMode::kAnsi16,
     [](Frame& f) {
         // Background 1 is ANSI 44 and foreground 12 is ANSI 91. The blank needs only the first,
         // but sending both with it spares a second sequence before the text.
         Put(f, 10, 20, ' ', 0x1C);
         Put(f, 10, 21, 'x', 0x1C);
         f.cursor.column = 22;
     },
     "\x1b[91;44m x"},
    {"blank_before_another_background_sets_its_own_only", ColourMode::kAnsi16,
     [](Frame& f) {
         // The text after the blank changes the background anyway and needs a sequence of its own,
         // so sending the foreground early would save nothing.
         Put(f, 10, 20, ' ', 0x1C);
         Put(f, 10, 21, 'x', 0x2A);
         Put(f, 10, 22, 'y', 0x1E);
         f.cursor.column = 23;
     },
     "\x1b[44m \x1b[92;42mx\x1b[93;44my"},
    {"blank_foreground_and_blink_unseen", ColourMode::kAnsi16,
     [](Frame& f) { Put(f, 10, 20, ' ', 0x8C); }, ""},
    {"full_block_changes_its_foreground_only", ColourMode::kAnsi16,
     [](Frame& f) { Put(f, 10, 20, 0xDB, 0x4E); }, "\x1b[93m█\b"},
    {"blinking_full_block_shows_its_background", ColourMode::kAnsi16,
     [](Frame& f) { Put(f, 10, 20, 0xDB, 0xC7); }, "\x1b[41;5m█\b"},
    {"pointer_inverts_its_cell", ColourMode::kAnsi16,
     [](Frame& f) {
         f.pointerShown = true;
         f.pointerRow = 10;
         f.pointerColumn = 20;
     },
     "\x1b[47m \b"},
    {"blank_run_erased", ColourMode::kAnsi16,
     [](Frame& f) {
         // Erasing leaves the cursor at column 20, so twenty blanks cost one short sequence and no
         // way back.
         for (int c = 20; c < 40; ++c) Put(f, 10, c, ' ', 0x1F);
     },
     "\x1b[44m\x1b[20X"},
    // A run of box lines in the terminal's line-drawing set, a byte each.
    {"line_run_drawn_by_the_line_set", ColourMode::kAnsi16,
     [](Frame& f) {
         // Switching the set in and out costs six bytes. Six lines then take 12 bytes, against 18
         // in UTF-8 at three bytes each.
         Put(f, 10, 20, 0xDA, 0x07);
         for (int c = 21; c < 25; ++c) Put(f, 10, c, 0xC4, 0x07);
         Put(f, 10, 25, 0xBF, 0x07);
         f.cursor.column = 26;
     },
     "\x1b(0lqqqqk\x1b(B"},
    {"short_line_run_in_utf8", ColourMode::kAnsi16,
     [](Frame& f) {
         // Three lines take nine bytes either way, and on a tie the writer stays with UTF-8.
         for (int c = 20; c < 23; ++c) Put(f, 10, c, 0xC4, 0x07);
         f.cursor.column = 23;
     },
     "───"},
    // A shadow: the short runs that end rows in colours of their own are
    // written after the rows, one under the other, when that is shorter.
    {"shadow_written_after_the_rows", ColourMode::kAnsi16,
     [](Frame& f) {
         // The text of all three rows goes first in one colour, then the shadow from row 12, up to
         // row 10 and down to row 11. That needs two colour sequences, where writing row by row
         // would need six.
         for (int r = 10; r <= 12; ++r) {
             for (int c = 20; c <= 24; ++c) Put(f, r, c, 'x', 0x30);
             Put(f, r, 25, ' ', 0x10);
             Put(f, r, 26, ' ', 0x10);
         }
     },
     "\x1b[30;46mxxxxx\n\x1b[5Dxxxxx\n\x1b[5Dxxxxx\x1b[44m  \x1b[2A\b\b  \n\b\b  \x1b[A\x1b[7D"},
    {"one_row_ends_in_other_colours", ColourMode::kAnsi16,
     [](Frame& f) {
         // After row 11 the cursor stands at column 25, right below the blank that was put off, so
         // one step up reaches it.
         for (int c = 20; c <= 24; ++c) Put(f, 10, c, 'x', 0x30);
         Put(f, 10, 25, ' ', 0x10);
         for (int c = 20; c <= 24; ++c) Put(f, 11, c, 'x', 0x30);
     },
     "\x1b[30;46mxxxxx\n\x1b[5Dxxxxx\x1b[A\x1b[44m \x1b[6D"},
    // ... but not when the way back costs more than the colours it spares.
    {"a_run_far_from_the_rest_is_written_in_place", ColourMode::kAnsi16,
     [](Frame& f) {
         // The last character ends at row 11, column 2, where the cursor belongs. Putting the
         // blank off would mean travelling to row 10, column 25 and back.
         for (int c = 20; c <= 24; ++c) Put(f, 10, c, 'x', 0x30);
         Put(f, 10, 25, ' ', 0x10);
         Put(f, 11, 1, 'x', 0x30);
         f.cursor.row = 11;
         f.cursor.column = 2;
     },
     "\x1b[30;46mxxxxx\x1b[44m \n\r\x1b[46mx"},
    {"cursor_hidden", ColourMode::kAnsi16, [](Frame& f) { f.cursor.visible = false; }, "\x1b[?25l"},
    {"block_cursor", ColourMode::kAnsi16, [](Frame& f) { f.cursor.startLine = 0; }, "\x1b[1 q"},
    {"cursor_moved", ColourMode::kAnsi16, [](Frame& f) { f.cursor.column = 1; }, "\r"},
    {"control_code_as_glyph", ColourMode::kAnsi16,
     [](Frame& f) {
         // Code 27 is the escape byte; sent raw it would start a sequence, so its glyph goes out
         // in UTF-8.
         Put(f, 10, 20, 27, 0x07);
         f.cursor.column = 21;
     },
     "←"},
};

class WriterSmallChangeTest : public ::testing::TestWithParam<SmallChange> {};

TEST_P(WriterSmallChangeTest, SendsOnlyTheChange) {
    const SmallChange& c = GetParam();
    TerminalWriter writer(c.mode);
    Frame f = SettledFrame();
    f.cursor.row = 10;
    f.cursor.column = 20;
    // The first update paints the whole settled screen. Its bytes are dropped, so that the second
    // one holds nothing but the change.
    writer.Update(f);
    c.change(f);
    EXPECT_EQ(writer.Update(f), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Bytes, WriterSmallChangeTest, ::testing::ValuesIn(kSmallChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphTable, NoCodeSendsAControlByte) {
    for (int code = 0; code < 256; ++code) {
        const auto glyph = platform::terminal::kGlyphs[static_cast<size_t>(code)].view();
        ASSERT_FALSE(glyph.empty());
        // The bytes are read as unsigned, because with a signed char the UTF-8 bytes above 0x7F
        // would be negative and count as below 0x20.
        for (unsigned char b : glyph) EXPECT_FALSE(b < 0x20 || b == 0x7F) << "code " << code;
        size_t i = 0;
        const char32_t cp = cp437::DecodeUtf8(glyph, i);
        EXPECT_FALSE(cp >= 0x80 && cp < 0xA0) << "code " << code;
    }
    // Code 0 goes out as an ordinary blank, codes 1 and 127 as their pictures and code 255 as a
    // no-break space.
    EXPECT_EQ(platform::terminal::kGlyphs[0].view(), " ");
    EXPECT_EQ(platform::terminal::kGlyphs[1].view(), "☺");
    EXPECT_EQ(platform::terminal::kGlyphs[127].view(), "⌂");
    EXPECT_EQ(platform::terminal::kGlyphs[255].view(), "\u00A0");
}

// What has been sent is not sent again, whichever form a blank takes.
TEST(WriterRepeat, AnUnchangedFrameSendsNothing) {
    // The run is long enough to be erased instead of written. The writer then has to treat the
    // cells as up to date although the frame may hold 0 or 255 where the terminal got blanks.
    for (const uint8_t blank : {uint8_t{' '}, uint8_t{0}, uint8_t{255}}) {
        TerminalWriter writer(ColourMode::kAnsi16);
        Frame f = SettledFrame();
        for (int c = 10; c < 40; ++c) Put(f, 5, c, blank, 0x1F);
        writer.Update(f);
        EXPECT_EQ(writer.Update(f), "") << "blank " << int(blank);
    }
}

// The lengths cover each way base64 can end: one byte left over gives two padding signs, two give
// one, and three give none. The last text is twelve bytes in UTF-8, hence sixteen characters, and
// empty text still sends the complete frame of the sequence.
TEST(ClipboardSequence, PutsTheTextInBase64InsideOsc52) {
    struct Case {
        std::string_view text, sequence;
    } cases[] = {
        {"", "\x1b]52;c;\a"},
        {"a", "\x1b]52;c;YQ==\a"},
        {"ab", "\x1b]52;c;YWI=\a"},
        {"abc", "\x1b]52;c;YWJj\a"},
        {"╔═╗\nHi", "\x1b]52;c;4pWU4pWQ4pWXCkhp\a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::terminal::ClipboardSequence(c.text), c.sequence) << c.text;
}

}  // namespace
