// The text import on any text, from any cell: the screen stays a screen,
// nothing above the first row or left of the first column changes, and every
// cell written takes the import's attribute.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/text_import.h"
#include "formats/text_screen.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int row = data[0] % formats::kRows, column = data[1] % formats::kColumns;
    const uint8_t attribute = data[2];
    const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
    std::string before = formats::BlankScreen(0x1E);
    before[0] = 'x';
    const formats::TextPlacement placed = formats::PlaceText(before, text, row, column, attribute);
    FUZZ_CHECK(placed.screen.size() == formats::kScreenBytes);
    FUZZ_CHECK(placed.linesLeftOut >= 0);
    for (int r = 0; r < formats::kRows; ++r) {
        for (int c = 0; c < formats::kColumns; ++c) {
            const size_t at = static_cast<size_t>(r * formats::kColumns + c) * 2;
            const bool changed = placed.screen.compare(at, 2, before, at, 2) != 0;
            if (r < row || c < column) FUZZ_CHECK(!changed);
            if (changed) FUZZ_CHECK(static_cast<uint8_t>(placed.screen[at + 1]) == attribute);
        }
    }
    const auto lines = formats::TextLines(text);
    FUZZ_CHECK(placed.linesLeftOut <= static_cast<int>(lines.size()));
    return 0;
}
