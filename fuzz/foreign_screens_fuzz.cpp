// The readers of foreign screens on any bytes, under each file name the
// format may be chosen by: a screen read is a whole 80 x 25 screen of a
// picture within the limits, a refusal carries no screen and says why, a
// font held is 256 glyphs of 14.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/foreign_screens.h"
#include "formats/picture.h"
#include "formats/text_screen.h"
#include "fuzz/fuzz_check.h"

namespace {

void Check(const formats::ScreenReading& r) {
    if (r.ok()) {
        FUZZ_CHECK(r.screen.size() == formats::kScreenBytes);
        FUZZ_CHECK(!r.format.empty());
        const formats::Picture& p = r.picture;
        FUZZ_CHECK(p.width >= 1 && p.width <= formats::kWidestPicture && p.height >= 0);
        FUZZ_CHECK(p.cells.size() == static_cast<size_t>(p.width) * p.height * 2);
        FUZZ_CHECK(p.cells.size() / 2 <= formats::kLargestPictureCells);
        FUZZ_CHECK(formats::PictureWindow(p, p.height / 2, p.width / 2).size() ==
                   formats::kScreenBytes);
    } else {
        FUZZ_CHECK(r.screen.empty());
    }
    FUZZ_CHECK(r.glyphs.empty() || r.glyphs.size() == 256 * 14);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the name; the rest is the file.
    constexpr std::string_view kNames[] = {"ART.ANS", "DUMP.BIN", "PIC.XB",   "SCREEN.BSV",
                                           "ART.ADF", "ART.IDF",  "ART.TND",  "NEWS.PCB",
                                           "MENU.AVT", "READ.TXT", "FILE"};
    const std::string_view name = kNames[data[0] % std::size(kNames)];
    const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);
    Check(formats::ReadForeignScreen(file, name));
    using Reader = formats::ScreenReading (*)(std::string_view);
    constexpr Reader kReaders[] = {
        formats::ReadAnsi,     formats::ReadBin,        formats::ReadXBin,   formats::ReadBsave,
        formats::ReadArtworx,  formats::ReadIceDraw,    formats::ReadTundraDraw,
        formats::ReadPcBoard,  formats::ReadAvatar,     formats::ReadText,
    };
    Check(kReaders[data[0] % std::size(kReaders)](file));
    return 0;
}
