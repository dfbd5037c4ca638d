// The input pacer: a shift change stands until the program has seen it,
// keys and pointer reports go in behind it in order, a held key repeats at
// the program's rate, and what waits is bounded (a full BIOS buffer drops a
// key with one beep).
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "machine/backend.h"
#include "machine/input_pacer.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace {

using namespace platform;

// A backend with nothing of its own to give, on a clock the test moves.
class QuietBackend : public Backend {
public:
    void PumpEvents(Machine&) override {}
    void Present(const Machine&) override {}
    void WaitForEvent(Machine&, std::optional<uint64_t>) override {}
    uint64_t NowMs() override { return now; }
    int RunShell(Machine&) override { return 0; }
    uint64_t now = 1000;
};

constexpr uint16_t kA = 0x1E61, kB = 0x3062, kAltF = 0x2100;

int Beeps(const Machine& m) { return static_cast<int>(m.speakerLog.size()); }

// What the machine holds after each idle point, for the first few.
struct Seen {
    uint8_t shift;
    std::deque<uint16_t> keys;
};

struct PacingCase {
    const char* name;
    std::function<void(InputPacer&)> give;
    std::vector<Seen> seen;  // at once, then after each idle point
};

void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }

const PacingCase kPacing[] = {
    {"a_chord_goes_in_one_step_an_idle_point",
     [](InputPacer& in) {
         in.ShiftDown(kAlt);
         in.Key(kAltF);
         in.ShiftUp(kAlt);
     },
     {{kAlt, {}}, {kAlt, {kAltF}}, {0, {kAltF}}}},
    {"a_shift_change_waits_for_the_keys_before_it",
     [](InputPacer& in) {
         in.Key(kA);
         in.ShiftDown(kLeftShift);
         in.Key(kB);
     },
     {{0, {kA}}, {kLeftShift, {kA}}, {kLeftShift, {kA, kB}}}},
    {"a_bare_alt_tap_stands_for_an_idle_point",
     [](InputPacer& in) {
         in.ShiftDown(kAlt);
         in.ShiftUp(kAlt);
     },
     {{kAlt, {}}, {0, {}}}},
    {"keys_alone_go_in_at_once",
     [](InputPacer& in) {
         in.Key(kA);
         in.Key(kB);
     },
     {{0, {kA, kB}}}},
    {"a_change_to_what_is_held_already_waits_for_nothing",
     [](InputPacer& in) {
         in.ShiftUp(kAlt);
         in.Key(kA);
     },
     {{0, {kA}}}},
    {"the_insert_key_flips_its_lock_and_stands",
     [](InputPacer& in) {
         in.Key(0x5200, true);
         in.ShiftDown(kCtrl);
     },
     {{kInsertLock, {0x5200}}, {kInsertLock | kCtrl, {0x5200}}}},
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, GivesTheMachineOneStepAnIdlePoint) {
    const PacingCase& c = GetParam();
    QuietBackend backend;
    Machine m(backend);
    c.give(m.input);
    for (size_t i = 0; i < c.seen.size(); ++i) {
        if (i > 0) m.input.IdlePoint();
        EXPECT_EQ(m.shiftState, c.seen[i].shift) << "after idle point " << i;
        EXPECT_EQ(m.keyBuffer, c.seen[i].keys) << "after idle point " << i;
    }
    EXPECT_FALSE(m.input.Staged());
    EXPECT_EQ(m.input.ShiftState(), m.shiftState);
}

INSTANTIATE_TEST_SUITE_P(Steps, Pacing, ::testing::ValuesIn(kPacing),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputPacer, TheShiftStateAheadCountsWhatWaits) {
    QuietBackend backend;
    Machine m(backend);
    m.input.ShiftDown(kAlt);
    m.input.Key(kAltF);
    m.input.ShiftUp(kAlt);
    m.input.ShiftDown(kCtrl);
    EXPECT_EQ(m.shiftState, kAlt);
    EXPECT_EQ(m.input.ShiftState(), kCtrl);
    // A whole state from a front end that reads its keys so: the Insert
    // lock, outside the mask, stays as it is.
    m.input.SetShift(kLeftShift | kInsertLock, static_cast<uint8_t>(~kInsertLock));
    EXPECT_EQ(m.input.ShiftState(), kLeftShift);
}

TEST(InputPacer, PointerMovesThatWaitAreMergedIntoTheLatest) {
    QuietBackend backend;
    Machine m(backend);
    m.input.ShiftDown(kAlt);
    for (int column = 1; column <= 80; ++column) m.input.Mouse(5, column, 0);
    EXPECT_EQ(m.input.StagedSteps(), 1u);
    m.input.Mouse(5, 80, kLeftButton);  // a press is a step of its own
    m.input.Mouse(6, 80, kLeftButton);
    EXPECT_EQ(m.input.StagedSteps(), 2u);
    m.input.IdlePoint();
    EXPECT_EQ(m.PointerRow(), 6);
    EXPECT_EQ(m.PointerColumn(), 80);
}

TEST(InputPacer, AFullBufferDropsKeysWithOneBeepWhileItSounds) {
    QuietBackend backend;
    Machine m(backend);
    for (int i = 0; i < 40; ++i) m.input.Key(kA);
    EXPECT_EQ(m.keyBuffer.size(), Machine::kKeyBufferSize);
    EXPECT_EQ(Beeps(m), 1);
    backend.now += kBeepMs - 1;
    m.input.Key(kA);
    EXPECT_EQ(Beeps(m), 1) << "the first beep still sounds";
    backend.now += 1;
    m.input.Key(kA);
    EXPECT_EQ(Beeps(m), 2);
    m.ReadKey();
    m.input.Key(kB);
    EXPECT_EQ(m.keyBuffer.back(), kB) << "a key read makes room for one";
}

TEST(InputPacer, WhatWaitsIsBoundedAndLettingGoStillGoesIn) {
    QuietBackend backend;
    Machine m(backend);
    m.input.ShiftDown(kAlt);
    m.input.Mouse(3, 3, kLeftButton);
    for (int i = 0; i < 1000; ++i) {
        m.input.ShiftDown(kCtrl);
        m.input.Key(kA);
        m.input.ShiftUp(kCtrl);
    }
    EXPECT_LE(m.input.StagedSteps(), InputPacer::kMostStaged);
    EXPECT_EQ(Beeps(m), 1);
    // The pointer's button and Alt are let go even now, and nothing is left
    // held once the steps have gone in.
    m.input.Mouse(3, 3, 0);
    m.input.ShiftUp(kAlt);
    EXPECT_LE(m.input.StagedSteps(), InputPacer::kMostStaged);
    for (int i = 0; i < 100 && m.input.Staged(); ++i) {
        m.input.IdlePoint();
        while (m.ReadKey()) {
        }
    }
    EXPECT_FALSE(m.input.Staged());
    EXPECT_EQ(m.shiftState, 0);
    EXPECT_EQ(m.mouse.queue.back().buttons, 0);
}

TEST(InputPacer, AChordThatDoesNotFitIsDroppedWholeAndNeverBecomesATap) {
    QuietBackend backend;
    Machine m(backend);
    m.input.ShiftDown(kCtrl);
    while (m.input.StagedSteps() < InputPacer::kStagedLimit - 1) m.input.Key(kA);
    m.input.Chord(kAlt, kAltF);
    m.input.Tap(kAlt);
    EXPECT_EQ(m.input.StagedSteps(), InputPacer::kStagedLimit - 1);
    EXPECT_EQ(Beeps(m), 1);
    bool altSeen = false;
    for (int i = 0; i < 100 && m.input.Staged(); ++i) {
        m.input.IdlePoint();
        altSeen = altSeen || (m.shiftState & kAlt);
    }
    EXPECT_FALSE(altSeen);
}

TEST(InputPacer, AHeldKeyRepeatsAtTheProgramsRateAndAFullBufferDropsTheRepeats) {
    QuietBackend backend;
    Machine m(backend);
    m.typematicDelay = 1;  // 500 ms
    m.typematicRate = 0;   // 30 a second: 33 ms
    m.input.Key(kA);
    m.input.HoldKey(kA, backend.now);
    EXPECT_EQ(m.input.NextRepeatMs(), std::optional<uint64_t>(1500));
    m.input.Repeat(1499);
    EXPECT_EQ(m.keyBuffer.size(), 1u);
    m.input.Repeat(1500);
    m.input.Repeat(1532);
    EXPECT_EQ(m.keyBuffer.size(), 2u);
    m.input.Repeat(1533);
    EXPECT_EQ(m.keyBuffer.size(), 3u);
    for (uint64_t t = 1533; t < 3000; t += 33) m.input.Repeat(t);
    EXPECT_EQ(m.keyBuffer.size(), Machine::kKeyBufferSize);
    EXPECT_GE(Beeps(m), 1);
    m.input.LetGoKey();
    EXPECT_FALSE(m.input.NextRepeatMs());
    m.keyBuffer.clear();
    m.input.Repeat(5000);
    EXPECT_TRUE(m.keyBuffer.empty());
}

TEST(InputPacer, AHeldKeyWhoseWordComesWithItsTextRepeatsThatWord) {
    QuietBackend backend;
    Machine m(backend);
    m.input.HoldKey(0, backend.now);
    EXPECT_FALSE(m.input.KeyHeld());
    m.input.HeldKeyTypes(kB);
    m.input.HeldKeyTypes(kA);  // only the first text is the key's
    m.input.Repeat(backend.now + TypematicDelayMs(m.typematicDelay));
    EXPECT_EQ(m.keyBuffer, (std::deque<uint16_t>{kB}));
}

TEST(InputPacer, TheMachinesIdlePointGivesWhatWaitsBeforeWaitingForTheHost) {
    QuietBackend backend;
    Machine m(backend);
    m.input.ShiftDown(kAlt);
    m.input.Key(kAltF);
    for (int i = 0; i < 2 * Machine::kIdlePolls; ++i) m.ReadShiftState();
    EXPECT_EQ(m.keyBuffer, (std::deque<uint16_t>{kAltF}));
}

}  // namespace
