// A flood of malformed input from the terminal (the bytes of broken escape
// sequences, shift-key events and pointer moves, far faster than anyone
// types) costs the designer a bounded queue and no backlog: the keys that
// find the BIOS buffer full are dropped with a beep, pointer moves merge, and
// the key typed after the flood is read as soon as the few steps that waited
// have gone in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/terminal/terminal_decoder.h"
#include "frontends/terminal/terminal_input.h"
#include "tests/designer/designer_fixture.h"

namespace testing_harness {
namespace {

using platform::InputPacer;
using platform::Machine;
using platform::terminal::InputDecoder;
using platform::terminal::InputEvent;
using platform::terminal::TerminalInput;

// One unit of the flood: Shift pressed as the kitty protocol reports it, a
// sequence broken by a control byte (an Escape, its bytes typed, Ctrl+A), a
// sequence too long to be a key, a pointer move, Shift let go.
std::string FloodUnit(int n) {
    return "\x1b[57441u\x1b[1;\x01\x1b[" + std::string(70, '9') + "A\x1b[<35;" +
           std::to_string(n % 80 + 1) + ";" + std::to_string(n % 25 + 1) + "M\x1b[57441;2:3u";
}

constexpr size_t kFloodBytes = 1 << 20;
constexpr size_t kReadSize = 4096;  // what the terminal front end reads at a time

size_t Waiting(const Machine& m) {
    return m.keyBuffer.size() + m.input.StagedSteps() + m.mouse.queue.size();
}

TEST_F(DesignerTest, AFloodOfMalformedInputIsBoundedAndTheNextKeyIsReadAtOnce) {
    size_t mostWaiting = 0;
    int idlePointAtFloodEnd = 0;
    bool caughtUp = false;
    StartInColor();
    script().Then([&] {
        std::string flood;
        for (int n = 0; flood.size() < kFloodBytes; ++n) flood += FloodUnit(n);
        InputDecoder decoder(12);
        TerminalInput terminal;
        std::vector<InputEvent> events;
        uint64_t now = 0;
        for (size_t at = 0; at < flood.size(); at += kReadSize) {
            events.clear();
            decoder.Feed(std::string_view(flood).substr(at, kReadSize), ++now, events);
            for (const InputEvent& e : events) {
                terminal.Give(e, run.machine.input, false);
                mostWaiting = std::max(mostWaiting, Waiting(run.machine));
            }
        }
        idlePointAtFloodEnd = run.backend.idlePoints();
    });
    // The script goes on only once the machine has given the program every
    // step that waited: by then the flood is behind the designer.
    script().Then([&] {
        caughtUp = true;
        EXPECT_EQ(Waiting(run.machine), 0u);
        EXPECT_LE(run.backend.idlePoints() - idlePointAtFloodEnd,
                  static_cast<int>(InputPacer::kMostStaged));
    });
    script().Type("Q").Then([&] {
        EXPECT_TRUE(run.machine.keyBuffer.empty()) << "the key after the flood was read";
        const auto& cursor = run.machine.cursor;
        EXPECT_EQ(run.Char(cursor.row, cursor.column - 1), 'Q');
    });
    RunDesigner();
    EXPECT_TRUE(caughtUp);
    EXPECT_LE(mostWaiting, Machine::kKeyBufferSize + InputPacer::kMostStaged + 1);
    // The full buffer beeped, once while its beep sounded.
    int beeps = 0;
    for (const auto& e : run.machine.speakerLog) beeps += e.kind == platform::SpeakerEvent::kBeep;
    EXPECT_EQ(beeps, 1);
}

}  // namespace
}  // namespace testing_harness
