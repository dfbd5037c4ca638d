// The PC speaker through SDL audio: the beep and the tones as square waves.
// The device is opened for a sound and closed once it has played, so a
// silent program keeps no audio thread awake. No sound device is no error.
#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/machine.h"

namespace platform::sdl {

// Samples of a square wave at full swing `amplitude`, `frequency` Hz for
// `ms` milliseconds; silence for frequencies outside hearing.
std::vector<int16_t> SquareWave(int frequency, int ms, int sampleRate, int16_t amplitude);

class Beeper {
public:
    Beeper() = default;
    ~Beeper();
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    void Play(const SpeakerEvent& event, uint64_t nowMs);
    // Closes the device once everything queued has played.
    void Tick(uint64_t nowMs);
    // When Tick has something to do.
    std::optional<uint64_t> NextTickMs() const;

private:
    bool Open();
    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 0;
    bool unavailable_ = false;
    uint64_t playsUntilMs_ = 0;
};

}  // namespace platform::sdl
