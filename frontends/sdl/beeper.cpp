#include "frontends/sdl/beeper.h"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {
namespace {

constexpr int16_t kAmplitude = 6000;
// A little after the last sample, so the device's own buffer has played too.
constexpr uint64_t kCloseSlackMs = 200;

}  // namespace

std::vector<int16_t> SquareWave(int frequency, int ms, int sampleRate, int16_t amplitude) {
    const size_t count =
        static_cast<size_t>(std::max(0, ms)) * static_cast<size_t>(sampleRate) / 1000;
    std::vector<int16_t> samples(count, 0);
    if (frequency < 20 || frequency > 20000 || sampleRate <= 0) return samples;
    for (size_t i = 0; i < count; ++i) {
        // Which half of its period sample i falls in, in whole numbers so the
        // wave does not drift.
        const bool high =
            (i * static_cast<size_t>(frequency) * 2 / static_cast<size_t>(sampleRate)) % 2 == 0;
        samples[i] = high ? amplitude : static_cast<int16_t>(-amplitude);
    }
    return samples;
}

Beeper::~Beeper() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool Beeper::Open() {
    if (device_) return true;
    if (unavailable_) return false;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        unavailable_ = true;
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        unavailable_ = true;
        return false;
    }
    sampleRate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Beeper::Play(const SpeakerEvent& e, uint64_t nowMs) {
    if (!Open()) return;  // no sound device: the program goes on silently
    const int ms = SoundDurationMs(e);
    const auto samples = SquareWave(e.kind == SpeakerEvent::kBeep ? kBeepFrequency : e.frequency,
                                    ms, sampleRate_, kAmplitude);
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t)));
    playsUntilMs_ = std::max(playsUntilMs_, nowMs) + static_cast<uint64_t>(ms);
}

void Beeper::Tick(uint64_t nowMs) {
    if (!device_ || nowMs < playsUntilMs_ + kCloseSlackMs) return;
    if (const Uint32 queued = SDL_GetQueuedAudioSize(device_)) {
        // The device plays slower than the clock said: wait for the rest.
        playsUntilMs_ =
            nowMs + queued / sizeof(int16_t) * 1000 / static_cast<Uint32>(sampleRate_) + 1;
        return;
    }
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

std::optional<uint64_t> Beeper::NextTickMs() const {
    if (!device_) return std::nullopt;
    return playsUntilMs_ + kCloseSlackMs;
}

}  // namespace platform::sdl
