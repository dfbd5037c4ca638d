// Text files into screen cells.
#include "formats/text_import.h"

#include <algorithm>

#include "formats/text_screen.h"
#include "base/codepage437.h"

namespace formats {

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        const size_t start = i;
        const char32_t cp = cp437::DecodeUtf8(s, i);
        // A decoded U+FFFD marks a bad sequence, unless the text itself spells that character with
        // its own three bytes, which is valid.
        if (cp == U'\uFFFD' && !(i - start == 3 && s.substr(start, 3) == "\xEF\xBF\xBD"))
            return false;
        const size_t len = i - start;
        // The least value that needs this many bytes: two bytes that decode to 0x41 are refused,
        // since one byte would have done.
        const char32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> TextLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (!text.empty() && text.back() == 0x1A) text.remove_suffix(1);
    // Decided once for the whole text: a single bad sequence makes every byte count as a code page
    // 437 character.
    const bool utf8 = IsValidUtf8(text);
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // a line has begun that no line end has closed
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        if (utf8) {
            cp = cp437::DecodeUtf8(text, i);
        } else {
            cp = static_cast<uint8_t>(text[i++]);
        }
        if (cp == U'\r' && i < text.size() && text[i] == '\n') continue;  // CR LF: the LF ends it
        if (cp == U'\n') {
            // A moved-from string has no defined content, so the clear below is what makes the
            // next line start empty.
            lines.push_back(std::move(line));
            line.clear();
            open = false;
            continue;
        }
        // "a" and a line feed give one line, not a second empty one, because only a character sets
        // this.
        open = true;
        if (cp == U'\t') {
            // The line holds one byte per cell, so its size is the column: 3 cells get 5 blanks, 8
            // get 8 more.
            line.append(8 - line.size() % 8, ' ');
        } else if (!utf8) {
            line += static_cast<char>(cp);
        } else {
            const auto c = cp437::FromUnicode(cp);
            line += c ? static_cast<char>(*c) : '?';
        }
    }
    if (open) lines.push_back(std::move(line));
    return lines;
}

TextPlacement PlaceText(std::string_view screen, std::string_view text, int row, int column,
                        uint8_t attribute) {
    TextPlacement out{std::string(screen), 0};
    const std::vector<std::string> lines = TextLines(text);
    // Also true when there are no lines at all; a line of blanks counts as text.
    out.noText = std::all_of(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.empty(); });
    for (size_t k = 0; k < lines.size(); ++k) {
        const int r = row + static_cast<int>(k);
        if (r >= kRows) {
            // Counts empty lines too: 5 lines from row 23 of 25 stop at k = 2 and leave 3 out.
            out.linesLeftOut = static_cast<int>(lines.size() - k);
            break;
        }
        const std::string& line = lines[k];
        for (size_t i = 0; i < line.size() && column + static_cast<int>(i) < kColumns; ++i) {
            // Two bytes a cell, character then attribute: row 1, column 2 is at (80 + 2) * 2 =
            // 164.
            const size_t at = (static_cast<size_t>(r) * kColumns + column + i) * 2;
            out.screen[at] = line[i];
            out.screen[at + 1] = static_cast<char>(attribute);
        }
    }
    return out;
}

}  // namespace formats
