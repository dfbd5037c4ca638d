// The speaker's square waves and how long each request sounds.
#include "frontends/sdl/beeper.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

TEST(BeeperTest, SquareWaveHasTheFrequencyAndLength) {
    struct Case {
        int frequency, ms, rate;
        size_t samples, flips;
    };
    const Case cases[] = {
        {1000, 100, 44100, 4410, 199},  // 100 periods: two flips each, less the first
        {2000, 40, 48000, 1920, 159},
        {440, 1000, 8000, 8000, 879},
    };
    for (const auto& c : cases) {
        const auto wave = SquareWave(c.frequency, c.ms, c.rate, 1000);
        ASSERT_EQ(wave.size(), c.samples) << c.frequency;
        size_t flips = 0;
        for (size_t i = 1; i < wave.size(); ++i) flips += wave[i] != wave[i - 1];
        EXPECT_EQ(flips, c.flips) << c.frequency;
        EXPECT_EQ(wave.front(), 1000);
    }
    const auto inaudible = SquareWave(5, 100, 44100, 1000);
    EXPECT_EQ(inaudible.size(), 4410u);
    EXPECT_EQ(std::count(inaudible.begin(), inaudible.end(), 0), 4410)
        << "silence, not a click train";
}

TEST(BeeperTest, ToneLastsItsTimerTicks) {
    EXPECT_EQ(SoundDurationMs({SpeakerEvent::kTone, 2000, 40}), 2197);  // 40 / 18.2 s
    EXPECT_EQ(SoundDurationMs({SpeakerEvent::kTone, 2000, 0}), 0);
    EXPECT_GT(SoundDurationMs({SpeakerEvent::kBeep, 0, 0}), 0);
}

}  // namespace
}  // namespace platform::sdl
