/*
 * Turns character and attribute pairs into UTF-8 rows, writing a colour sequence only where the
 * colours change within a row.
 */
#include "tools/render/terminal_text.h"

#include "base/codepage437.h"
#include "machine/machine.h"

namespace render {

namespace {

void AppendColour(std::string& out, const char* lead, int colour) {
    // Splits 0xRRGGBB into decimal parts: 0xAA5500 becomes 170;85;0.
    const uint32_t rgb = platform::kEgaPalette[static_cast<size_t>(colour)];
    out += lead;
    out += std::to_string(rgb >> 16 & 0xFF) + ';' + std::to_string(rgb >> 8 & 0xFF) + ';' +
           std::to_string(rgb & 0xFF);
}

}  // namespace

std::string ScreenAsTerminalText(std::span<const uint8_t> cells, int columns) {
    std::string out;
    const size_t rowBytes = static_cast<size_t>(columns) * 2;
    // An incomplete last row is left out.
    for (size_t row = 0; row + rowBytes <= cells.size(); row += rowBytes) {
        // Matches no attribute, so each row sets its colours afresh after the reset that ended the
        // one before.
        int shown = -1;
        for (size_t i = row; i < row + rowBytes; i += 2) {
            const int colours = cells[i + 1] & 0x7F;  // blink shown steady
            if (colours != shown) {
                out += "\x1b[";
                AppendColour(out, "38;2;", colours & 0x0F);
                AppendColour(out, ";48;2;", colours >> 4);
                out += 'm';
                shown = colours;
            }
            cp437::AppendUtf8(out, cells[i] == 0 ? U' ' : cp437::kToUnicode[cells[i]]);
        }
        out += "\x1b[0m\n";
    }
    return out;
}

}  // namespace render
