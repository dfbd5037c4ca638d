// The machine's services and its poll: frames presented only on change,
// waiting only at idle points, the BIOS keyboard and video functions.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "machine/backend.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace {

using namespace platform;

// A backend that records what the machine asks of it, on a clock the test
// moves.
class RecordingBackend : public Backend {
public:
    void PumpEvents(Machine&) override { ++pumps; }
    void Present(const Machine&) override { ++frames; }
    void WaitForEvent(Machine& m, std::optional<uint64_t> deadline) override {
        waits.push_back(deadline);
        if (onWait) onWait(m);
    }
    uint64_t NowMs() override { return now; }
    uint64_t FrameIntervalMs() const override { return 16; }
    int RunShell(Machine&) override { return 7; }

    int pumps = 0, frames = 0;
    uint64_t now = 1000;
    std::vector<std::optional<uint64_t>> waits;
    std::function<void(Machine&)> onWait;
};

// Polls until the next idle point, where a program that found nothing new
// has settled.
void Settle(Machine& m) {
    for (int i = 0; i < Machine::kIdlePolls; ++i) m.Poll();
}

TEST(MachinePoll, PresentsOnlyWhenSomethingChanged) {
    RecordingBackend backend;
    Machine m(backend);
    m.Poll();
    EXPECT_EQ(backend.frames, 1);  // the first frame, at once
    Settle(m);
    EXPECT_EQ(backend.frames, 1);
    m.videoMemory[100] = 'x';
    backend.now += 20;
    Settle(m);
    EXPECT_EQ(backend.frames, 2);
    m.cursor.column = 5;
    backend.now += 20;
    Settle(m);
    EXPECT_EQ(backend.frames, 3);
    Settle(m);
    EXPECT_EQ(backend.frames, 3);
}

TEST(MachinePoll, RateLimitsFramesAndWaitsForTheDueOne) {
    RecordingBackend backend;
    Machine m(backend);
    m.Poll();  // first frame at 1000
    m.videoMemory[0] = 'y';
    backend.now = 1005;  // before the next frame is due
    Settle(m);
    EXPECT_EQ(backend.frames, 1);
    ASSERT_EQ(backend.waits.size(), 1u);
    EXPECT_EQ(backend.waits[0], std::optional<uint64_t>(1016));
    backend.now = 1016;
    Settle(m);
    EXPECT_EQ(backend.frames, 2);
}

TEST(MachinePoll, AllThatAnswersOneKeyGoesOutInOneFrame) {
    RecordingBackend backend;
    Machine m(backend);
    m.Poll();
    backend.now += 100;
    m.PushKey(0x011B);
    ASSERT_EQ(m.ReadKey(), 0x011B);
    m.videoMemory[0] = 'r';  // the screen put back
    for (int i = 0; i < 5; ++i) m.Poll();
    m.cursor.column = 9;  // then the cursor moved
    for (int i = 0; i < 5; ++i) m.Poll();
    EXPECT_EQ(backend.frames, 1) << "nothing before the program settles";
    Settle(m);
    EXPECT_EQ(backend.frames, 2);
    Settle(m);
    EXPECT_EQ(backend.frames, 2);
}

TEST(MachinePoll, AFrameWaitsForTheRestOfAChordStillStaged) {
    RecordingBackend backend;
    Machine m(backend);
    m.Poll();
    backend.now += 100;
    // Alt goes in; the key and Alt's release follow at idle points.
    m.input.ShiftDown(kAlt);
    m.input.Key(0x2100);
    m.input.ShiftUp(kAlt);
    m.videoMemory[0] = 'F';
    int idlePoints = 0;
    while (m.input.Staged() && idlePoints < 10) {
        Settle(m);
        ++idlePoints;
        if (m.input.Staged()) {
            EXPECT_EQ(backend.frames, 1) << "idle point " << idlePoints;
        }
    }
    EXPECT_EQ(idlePoints, 2);  // the key, then Alt's release
    Settle(m);
    EXPECT_EQ(backend.frames, 2);
}

TEST(MachinePoll, AProgramBusyForLongerThanAFrameStillShowsFrames) {
    RecordingBackend backend;
    Machine m(backend);
    m.Poll();
    // Input on every poll: the program never settles.
    auto busyPoll = [&] {
        m.PushKey(0x1E61);
        m.ReadKey();
    };
    m.videoMemory[0] = 'a';
    backend.now += 10;
    busyPoll();
    EXPECT_EQ(backend.frames, 1);
    backend.now += 16;  // the change has waited a whole frame
    busyPoll();
    EXPECT_EQ(backend.frames, 2);
}

TEST(MachinePoll, WaitsWithoutDeadlineOnlyAfterIdlePollsAndInputResetsTheCount) {
    RecordingBackend backend;
    Machine m(backend);
    for (int i = 0; i < Machine::kIdlePolls - 1; ++i) EXPECT_EQ(m.ReadKey(), 0);
    EXPECT_TRUE(backend.waits.empty());
    m.PushKey(0x1E61);
    EXPECT_EQ(m.ReadKey(), 0x1E61);  // something new: the count starts again
    for (int i = 0; i < Machine::kIdlePolls - 1; ++i) m.ReadKey();
    EXPECT_TRUE(backend.waits.empty());
    m.ReadKey();
    ASSERT_EQ(backend.waits.size(), 1u);
    EXPECT_FALSE(backend.waits[0].has_value());
}

// A held button sends nothing while the pointer stays, but a program may act
// on every pass while it is held: the idle wait wakes at the repeat rate.
TEST(MachinePoll, AHeldButtonWakesTheIdleWaitAtTheRepeatRate) {
    RecordingBackend backend;
    Machine m(backend);
    m.typematicRate = 0;  // 30 a second
    const auto waitAfter = [&](uint16_t buttons) {
        m.ReportMouse(5, 5, buttons);
        backend.waits.clear();
        for (int i = 0; i < 3 * Machine::kIdlePolls; ++i) m.ReadKey();
        return backend.waits;
    };
    const auto held = waitAfter(kLeftButton);
    ASSERT_FALSE(held.empty());
    for (const auto& w : held) EXPECT_EQ(w, backend.now + TypematicPeriodMs(0));
    const auto letGo = waitAfter(0);
    ASSERT_FALSE(letGo.empty());
    EXPECT_FALSE(letGo.back().has_value());
}

TEST(MachinePoll, ShiftChangesCountAsInput) {
    RecordingBackend backend;
    Machine m(backend);
    for (int i = 0; i < Machine::kIdlePolls - 1; ++i) m.ReadShiftState();
    m.SetShiftState(kAlt);
    EXPECT_EQ(m.ReadShiftState(), kAlt);
    for (int i = 0; i < Machine::kIdlePolls - 2; ++i) m.ReadShiftState();
    EXPECT_TRUE(backend.waits.empty());
}

// A transport that hands the channel, at its next pump, what the test gives.
class HandingTransport : public ChannelTransport {
public:
    void Open(const std::string&) override {}
    void Send(std::string) override {}
    void Close() override {}
    void Pump(MessageChannel& channel) override {
        if (next) next(channel);
        next = nullptr;
    }
    void Wait(int) override {}
    std::function<void(MessageChannel&)> next;
};

// What the network brings while the program waits, a message or the
// connection's end, is news like a key: the program gets its polls to see it
// before the machine sleeps.
TEST(MachinePoll, WhatTheChannelBringsCountsAsInput) {
    const struct {
        const char* what;
        std::function<void(MessageChannel&)> arrives;
        ChannelState after;
    } cases[] = {
        {"a message", [](MessageChannel& c) { c.Deliver("x"); }, ChannelState::kConnecting},
        {"the connection lost", [](MessageChannel& c) { c.SetState(ChannelState::kLost, "gone"); },
         ChannelState::kLost},
    };
    for (const auto& c : cases) {
        RecordingBackend backend;
        Machine m(backend);
        auto transport = std::make_unique<HandingTransport>();
        HandingTransport& handing = *transport;
        m.channel.SetTransport(std::move(transport));
        m.channel.Open("ws://127.0.0.1:1/T");
        for (int i = 0; i < Machine::kIdlePolls - 1; ++i) m.ReadKey();
        handing.next = c.arrives;
        m.ReadKey();
        EXPECT_EQ(m.channel.state(), c.after) << c.what;
        for (int i = 0; i < Machine::kIdlePolls - 2; ++i) m.ReadKey();
        EXPECT_TRUE(backend.waits.empty()) << c.what;
    }
}

TEST(MachineKeyboard, TypematicStoreAndShiftState) {
    RecordingBackend backend;
    Machine m(backend);
    Registers r;
    r.ax = 0x0305;
    r.bx = 0x0207;
    m.Interrupt(0x16, r);
    EXPECT_EQ(m.typematicDelay, 2);
    EXPECT_EQ(m.typematicRate, 7);

    for (int i = 0; i < 16; ++i) {
        Registers s;
        s.ax = 0x0500;
        s.cx = 0x1E61;
        m.Interrupt(0x16, s);
        EXPECT_EQ(s.ax & 0xFF, i < 15 ? 0 : 1) << i;  // the buffer holds 15
    }
    EXPECT_EQ(m.keyBuffer.size(), 15u);

    m.SetShiftState(kCtrl | kInsertLock);
    Registers q;
    q.ax = 0x0200;
    m.Interrupt(0x16, q);
    EXPECT_EQ(q.ax & 0xFF, kCtrl | kInsertLock);
}

TEST(MachineVideo, ScrollDownAndModeSet) {
    RecordingBackend backend;
    Machine m(backend);
    for (int row = 0; row < 25; ++row)
        m.videoMemory[static_cast<size_t>(row * 160)] = static_cast<uint8_t>('A' + row);
    Registers r;
    r.ax = 0x0702;  // down by two
    r.bx = 0x3000;
    r.cx = 0x0100;  // row 2 (0-based 1), column 1
    r.dx = 0x0500;
    m.Interrupt(0x10, r);
    EXPECT_EQ(m.videoMemory[1 * 160], ' ');
    EXPECT_EQ(m.videoMemory[1 * 160 + 1], 0x30);
    EXPECT_EQ(m.videoMemory[3 * 160], 'B');
    EXPECT_EQ(m.videoMemory[5 * 160], 'D');
    EXPECT_EQ(m.videoMemory[6 * 160], 'G');  // below the rectangle

    Registers mode;
    mode.ax = 0x0007;
    m.Interrupt(0x10, mode);
    EXPECT_EQ(m.videoMode, 7);
    EXPECT_NE(m.FarPointer(kMonoTextSegment, 0, 4000), nullptr);
    EXPECT_EQ(m.FarPointer(kColourTextSegment, 0, 4000), nullptr);
    EXPECT_EQ(m.FarPointer(kMonoTextSegment, 1, 4000), nullptr);  // past the end
}

TEST(MachineShell, RunsThroughTheBackendAndRedrawsWhole) {
    RecordingBackend backend;
    Machine m(backend);
    m.Poll();
    const int frames = backend.frames;
    EXPECT_EQ(m.RunShell(), 7);
    backend.now += 100;
    m.Poll();
    EXPECT_EQ(backend.frames, frames + 1);  // the screen was the shell's
}

}  // namespace
