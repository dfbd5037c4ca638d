// The drawing messages' decoders on any bytes: what they take encodes to
// messages they take again as the same, no larger than the largest; what
// they refuse they say why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/drawing_messages.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const formats::DecodedDrawingMessage decoded = formats::DecodeDrawingMessage(bytes);
    FUZZ_CHECK(decoded.message.has_value() == decoded.error.empty());
    if (decoded.message) {
        FUZZ_CHECK(size <= formats::kLargestDrawingMessage);
        const std::string again = formats::EncodeDrawingMessage(*decoded.message);
        FUZZ_CHECK(again.size() <= formats::kLargestDrawingMessage);
        const formats::DecodedDrawingMessage back = formats::DecodeDrawingMessage(again);
        FUZZ_CHECK(back.error.empty());
        FUZZ_CHECK(*back.message == *decoded.message);
    }
    // What a host sends: one message or a batch of them.
    const formats::DecodedDrawingMessages several = formats::DecodeHostMessages(bytes);
    FUZZ_CHECK(several.messages.empty() == !several.error.empty());
    if (several.messages.size() < 2) return 0;
    FUZZ_CHECK(size <= formats::kLargestDrawingMessage);
    std::string batch;
    for (const formats::DrawingMessage& m : several.messages)
        FUZZ_CHECK(formats::AddToBatch(batch, formats::EncodeDrawingMessage(m)));
    const formats::DecodedDrawingMessages back = formats::DecodeHostMessages(batch);
    FUZZ_CHECK(back.error.empty());
    FUZZ_CHECK(back.messages == several.messages);
    return 0;
}
