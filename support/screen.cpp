/*
 * Keeps the current colours and turns text into character and attribute pairs in video memory,
 * while the cursor itself lives in the machine. PrintText and PrintLine share one writer that
 * advances the cursor, wraps at the right edge and scrolls through the video BIOS at the bottom.
 * Keys come from the machine as one word and leave as strings that the scan-code helpers take
 * apart. The colours last until SetColor changes them or a new machine is attached.
 */
#include "support/screen.h"

#include "support/hardware.h"

namespace support {
namespace {

using platform::kColumns;
using platform::kRows;

// The letters of the Alt combinations and their scan codes, in the same order.
constexpr std::string_view kAltLetters = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM-=";
constexpr unsigned char kAltScans[] = {
    120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 16, 17, 18, 19, 20, 21, 22, 23,  24,
    25,  30,  31,  32,  33,  34,  35,  36,  37,  38,  44, 45, 46, 47, 48, 49, 50, 130, 131};
// The two tables are matched by index, so a letter added without its scan code stops the build
// here.
static_assert(sizeof(kAltScans) == kAltLetters.size());

struct ScreenState {
    int16_t foreground = 7, background = 0;
};
ScreenState screen;

// Asks the BIOS for the video mode each time, so the pointer follows a mode change; loops over
// many cells fetch TextVideoMemory once instead.
uint8_t* Cell(int row, int column) { return TextVideoMemory() + platform::CellOffset(row, column); }

void ScrollWholeScreenUp() {
    int16_t number = 0x10;
    RegisterRecord r;
    // Function 6 scrolls up, here by one line. BH is the attribute of the blank row that appears,
    // CX the top left cell and DX the bottom right one, counted from 0: 24 and 79 give 0x184F.
    r.ax = 0x0601;
    r.bx = static_cast<int16_t>(CurrentAttribute() << 8);
    r.cx = 0;
    r.dx = static_cast<int16_t>((kRows - 1) << 8 | (kColumns - 1));
    CallInterrupt(number, r, r);
}

}  // namespace

void ResetScreenModule() { screen = {}; }

uint8_t CurrentAttribute() {
    const int fg = screen.foreground & 31, bg = screen.background & 7;
    // Bit 4 of the foreground becomes the blink bit. Foreground 20 on background 1 gives 0x80 |
    // 0x10 | 4 = 0x94.
    return static_cast<uint8_t>(((fg & 16) ? 0x80 : 0) | bg << 4 | (fg & 15));
}

void SelectTextMode() {
    int16_t number = 0x10;
    RegisterRecord r;
    r.ax = 0x0003;
    CallInterrupt(number, r, r);
}

void SetColor(int16_t foreground, int16_t background) {
    // A negative value keeps the colour already set, so either one can be changed alone.
    if (foreground >= 0) screen.foreground = foreground;
    if (background >= 0) screen.background = background;
}

void Locate(int16_t row, int16_t column, int16_t visible, int16_t startLine, int16_t endLine) {
    auto& cursor = Hardware().cursor;
    // Row and column are judged separately: one that is off the screen leaves that coordinate
    // where it was, and the other still moves.
    if (row >= 1 && row <= kRows) cursor.row = row;
    if (column >= 1 && column <= kColumns) cursor.column = column;
    if (visible != kUnchanged) cursor.visible = visible != 0;
    if (startLine != kUnchanged) cursor.startLine = static_cast<uint8_t>(startLine & 31);
    if (endLine != kUnchanged) cursor.endLine = static_cast<uint8_t>(endLine & 31);
}

// Writes the cells; returns true when the last one filled its row and the
// cursor moved on to the next row.
static bool WriteAtCursor(std::string_view text) {
    auto& cursor = Hardware().cursor;
    const uint8_t attribute = CurrentAttribute();
    bool wrapped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        uint8_t* cell = Cell(cursor.row, cursor.column);
        cell[0] = static_cast<uint8_t>(text[i]);
        cell[1] = attribute;
        // Cleared for each character, so the result speaks of the last one only. Empty text gives
        // false.
        wrapped = false;
        if (cursor.column < kColumns) {
            ++cursor.column;
            continue;
        }
        if (cursor.row < kRows) {
            cursor.column = 1;
            ++cursor.row;
            wrapped = true;
            continue;
        }
        // The last cell of the screen: scroll only when more text follows.
        if (i + 1 < text.size()) {
            // The cursor stays on the last row, which the scroll has just blanked, and the text
            // goes on from its first column.
            ScrollWholeScreenUp();
            cursor.column = 1;
        }
    }
    return wrapped;
}

void PrintText(std::string_view text) { WriteAtCursor(text); }

void PrintLine(std::string_view text) {
    // Text that ended exactly at column 80 has already moved to the next row; going on would leave
    // an empty row. At (25, 80) the writer returns false, so the scroll still happens below.
    if (WriteAtCursor(text)) return;
    auto& cursor = Hardware().cursor;
    cursor.column = 1;
    if (cursor.row < kRows)
        ++cursor.row;
    else
        ScrollWholeScreenUp();
}

int16_t CursorRow() { return static_cast<int16_t>(Hardware().cursor.row); }
int16_t CursorColumn() { return static_cast<int16_t>(Hardware().cursor.column); }

int16_t ScreenChar(int16_t row, int16_t column) {
    if (!platform::OnScreen(row, column)) return 0;
    return Cell(row, column)[0];
}

int16_t ScreenAttr(int16_t row, int16_t column) {
    if (!platform::OnScreen(row, column)) return 0;
    return Cell(row, column)[1];
}

void ClearScreen() {
    uint8_t* video = TextVideoMemory();
    const uint8_t attribute = CurrentAttribute();
    for (int i = 0; i < platform::kVideoBytes; i += 2) {
        video[i] = ' ';
        video[i + 1] = attribute;
    }
    Locate(1, 1);
}

std::string ReadKey() {
    const uint16_t word = Hardware().ReadKey();
    if (word == 0) return "";
    const char ch = static_cast<char>(word & 0xFF);
    // The low byte is the character and the high byte the scan code. Both 0 and 0xE0 mark an
    // extended key, and both are reported with a leading 0, so callers test one form.
    if (ch == 0 || static_cast<uint8_t>(ch) == 0xE0)
        return std::string{'\0', static_cast<char>(word >> 8)};
    return std::string(1, ch);
}

uint8_t ExtendedKeyScan(std::string_view key) {
    return key.size() == 2 && key[0] == '\0' ? static_cast<uint8_t>(key[1]) : 0;
}

int16_t IsShiftKeyDown(int16_t bit) {
    if (bit < 0 || bit > 7) return 0;
    int16_t number = 0x16;
    RegisterRecord r;
    r.ax = 0x0200;
    CallInterrupt(number, r, r);
    return (r.ax & (1 << bit)) ? -1 : 0;
}

std::string AltScanToLetter(std::string_view key) {
    if (key.empty()) return "";
    const auto code = static_cast<unsigned char>(key.back());
    // Scan code 30 is found at index 20, where the letters hold "A".
    for (size_t n = 0; n < kAltLetters.size(); ++n)
        if (kAltScans[n] == code) return std::string(1, kAltLetters[n]);
    return "";
}

void SetKeyboardRate(int16_t delay, int16_t rate) {
    int16_t number = 0x16;
    RegisterRecord r;
    r.ax = 0x0305;
    // Delay goes in BH and rate in BL, each masked to its range: delay 2 with rate 10 gives
    // 0x020A.
    r.bx = static_cast<int16_t>((delay & 3) << 8 | (rate & 31));
    CallInterrupt(number, r, r);
}

void Beep() { Hardware().Beep(); }

void PlayTone(int16_t frequency, int16_t ticks) { Hardware().Tone(frequency, ticks); }

}  // namespace support
