// The user's shell inside the emulated screen: a child process on a pty of
// 25 by 80, its output parsed by libvterm and written into the machine's
// video memory (Unicode as code page 437, colours as the 16 text colours),
// and keys sent to it as a terminal sends them.
#pragma once

#include <SDL_events.h>
#include <SDL_keyboard.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "machine/machine.h"

struct VTerm;
struct VTermScreen;

namespace platform::sdl {

// Text colour (0-15) of a terminal palette index (ANSI order, then the
// 6x6x6 cube and the grey ramp of 256-colour terminals).
uint8_t TextColourOfIndex(int index);
// The text colour nearest to an RGB colour.
uint8_t NearestTextColour(uint8_t red, uint8_t green, uint8_t blue);

class VtermShell {
public:
    // `wakeEvent` is the SDL event type pushed when output arrives or the
    // shell has ended, so the window's event wait sees both.
    explicit VtermShell(Uint32 wakeEvent);
    ~VtermShell();
    VtermShell(const VtermShell&) = delete;
    VtermShell& operator=(const VtermShell&) = delete;

    // Starts the shell (SHELL, else /bin/sh) on a screen that starts as the
    // machine's screen, its cursor where the machine's is.
    bool Start(Machine& machine, std::string& error);
    // A key press; false when it gives the terminal nothing.
    bool Key(SDL_Scancode scancode, SDL_Keycode symbol, uint8_t shiftState);
    // Typed text (not sent while Ctrl or Alt make the key a chord).
    void Text(std::string_view utf8);
    // Feeds the output that arrived to the terminal and shows its screen in
    // video memory; true when anything arrived. Rings the bell through
    // `bell` when the output asks for it.
    bool TakeOutput(Machine& machine, bool& bell);
    bool Ended() const { return ended_; }
    // Waits for the shell to end (hanging it up if it still runs) and
    // returns its exit code.
    int Finish();

private:
    void ReadOutput();
    void ShowScreen(Machine& machine);
    void Write(const char* bytes, size_t length);
    static void OnOutput(const char* bytes, size_t length, void* self);

    Uint32 wakeEvent_;
    VTerm* vterm_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int master_ = -1;
    int pid_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::thread reader_;
    std::mutex mutex_;
    std::string pending_;  // output read, not yet fed (guarded by mutex_)
    std::atomic<bool> ended_{false};
    bool cursorVisible_ = true;
    bool bell_ = false;
    int exitCode_ = -1;
};

}  // namespace platform::sdl
