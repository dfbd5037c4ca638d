// The exports of a screen: BASIC, C, batch, ANSI art and the raw dump.
#include "formats/screen_exports.h"

#include <cstdint>
#include <cstdio>

#include "base/dos_names.h"
#include "formats/sauce.h"
#include "formats/text_screen.h"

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
    std::string art = "\x1b[0m";
    bool ice = false;
    int lastAttr = 0x07;  // a viewer starts in the plain colours
    for (int row = 0; row < kRows; ++row) {
        int last = kColumns - 1;  // the last cell the row must write
        while (last >= 0 && IsPlainBlank(CharAt(screen, row * kColumns + last),
                                         AttrAt(screen, row * kColumns + last)))
            --last;
        for (int column = 0; column <= last; ++column) {
            const int cell = row * kColumns + column;
            const uint8_t attr = AttrAt(screen, cell);
            if (attr & 0x80) ice = true;
            if (attr != lastAttr) art += Sgr(attr);
            lastAttr = attr;
            art += static_cast<char>(AnsiCharacter(CharAt(screen, cell)));
        }
        // A full row wraps by itself, as viewers wrap at column 80; a shorter
        // one ends with a line end in the plain colours. The last row ends bare.
        if (last < kColumns - 1 && row + 1 < kRows) {
            if (lastAttr != 0x07) art += "\x1b[0m";
            lastAttr = 0x07;
            art += "\r\n";
        }
    }
    art += "\x1b[0m";
    Sauce sauce;
    // The title is code page 437 text: the control characters a file name
    // may hold would reach whatever prints it.
    for (const char ch : title) {
        const auto c = static_cast<unsigned char>(ch);
        sauce.title += c < 32 || c == 127 ? '?' : ch;
    }
    sauce.date = std::string(date);
    sauce.dataType = 1;
    sauce.fileType = 1;
    sauce.info1 = kColumns;
    sauce.info2 = kRows;
    sauce.flags = Sauce::kEightPixelLetters | (ice ? Sauce::kIceColors : 0);
    sauce.fontName = "IBM EGA";
    return WithSauce(art, sauce);
}

std::string ExportBin(std::string_view screen) {
    return std::string(screen.substr(0, kScreenBytes));
}

}  // namespace formats
