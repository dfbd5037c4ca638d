// The exports of a screen: BASIC, C, batch, ANSI art, the raw dump, XBin
// and UTF-8 text.
#include "formats/screen_exports.h"

#include <cstdint>
#include <cstdio>

#include "base/codepage437.h"
#include "base/ega_palette.h"
#include "base/dos_names.h"
#include "formats/sauce.h"
#include "formats/screen_size.h"

namespace formats {

namespace {

uint8_t CharAt(std::string_view screen, int cell) {
    return static_cast<uint8_t>(screen[static_cast<size_t>(cell) * 2]);
}
uint8_t AttrAt(std::string_view screen, int cell) {
    return static_cast<uint8_t>(screen[static_cast<size_t>(cell) * 2 + 1]);
}

// Printable ASCII of a name for a comment or a REM line: anything else, and
// the characters that would end a C comment, become "?".
std::string PlainName(std::string_view name) {
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        out += c >= 32 && c < 127 && c != '*' && c != '/' ? static_cast<char>(c) : '?';
    }
    return out.empty() ? "(untitled)" : out;
}

// ---- BASIC ----

constexpr std::string_view kCrLf = "\r\n";
constexpr int kBasicDataPerLine = 40;  // a DATA line stays near 170 characters
constexpr int kBasicFirstDataLine = 1000;
// The most of the design's name the REM line carries: a file name may run to
// hundreds of characters, and the interpreter takes no line of 255.
constexpr size_t kBasicNameLimit = 64;

// ---- C ----

// The longest NAME, so that NAME_screen keeps within 31 characters.
constexpr size_t kLongestCName = 24;

// ---- ANSI ----

// The ANSI colour number of each of the adapter's eight colours.
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A select-graphic-rendition sequence that sets an attribute from scratch:
// bright foreground as bold, bit 7 as blink (a bright background where the
// viewer reads iCE colours).
std::string Sgr(uint8_t attr) {
    std::string s = "\x1b[0";
    if (attr & 0x08) s += ";1";
    if (attr & 0x80) s += ";5";
    s += ";3" + std::to_string(kAnsiColor[attr & 7]);
    s += ";4" + std::to_string(kAnsiColor[(attr >> 4) & 7]) + "m";
    return s;
}

std::string CursorTo(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// A cell that a row of ANSI art may leave out: a blank in the plain colours
// that a viewer's screen starts in.
bool IsPlainBlank(uint8_t c, uint8_t attr) { return c == ' ' && attr == 0x07; }

// ---- batch ----

// The longest line the command interpreter of a boot disk reads, less the
// line end.
constexpr size_t kBatchLineLimit = 126;
constexpr std::string_view kEcho = "ECHO ";
constexpr std::string_view kCursorBack = "\x1b[D";
constexpr std::string_view kCursorForward = "\x1b[C";
constexpr std::string_view kHome = "\x1b[H";

// A code page 437 text for a SAUCE field: control characters become "?".
std::string SauceTitle(std::string_view title) {
    std::string out;
    for (const char ch : title) {
        const auto c = static_cast<unsigned char>(ch);
        out += c < 32 || c == 127 ? '?' : ch;
    }
    return out;
}

// Whether a cell has attribute bit 7: a viewer shows it as a bright
// background only where the file asks for iCE colours.
bool HasBitSeven(std::string_view screen) {
    for (int cell = 0; cell < kColumns * kRows; ++cell)
        if (AttrAt(screen, cell) & 0x80) return true;
    return false;
}

// ---- XBin ----

constexpr std::string_view kXBinId = "XBIN\x1A";
constexpr int kXBinGlyphLines = 14;
constexpr uint8_t kXBinPalette = 0x01, kXBinFont = 0x02, kXBinCompressed = 0x04,
                  kXBinNonBlink = 0x08;
constexpr int kXBinLongestRun = 64;
enum XBinRun : uint8_t { kCells = 0x00, kOneCharacter = 0x40, kOneAttribute = 0x80, kOneCell = 0xC0 };

// The image in XBin's runs, row by row (no run crosses a row's end): a run
// of one cell repeated, of one character or one attribute where three or
// more share it, else cells as they are up to where such a run starts.
std::string XBinCompressed(std::string_view screen) {
    std::string out;
    for (int row = 0; row < kRows; ++row) {
        const int first = row * kColumns, end = first + kColumns;
        auto same = [&](int from, auto key) {
            int n = 1;
            while (from + n < end && n < kXBinLongestRun && key(from + n) == key(from)) ++n;
            return n;
        };
        auto character = [&](int cell) { return CharAt(screen, cell); };
        auto attribute = [&](int cell) { return AttrAt(screen, cell); };
        auto pair = [&](int cell) { return CharAt(screen, cell) << 8 | AttrAt(screen, cell); };
        int cell = first;
        while (cell < end) {
            const int cells = same(cell, pair), chars = same(cell, character),
                      attrs = same(cell, attribute);
            if (cells >= 2) {
                out += static_cast<char>(kOneCell | (cells - 1));
                out += {static_cast<char>(CharAt(screen, cell)), static_cast<char>(AttrAt(screen, cell))};
                cell += cells;
            } else if (chars >= 3 && chars >= attrs) {
                out += static_cast<char>(kOneCharacter | (chars - 1));
                out += static_cast<char>(CharAt(screen, cell));
                for (int k = 0; k < chars; ++k) out += static_cast<char>(AttrAt(screen, cell + k));
                cell += chars;
            } else if (attrs >= 3) {
                out += static_cast<char>(kOneAttribute | (attrs - 1));
                out += static_cast<char>(AttrAt(screen, cell));
                for (int k = 0; k < attrs; ++k) out += static_cast<char>(CharAt(screen, cell + k));
                cell += attrs;
            } else {
                int n = 1;
                while (cell + n < end && n < kXBinLongestRun && same(cell + n, pair) < 2 &&
                       same(cell + n, character) < 3 && same(cell + n, attribute) < 3)
                    ++n;
                out += static_cast<char>(kCells | (n - 1));
                out += screen.substr(static_cast<size_t>(cell) * 2, static_cast<size_t>(n) * 2);
                cell += n;
            }
        }
    }
    return out;
}

// ---- text ----

std::string SixteenColourSgr(uint8_t attr) {
    const int fore = attr & 0x0F, back = (attr >> 4) & 7;
    std::string s = "\x1b[0;";
    s += std::to_string((fore & 8 ? 90 : 30) + kAnsiColor[fore & 7]);
    s += ";" + std::to_string(40 + kAnsiColor[back]);
    if (attr & 0x80) s += ";5";
    return s + "m";
}

std::string TrueColourSgr(uint8_t attr) {
    std::string s = "\x1b[";
    auto colour = [&s](const char* lead, int index) {
        const uint32_t rgb = ega::kPalette[static_cast<size_t>(index)];
        s += lead;
        s += std::to_string(rgb >> 16 & 0xFF) + ';' + std::to_string(rgb >> 8 & 0xFF) + ';' +
             std::to_string(rgb & 0xFF);
    };
    colour("38;2;", attr & 0x0F);
    colour(";48;2;", attr >> 4 & 0x0F);
    return s + "m";
}

}  // namespace

std::string ExportBasic(std::string_view screen, std::string_view designName, int font) {
    std::string out;
    auto line = [&out](int number, std::string_view text) {
        out += std::to_string(number) + " " + std::string(text) + std::string(kCrLf);
    };
    line(10, "REM " + PlainName(designName).substr(0, kBasicNameLimit) +
                 ": a screen designed with Vitrano 2.0, font " + std::to_string(font));
    line(20, "REM Shows the screen until a key is pressed.");
    line(30, "SCREEN 0: WIDTH 80: KEY OFF: CLS");
    line(40, "DEF SEG = &HB800");
    line(50, "FOR I% = 0 TO 3999: READ B%: POKE I%, B%: NEXT I%");
    line(60, "LOCATE 1, 1, 0");
    line(70, "IF INKEY$ = \"\" THEN 70");
    line(80, "DEF SEG: END");
    for (int i = 0, number = kBasicFirstDataLine; i < static_cast<int>(kScreenBytes);
         i += kBasicDataPerLine, number += 10) {
        std::string data = "DATA ";
        for (int k = i; k < i + kBasicDataPerLine; ++k) {
            if (k > i) data += ',';
            data += std::to_string(static_cast<uint8_t>(screen[static_cast<size_t>(k)]));
        }
        line(number, data);
    }
    return out;
}

std::string CIdentifier(std::string_view fileName) {
    fileName = platform::FileNamePart(fileName);
    fileName = fileName.substr(0, fileName.find('.'));
    // Letters and digits are kept; every run of anything else is one
    // underscore between them, never at either end, so no name holds the
    // double underscore that C++ keeps for itself.
    std::string out;
    bool gap = false;
    for (const char ch : fileName) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!keep) {
            gap = true;
            continue;
        }
        if (gap && !out.empty()) out += '_';
        gap = false;
        out += static_cast<char>(c);
    }
    // Names may not start with a digit.
    if (!out.empty() && out[0] >= '0' && out[0] <= '9') out.insert(0, "screen_");
    // The linkers C99 allows tell external names apart by their first 31
    // characters: NAME_screen and NAME_show must differ within them.
    if (out.size() > kLongestCName) out.resize(kLongestCName);
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "screen" : out;
}

std::string ExportC(std::string_view screen, std::string_view fileName, int font) {
    const std::string name = CIdentifier(fileName);
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::string out;
    out += "/* " + PlainName(fileName) + ": a text screen designed with Vitrano 2.0.\n";
    out += " * The cells in video-memory order, row by row from the top left: each\n";
    out += " * a code page 437 character, then its colour attribute. */\n\n";
    out += "#define " + upper + "_SCREEN_WIDTH 80\n";
    out += "#define " + upper + "_SCREEN_HEIGHT 25\n";
    out += "#define " + upper + "_SCREEN_FONT " + std::to_string(font) + "\n\n";
    out += "const unsigned char " + name + "_screen[4000] = {\n";
    char hex[8];
    for (size_t i = 0; i < kScreenBytes; ++i) {
        if (i % 16 == 0) out += "   ";
        std::snprintf(hex, sizeof hex, " 0x%02X", static_cast<uint8_t>(screen[i]));
        out += hex;
        if (i + 1 < kScreenBytes) out += ',';
        if (i % 16 == 15) out += '\n';
    }
    out += "};\n\n";
    out += "/* Copies the screen into the text screen's memory. On a colour adapter\n";
    out += " * that memory starts at segment B800h, offset 0: with a DOS compiler pass\n";
    out += " * a far pointer made of those two. */\n";
    out += "void " + name + "_show(volatile unsigned char *video);\n";
    out += "void " + name + "_show(volatile unsigned char *video)\n{\n";
    out += "    int i;\n";
    out +=
        "    for (i = 0; i < " + upper + "_SCREEN_WIDTH * " + upper + "_SCREEN_HEIGHT * 2; i++)\n";
    out += "        video[i] = " + name + "_screen[i];\n}\n";
    return out;
}

unsigned char BatchCharacter(unsigned char c) {
    switch (c) {
        case 0: return ' ';     // ends a line for the interpreter; looks the same
        case 7: return 0xF9;    // the bell, not its dot
        case 8: return 0xDB;    // backspace
        case 9: return 'o';     // tab
        case 10: return 0xDB;   // line feed
        case 13: return 0x0E;   // carriage return
        case 26: return 0x10;   // end of file
        case 27: return 0x11;   // escape would start a sequence
        case '|': return 0xB3;  // a pipe, on any interpreter
        case '<': return 0xAE;  // redirections
        case '>': return 0xAF;
        default: return c;
    }
}

std::string ExportBatch(std::string_view screen) {
    std::string out = "@ECHO OFF\r\nCLS\r\n";
    // Wrapping off, in the DOS console driver's form and in the terminals'
    // form (each ignores the other's): the last cell of the screen is written
    // without the screen scrolling.
    out += std::string(kEcho) + "\x1b[=7l\x1b[?7l\x1b[0m\r\n";
    // Each line is one piece of a row: the cursor is placed, a quote opens so
    // that the interpreter takes what follows as text (the cursor goes back
    // over the quote's cell), the cells follow, and the cursor goes home
    // before the line end that ECHO adds, which therefore never scrolls.
    for (int row = 0; row < kRows; ++row) {
        int column = 0;
        while (column < kColumns) {
            const std::string place = CursorTo(row + 1, column + 1);
            std::string line = std::string(kEcho) + place + "\"" + place;
            bool first = true;
            uint8_t lastAttr = 0;
            while (column < kColumns) {
                const int cell = row * kColumns + column;
                const uint8_t attr = AttrAt(screen, cell);
                const unsigned char c = BatchCharacter(CharAt(screen, cell));
                std::string piece;
                if (first || attr != lastAttr) piece += Sgr(attr);
                if (c == '%') {
                    piece += "%%";
                } else if (c == '"') {
                    // The design's quote closes ours; unless the row ends
                    // here, the cursor goes back and a second quote over the
                    // same cell opens a new one.
                    piece += '"';
                    if (column + 1 < kColumns) piece += std::string(kCursorBack) + "\"";
                } else if (c == '/' && column + 1 < kColumns && CharAt(screen, cell + 1) == '?') {
                    // "/?" asks an interpreter for ECHO's help: the cursor
                    // steps back and forth between the two.
                    piece += "/" + std::string(kCursorBack) + std::string(kCursorForward);
                } else {
                    piece += static_cast<char>(c);
                }
                if (line.size() + piece.size() + kHome.size() > kBatchLineLimit) break;
                line += piece;
                lastAttr = attr;
                first = false;
                ++column;
            }
            out += line + std::string(kHome) + "\r\n";
        }
    }
    // Plain colours and wrapping back; ECHO's line end takes the cursor to
    // the last row without scrolling.
    out += std::string(kEcho) + "\x1b[0m\x1b[=7h\x1b[?7h" + CursorTo(kRows - 1, 1) + "\r\n";
    out += "PAUSE >NUL\r\n";
    return out;
}

std::string BatchAnsiPart(std::string_view batchFile) {
    std::string out;
    size_t at = 0;
    while (at < batchFile.size()) {
        size_t end = batchFile.find("\r\n", at);
        if (end == std::string_view::npos) end = batchFile.size();
        const std::string_view line = batchFile.substr(at, end - at);
        at = end + 2;
        if (line.substr(0, kEcho.size()) != kEcho) continue;
        const std::string_view text = line.substr(kEcho.size());
        for (size_t i = 0; i < text.size(); ++i) {
            out += text[i];
            if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
        }
        out += "\r\n";
    }
    return out;
}

unsigned char AnsiCharacter(unsigned char c) {
    switch (c) {
        case 9: return 'o';
        case 10: return 0xDB;
        case 13: return 0x0E;
        case 26: return 0x10;
        case 27: return 0x11;
        default: return c;
    }
}

std::string ExportAnsi(std::string_view screen, std::string_view title, std::string_view date) {
    // A clear screen, and wrapping off where the terminal can turn it off.
    std::string art = "\x1b[0m\x1b[2J\x1b[?7l";
    bool ice = false;
    int lastAttr = 0x07;  // a viewer starts in the plain colours
    auto put = [&](int cell) {
        const uint8_t attr = AttrAt(screen, cell);
        if (attr & 0x80) ice = true;
        if (attr != lastAttr) art += Sgr(attr);
        lastAttr = attr;
        art += static_cast<char>(AnsiCharacter(CharAt(screen, cell)));
    };
    // The last column first, each cell placed where it belongs, from the
    // bottom up: a terminal that wraps at once and cannot be told not to
    // scrolls at the last cell, before any of the rest is drawn.
    bool placed = false;
    for (int row = kRows - 1; row >= 0; --row) {
        const int cell = row * kColumns + kColumns - 1;
        if (IsPlainBlank(CharAt(screen, cell), AttrAt(screen, cell))) continue;
        art += CursorTo(row + 1, kColumns);
        put(cell);
        placed = true;
    }
    if (placed) {
        if (lastAttr != 0x07) art += "\x1b[0m";
        lastAttr = 0x07;
        art += "\r\n" + CursorTo(1, 1);
    }
    // Then each row up to its 79th column, ended with CR LF in the plain
    // colours: no line reaches the last column, so no terminal wraps,
    // whether it wraps at once (as the DOS console does) or at the next
    // character.
    for (int row = 0; row < kRows; ++row) {
        int last = kColumns - 2;  // the last cell the line must write
        while (last >= 0 && IsPlainBlank(CharAt(screen, row * kColumns + last),
                                         AttrAt(screen, row * kColumns + last)))
            --last;
        for (int column = 0; column <= last; ++column) put(row * kColumns + column);
        // The last row ends bare: a line end there would scroll the screen.
        if (row + 1 < kRows) {
            if (lastAttr != 0x07) art += "\x1b[0m";
            lastAttr = 0x07;
            art += "\r\n";
        }
    }
    art += "\x1b[0m\x1b[?7h";
    Sauce sauce;
    // The title is code page 437 text: the control characters a file name
    // may hold would reach whatever prints it.
    sauce.title = SauceTitle(title);
    sauce.date = std::string(date);
    sauce.dataType = kSauceCharacter;
    sauce.fileType = kSauceAnsi;
    sauce.info1 = kColumns;
    sauce.info2 = kRows;
    sauce.flags = Sauce::kEightPixelLetters | (ice ? Sauce::kIceColors : 0);
    sauce.fontName = "IBM EGA";
    return WithSauce(art, sauce);
}

std::string ExportBin(std::string_view screen, std::string_view title, std::string_view date) {
    Sauce sauce;
    sauce.title = SauceTitle(title);
    sauce.date = std::string(date);
    sauce.dataType = kSauceBinaryText;
    sauce.fileType = kColumns / 2;  // binary text gives half its width here
    sauce.flags = Sauce::kEightPixelLetters | (HasBitSeven(screen) ? Sauce::kIceColors : 0);
    sauce.fontName = "IBM EGA";
    return WithSauce(screen.substr(0, kScreenBytes), sauce);
}

std::string ExportXBin(std::string_view screen, std::string_view glyphs) {
    std::string out(kXBinId);
    const uint8_t flags = kXBinPalette | kXBinFont | (HasBitSeven(screen) ? kXBinNonBlink : 0);
    out += {static_cast<char>(kColumns), 0, static_cast<char>(kRows), 0,
            static_cast<char>(kXBinGlyphLines)};
    const size_t flagsAt = out.size();
    out += static_cast<char>(flags);
    for (const uint32_t rgb : ega::kPalette)
        for (int shift = 16; shift >= 0; shift -= 8)
            out += static_cast<char>(((rgb >> shift) & 0xFF) >> 2);  // 6-bit levels
    std::string font(glyphs.substr(0, 256 * kXBinGlyphLines));
    font.resize(256 * kXBinGlyphLines, '\0');
    out += font;
    const std::string packed = XBinCompressed(screen);
    if (packed.size() < kScreenBytes) {
        out[flagsAt] = static_cast<char>(flags | kXBinCompressed);
        out += packed;
    } else {
        out += screen.substr(0, kScreenBytes);
    }
    return out;
}

std::string ExportText(std::string_view cells, int columns, TextColours colours) {
    std::string out;
    const size_t rowBytes = static_cast<size_t>(columns) * 2;
    for (size_t row = 0; row + rowBytes <= cells.size(); row += rowBytes) {
        size_t end = row + rowBytes;
        // Without colours, blanks at a line's end show nothing.
        if (colours == TextColours::kNone)
            while (end > row && (cells[end - 2] == ' ' || cells[end - 2] == '\0')) end -= 2;
        int shown = -1;
        for (size_t i = row; i < end; i += 2) {
            const auto c = static_cast<uint8_t>(cells[i]);
            const auto attr = static_cast<uint8_t>(cells[i + 1]);
            if (colours == TextColours::kSixteen && attr != shown) {
                out += SixteenColourSgr(attr);
                shown = attr;
            } else if (colours == TextColours::kTrueColour && (attr & 0x7F) != shown) {
                out += TrueColourSgr(attr & 0x7F);  // blink shown steady
                shown = attr & 0x7F;
            }
            cp437::AppendUtf8(out, c == 0 ? U' ' : cp437::kToUnicode[c]);
        }
        if (colours != TextColours::kNone) out += "\x1b[0m";
        out += '\n';
    }
    return out;
}

}  // namespace formats
