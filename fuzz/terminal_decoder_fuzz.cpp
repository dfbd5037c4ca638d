// The terminal input decoder on any bytes, in chunks at rising times: every
// event is one the backend knows, a mouse report names a cell and buttons
// the program has, and once the timeout has passed nothing is held.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "frontends/terminal/terminal_decoder.h"

using platform::terminal::InputDecoder;
using platform::terminal::InputEvent;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint64_t kTimeout = 12;
    InputDecoder decoder(kTimeout);
    std::vector<InputEvent> events;
    uint64_t now = 0;
    // Each chunk: a length byte (its low bits) and a time step (its high bits).
    for (size_t at = 0; at < size;) {
        const size_t length = std::min<size_t>(1 + data[at] % 32, size - at - 1);
        now += data[at] >> 5;
        const std::string_view chunk(reinterpret_cast<const char*>(data) + at + 1, length);
        decoder.Feed(chunk, now, events);
        at += 1 + length;
        if (const auto deadline = decoder.Deadline()) FUZZ_CHECK(*deadline <= now + kTimeout);
    }
    decoder.Expire(now + kTimeout, events);
    FUZZ_CHECK(!decoder.Deadline());
    for (const InputEvent& e : events) {
        FUZZ_CHECK(e.kind >= InputEvent::kKey && e.kind <= InputEvent::kMouse);
        if (e.kind == InputEvent::kMouse) {
            FUZZ_CHECK(e.row >= 0 && e.column >= 0);
            FUZZ_CHECK((e.word & ~3u) == 0);
        }
        if (e.kind == InputEvent::kShiftDown || e.kind == InputEvent::kShiftUp)
            FUZZ_CHECK(e.word != 0);
    }
    return 0;
}
