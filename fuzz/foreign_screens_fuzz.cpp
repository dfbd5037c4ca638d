// The readers of foreign screens on any bytes, under each file name the
// format may be chosen by: a screen read is a whole 80 x 25 screen, a
// refusal carries no screen and says why, a font held is 256 glyphs of 14.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/foreign_screens.h"
#include "formats/text_screen.h"
#include "fuzz/fuzz_check.h"

namespace {

void Check(const formats::ScreenReading& r) {
    if (r.ok()) {
        FUZZ_CHECK(r.screen.size() == formats::kScreenBytes);
        FUZZ_CHECK(!r.format.empty());
    } else {
        FUZZ_CHECK(r.screen.empty());
    }
    FUZZ_CHECK(r.glyphs.empty() || r.glyphs.size() == 256 * 14);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the name; the rest is the file.
    constexpr std::string_view kNames[] = {"ART.ANS", "DUMP.BIN", "PIC.XB", "SCREEN.BSV", "FILE"};
    const std::string_view name = kNames[data[0] % std::size(kNames)];
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    Check(formats::ReadForeignScreen(file, name));
    switch (data[0] % 4) {
        case 0: Check(formats::ReadAnsi(file)); break;
        case 1: Check(formats::ReadBin(file)); break;
        case 2: Check(formats::ReadXBin(file)); break;
        default: Check(formats::ReadBsave(file)); break;
    }
    return 0;
}
