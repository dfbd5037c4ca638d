// What a backend does for the machine: show frames, deliver input, wait for
// input with a deadline, make sound, run the shell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace platform {

class Backend {
public:
    virtual ~Backend() = default;

    // Moves input that has arrived into the machine, through its input pacer
    // (Machine::input). Called on every poll, so it must not block.
    virtual void PumpEvents(Machine& machine) = 0;
    // Shows video memory, cursor, glyphs and pointer.
    virtual void Present(const Machine& machine) = 0;
    // Blocks until input arrives or the clock reaches deadlineMs; without a
    // deadline, until input arrives. May throw ProgramEnd.
    virtual void WaitForEvent(Machine& machine, std::optional<uint64_t> deadlineMs) = 0;
    // Milliseconds on a monotonic clock.
    virtual uint64_t NowMs() = 0;
    // Shortest time between two presented frames.
    virtual uint64_t FrameIntervalMs() const { return 16; }
    // The next time the picture changes by itself (blink, cursor phase).
    virtual std::optional<uint64_t> NextPhaseMs(const Machine&) { return std::nullopt; }
    // Whether a pointer device is there (decides the mouse driver).
    virtual bool HasPointerDevice() const { return true; }
    virtual void Sound(const SpeakerEvent&) {}
    // Runs the user's shell; the screen is the backend's meanwhile. Returns
    // the shell's exit code, or -1 when it could not be started.
    virtual int RunShell(Machine& machine) = 0;
    // Why there is no shell to run, or empty when there is one.
    virtual std::string_view ShellMissing() const { return {}; }
    // The program changed a file (a save, a delete): a backend whose disk
    // is kept elsewhere writes it back.
    virtual void DiskChanged() {}
    // Whether the program holds work that is not saved, so that closing
    // the display can ask first.
    virtual void UnsavedWork(bool) {}
    // The host's clipboard, as UTF-8 text: text put there for other
    // programs, and the text it holds now (none where it holds no text or
    // cannot be read from here).
    virtual void SetClipboardText(std::string_view) {}
    virtual std::optional<std::string> ClipboardText() { return std::nullopt; }
    // A rescue record kept from an earlier run that had no time to write a
    // file (a page left), or empty. It stays kept until EarlierRescueKept
    // says that a file holds it.
    virtual std::string EarlierRescue() { return {}; }
    virtual void EarlierRescueKept() {}
};

}  // namespace platform
