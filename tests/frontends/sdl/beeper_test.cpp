// The speaker's square waves and how long each request sounds.
#include "frontends/sdl/beeper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace platform::sdl {
namespace {

// The sample count is rate * ms / 1000, and n whole periods have 2n - 1 flips: 440 Hz for a second
// gives 879. At 20000 Hz and 44100 samples a second a half period is about 1.1 samples, so a wave
// built from half periods rounded to whole samples would miss the 3999.
TEST(BeeperTest, SquareWaveHasTheFrequencyAndLength) {
    struct Case {
        int frequency, ms, rate;
        size_t samples, flips;
    };
    const Case cases[] = {
        {1000, 100, 44100, 4410, 199},  // 100 periods: two flips each, less the first
        {2000, 40, 48000, 1920, 159},
        {440, 1000, 8000, 8000, 879},
        {20, 100, 44100, 4410, 3},  // the lowest and highest pitches heard
        {20000, 100, 44100, 4410, 3999},
    };
    for (const auto& c : cases) {
        const auto wave = SquareWave(c.frequency, c.ms, c.rate, 1000);
        // Stops here on a wrong length, so that front() below is not called on an empty wave.
        ASSERT_EQ(wave.size(), c.samples) << c.frequency;
        size_t flips = 0;
        for (size_t i = 1; i < wave.size(); ++i) flips += wave[i] != wave[i - 1];
        EXPECT_EQ(flips, c.flips) << c.frequency;
        EXPECT_EQ(wave.front(), 1000);
    }
    // Pitches outside 20 to 20000 Hz give zeros of the full length, so the sound still takes its
    // time.
    for (const int frequency : {5, 19, 20001}) {
        const auto inaudible = SquareWave(frequency, 100, 44100, 1000);
        EXPECT_EQ(inaudible.size(), 4410u);
        EXPECT_EQ(std::count(inaudible.begin(), inaudible.end(), 0), 4410)
            << frequency << " Hz: silence, not a click train";
    }
}

TEST(BeeperTest, ASoundQueuedWhileAnotherPlaysFollowsIt) {
    // Set before the first sound opens the device, so the test needs no audio hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const SpeakerEvent beep{SpeakerEvent::kBeep, 0, 0};
    const uint64_t length = static_cast<uint64_t>(SoundDurationMs(beep));
    Beeper beeper;
    EXPECT_FALSE(beeper.NextTickMs()) << "no device before a sound";
    beeper.Play(beep, 1000);
    const auto first = beeper.NextTickMs();
    ASSERT_TRUE(first) << SDL_GetError();
    // Asked for halfway through the first beep. Its start is put off to the first one's end, so
    // the deadline moves by exactly one length, not by half of one.
    beeper.Play(beep, 1000 + length / 2);
    EXPECT_EQ(beeper.NextTickMs(), *first + length) << "the second beep starts as the first ends";
    beeper.Tick(1000);
    EXPECT_EQ(beeper.NextTickMs(), *first + length) << "the device stays open while it plays";
    // Long after both have played, a new one is timed from its own start.
    beeper.Play(beep, 100000);
    EXPECT_EQ(beeper.NextTickMs(), *first - 1000 + 100000);
}

// 40 / 18.2 is 2.1978 seconds, which would round to 2198; the expected value is 2197. A beep has a
// length of its own even with zero ticks.
TEST(BeeperTest, ToneLastsItsTimerTicks) {
    EXPECT_EQ(SoundDurationMs({SpeakerEvent::kTone, 2000, 40}), 2197);  // 40 / 18.2 s
    EXPECT_EQ(SoundDurationMs({SpeakerEvent::kTone, 2000, 0}), 0);
    EXPECT_GT(SoundDurationMs({SpeakerEvent::kBeep, 0, 0}), 0);
}

}  // namespace
}  // namespace platform::sdl
