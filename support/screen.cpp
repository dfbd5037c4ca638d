#include "support/screen.h"

#include "support/hardware.h"

namespace support {
namespace {

struct ScreenState {
    int16_t foreground = 7, background = 0;
};
ScreenState screen;

uint8_t* Cell(int row, int column) {
    return TextVideoMemory() + ((row - 1) * 80 + (column - 1)) * 2;
}

void ScrollWholeScreenUp() {
    int16_t number = 0x10;
    RegisterRecord r;
    r.ax = 0x0601;
    r.bx = static_cast<int16_t>(CurrentAttribute() << 8);
    r.cx = 0;
    r.dx = 0x184F;
    CallInterrupt(number, r, r);
}

}  // namespace

void ResetScreenModule() { screen = {}; }

uint8_t CurrentAttribute() {
    const int fg = screen.foreground & 31, bg = screen.background & 7;
    return static_cast<uint8_t>(((fg & 16) ? 0x80 : 0) | bg << 4 | (fg & 15));
}

void SelectTextMode() {
    int16_t number = 0x10;
    RegisterRecord r;
    r.ax = 0x0003;
    CallInterrupt(number, r, r);
}

void SetColor(int16_t foreground, int16_t background) {
    if (foreground >= 0) screen.foreground = foreground;
    if (background >= 0) screen.background = background;
}

void Locate(int16_t row, int16_t column, int16_t visible, int16_t startLine, int16_t endLine) {
    auto& cursor = Hardware().cursor;
    if (row >= 1 && row <= 25) cursor.row = row;
    if (column >= 1 && column <= 80) cursor.column = column;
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
        wrapped = false;
        if (cursor.column < 80) {
            ++cursor.column;
            continue;
        }
        if (cursor.row < 25) {
            cursor.column = 1;
            ++cursor.row;
            wrapped = true;
            continue;
        }
        // The last cell of the screen: scroll only when more text follows.
        if (i + 1 < text.size()) {
            ScrollWholeScreenUp();
            cursor.column = 1;
        }
    }
    return wrapped;
}

void PrintText(std::string_view text) { WriteAtCursor(text); }

void PrintLine(std::string_view text) {
    if (WriteAtCursor(text)) return;
    auto& cursor = Hardware().cursor;
    cursor.column = 1;
    if (cursor.row < 25)
        ++cursor.row;
    else
        ScrollWholeScreenUp();
}

int16_t CursorRow() { return static_cast<int16_t>(Hardware().cursor.row); }
int16_t CursorColumn() { return static_cast<int16_t>(Hardware().cursor.column); }

int16_t ScreenChar(int16_t row, int16_t column) {
    if (row < 1 || row > 25 || column < 1 || column > 80) return 0;
    return Cell(row, column)[0];
}

int16_t ScreenAttr(int16_t row, int16_t column) {
    if (row < 1 || row > 25 || column < 1 || column > 80) return 0;
    return Cell(row, column)[1];
}

void ClearScreen() {
    uint8_t* video = TextVideoMemory();
    const uint8_t attribute = CurrentAttribute();
    for (int i = 0; i < 4000; i += 2) {
        video[i] = ' ';
        video[i + 1] = attribute;
    }
    Locate(1, 1);
}

std::string ReadKey() {
    const uint16_t word = Hardware().ReadKey();
    if (word == 0) return "";
    const char ch = static_cast<char>(word & 0xFF);
    if (ch == 0 || static_cast<uint8_t>(ch) == 0xE0)
        return std::string{'\0', static_cast<char>(word >> 8)};
    return std::string(1, ch);
}

uint8_t ExtendedKeyScan(std::string_view key) {
    return key.size() == 2 && key[0] == '\0' ? static_cast<uint8_t>(key[1]) : 0;
}

void SetKeyboardRate(int16_t delay, int16_t rate) {
    int16_t number = 0x16;
    RegisterRecord r;
    r.ax = 0x0305;
    r.bx = static_cast<int16_t>((delay & 3) << 8 | (rate & 31));
    CallInterrupt(number, r, r);
}

void Beep() { Hardware().Beep(); }

void PlayTone(int16_t frequency, int16_t ticks) { Hardware().Tone(frequency, ticks); }

}  // namespace support
