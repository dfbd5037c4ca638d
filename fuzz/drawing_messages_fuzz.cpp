// The drawing messages' decoder on any bytes: what it takes encodes to a
// message it takes again as the same, no larger than the largest; what it
// refuses it says why.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/drawing_messages.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const formats::DecodedDrawingMessage decoded = formats::DecodeDrawingMessage(bytes);
    FUZZ_CHECK(decoded.message.has_value() == decoded.error.empty());
    if (!decoded.message) return 0;
    FUZZ_CHECK(size <= formats::kLargestDrawingMessage);
    const std::string again = formats::EncodeDrawingMessage(*decoded.message);
    FUZZ_CHECK(again.size() <= formats::kLargestDrawingMessage);
    const formats::DecodedDrawingMessage back = formats::DecodeDrawingMessage(again);
    FUZZ_CHECK(back.error.empty());
    FUZZ_CHECK(*back.message == *decoded.message);
    return 0;
}
