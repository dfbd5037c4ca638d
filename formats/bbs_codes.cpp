// Reading bulletin-board text: PCBoard's @-codes and Avatar's control codes.
#include <cctype>
#include <cstdint>
#include <string>

#include "formats/foreign_screens.h"
#include "formats/reading_parts.h"
#include "formats/sauce.h"

namespace formats {

namespace {

using reading::Finish;
using reading::TextCursor;

constexpr char kEndOfFile = 0x1A;

// A byte of the text the two formats share with plain text: line ends and
// tabs move the cursor, the end-of-file byte ends the text, and every other
// byte is drawn. False at the end of the text.
bool PlainByte(TextCursor& cursor, std::string_view text, size_t& i) {
    const char c = text[i];
    if (c == kEndOfFile) return false;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
        cursor.LineEnd();
    } else if (c == '\r') {
        cursor.column = 0;
    } else if (c == '\n') {
        cursor.LineEnd();
    } else if (c == '\t') {
        cursor.Tab();
    } else {
        cursor.Put(static_cast<uint8_t>(c));
    }
    return true;
}

// ---- PCBoard ----

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const int upper = std::toupper(static_cast<unsigned char>(c));
    return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : -1;
}

// "@X" and two hex digits, the background's and the foreground's.
bool IsColourCode(std::string_view t, size_t i) {
    return i + 3 < t.size() && t[i] == '@' && (t[i + 1] == 'X' || t[i + 1] == 'x') &&
           HexDigit(t[i + 2]) >= 0 && HexDigit(t[i + 3]) >= 0;
}

// ---- Avatar ----

enum AvatarCode : uint8_t {
    kAvatarClear = 0x0C,    // clears the screen; the colour becomes cyan
    kAvatarCommand = 0x16,  // ^V and a command
    kAvatarRun = 0x19,      // ^Y, a character and a count
};
enum AvatarCommand : uint8_t {
    kAvatarAttribute = 1,  // its attribute follows (blink is kept for ^B)
    kAvatarBlink = 2,
    kAvatarUp = 3,
    kAvatarDown = 4,
    kAvatarLeft = 5,
    kAvatarRight = 6,
    kAvatarEraseLine = 7,  // to the line's end
    kAvatarPlace = 8,      // row, column: 1-based
};
constexpr uint8_t kAvatarClearColour = 0x03;

}  // namespace

bool HasPcBoardCodes(std::string_view file) {
    for (size_t at = file.find('@'); at != std::string_view::npos; at = file.find('@', at + 1))
        if (IsColourCode(file, at)) return true;
    return false;
}

ScreenReading ReadPcBoard(std::string_view file) {
    const std::string_view text = SplitSauce(file).content;
    TextCursor cursor(kColumns);
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsColourCode(text, i)) {
            cursor.attribute = static_cast<uint8_t>(HexDigit(text[i + 2]) << 4 | HexDigit(text[i + 3]));
            i += 3;
        } else if (text.substr(i, 5) == "@CLS@") {
            cursor.ClearScreen();
            i += 4;
        } else if (text.substr(i, 5) == "@POS:") {
            // "@POS:n@": the cursor to column n of its row.
            size_t end = i + 5;
            int column = 0;
            while (end < text.size() && end < i + 8 && std::isdigit(static_cast<unsigned char>(text[end])))
                column = column * 10 + (text[end++] - '0');
            if (end > i + 5 && end < text.size() && text[end] == '@') {
                cursor.MoveTo(cursor.row + 1, column);
                i = end;
            } else if (!PlainByte(cursor, text, i)) {
                break;
            }
        } else if (!PlainByte(cursor, text, i)) {
            break;
        }
    }
    return Finish(std::move(cursor.canvas), "PCBoard");
}

bool HasAvatarCodes(std::string_view file) {
    for (size_t at = file.find(static_cast<char>(kAvatarCommand)); at != std::string_view::npos;
         at = file.find(static_cast<char>(kAvatarCommand), at + 1))
        if (at + 2 < file.size() && file[at + 1] == kAvatarAttribute) return true;
    return false;
}

ScreenReading ReadAvatar(std::string_view file) {
    const std::string_view text = SplitSauce(file).content;
    TextCursor cursor(kColumns);
    // A code cut short by the end of the file does nothing, as a sequence of
    // ANSI art does.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c == kAvatarClear) {
            cursor.ClearScreen();
            cursor.attribute = kAvatarClearColour;
        } else if (c == kAvatarRun) {
            if (i + 2 >= text.size()) break;
            for (int n = static_cast<uint8_t>(text[i + 2]); n > 0; --n)
                cursor.Put(static_cast<uint8_t>(text[i + 1]));
            i += 2;
        } else if (c == kAvatarCommand) {
            if (i + 1 >= text.size()) break;
            const auto command = static_cast<uint8_t>(text[++i]);
            switch (command) {
                case kAvatarAttribute:
                    if (i + 1 >= text.size()) return Finish(std::move(cursor.canvas), "Avatar");
                    cursor.attribute = static_cast<uint8_t>(text[++i]) & 0x7F;
                    break;
                case kAvatarBlink: cursor.attribute |= 0x80; break;
                case kAvatarUp: cursor.Up(1); break;
                case kAvatarDown: cursor.Down(1); break;
                case kAvatarLeft: cursor.Left(1); break;
                case kAvatarRight: cursor.Right(1); break;
                case kAvatarEraseLine: cursor.EraseToLineEnd(); break;
                case kAvatarPlace:
                    if (i + 2 >= text.size()) return Finish(std::move(cursor.canvas), "Avatar");
                    cursor.MoveTo(static_cast<uint8_t>(text[i + 1]), static_cast<uint8_t>(text[i + 2]));
                    i += 2;
                    break;
                default: break;  // the later levels' commands change nothing here
            }
        } else if (!PlainByte(cursor, text, i)) {
            break;
        }
    }
    return Finish(std::move(cursor.canvas), "Avatar");
}

}  // namespace formats
