// The headless backend: shows nothing, takes its input from a script of steps
// delivered one at a time at the machine's idle points, so a run is the same
// every time and never waits on a clock. Tests read the screen back as text
// and attribute dumps.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "machine/backend.h"

namespace platform {

// Keys without a character of their own.
enum class Key {
    kEnter,
    kEscape,
    kTab,
    kShiftTab,
    kBackspace,
    kSpace,
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kPageUp,
    kPageDown,
    kInsert,
    kDelete,
    kCtrlEnd,
    kF1,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
};

// The reason a run ends when its script has nothing more to give.
inline constexpr std::string_view kScriptExhausted = "script exhausted";

class Script {
public:
    struct Step {
        enum Kind { kKeyWord, kShiftOn, kShiftOff, kMouse, kCall } kind;
        uint16_t value = 0;       // key word, shift bits, or buttons
        int row = 0, column = 0;  // pointer cell for kMouse
        std::function<void()> call;
        bool togglesInsert = false;
        std::source_location where{};  // where a kCall step was written
        int half = -1;  // the half of the pointer cell, where the display tells it
    };

    // Text typed as a user types it (UTF-8, mapped to code page 437).
    Script& Type(std::string_view utf8);
    Script& Press(Key key);
    // Ctrl+letter.
    Script& Ctrl(char letter);
    // Alt held, a letter or digit typed, Alt released.
    Script& Alt(char letterOrDigit);
    // Alt pressed and released on its own.
    Script& AltTap();
    Script& AltDown();
    Script& AltUp();
    Script& ShiftDown(uint8_t bits);
    Script& ShiftUp(uint8_t bits);
    // A raw key word (scan code x 256 + character).
    Script& KeyWord(uint16_t word);
    Script& MoveTo(int row, int column);
    // A move to a half-block pixel (rows 1..50, two to a cell), as a display
    // that knows the pointer's pixel reports it. Moves by cell after it
    // report cells only again.
    Script& MoveToPixel(int pixelRow, int column);
    Script& ButtonDown(MouseButton button);
    Script& ButtonUp(MouseButton button);
    // Press and release at a cell.
    Script& Click(int row, int column, MouseButton button = kLeftButton);
    // Press at one cell, move through the cells given, release at the last.
    Script& Drag(int row, int column, const std::vector<std::pair<int, int>>& through,
                 MouseButton button = kLeftButton);
    // Runs a function at an idle point: to look at the screen mid-run.
    Script& Then(std::function<void()> call,
                 std::source_location where = std::source_location::current());
    // Takes out the Then steps still waiting, so a run that ended before
    // them can say which checks it never made.
    std::vector<std::source_location> TakeUnreachedChecks();

    bool empty() const { return steps_.empty(); }
    size_t size() const { return steps_.size(); }
    Step Next();

private:
    Script& Add(Step step);
    Script& AddMouse();
    std::deque<Step> steps_;
    int row_ = 1, column_ = 1;
    uint16_t buttons_ = 0;
    int half_ = -1;
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(bool pointerDevice = true) : pointerDevice_(pointerDevice) {}

    Script& script() { return script_; }

    void PumpEvents(Machine&) override {}
    void Present(const Machine&) override { ++frames_; }
    void WaitForEvent(Machine& machine, std::optional<uint64_t> deadlineMs) override;
    uint64_t NowMs() override { return clockMs_; }
    uint64_t FrameIntervalMs() const override { return 0; }
    bool HasPointerDevice() const override { return pointerDevice_; }
    int RunShell(Machine& machine) override;
    std::string_view ShellMissing() const override { return shellMissing; }

    // The host's clipboard: what it holds (a test puts text there as another
    // program would), and every text the program put there, oldest first.
    void SetClipboardText(std::string_view utf8) override {
        clipboard = std::string(utf8);
        clipboardWrites.emplace_back(utf8);
    }
    std::optional<std::string> ClipboardText() override { return clipboard; }
    std::optional<std::string> clipboard;
    std::vector<std::string> clipboardWrites;

    // What the shell does when started (default: nothing, exit code 0).
    std::function<int(Machine&)> shell;
    // Why there is no shell, for a run on a machine without one.
    std::string shellMissing;
    // A rescue record kept from an earlier run, as a page keeps one; cleared
    // once the program says a file holds it.
    std::string earlierRescue;
    std::string EarlierRescue() override { return earlierRescue; }
    void EarlierRescueKept() override { earlierRescue.clear(); }
    int shellRuns() const { return shellRuns_; }
    int frames() const { return frames_; }
    int idlePoints() const { return idlePoints_; }

private:
    Script script_;
    bool pointerDevice_;
    uint64_t clockMs_ = 0;
    int shellRuns_ = 0;
    int frames_ = 0;
    int idlePoints_ = 0;
};

// The screen as text: 25 lines of 80 characters, code page 437 shown in
// Unicode (code 0 as a blank), each line ended by a newline.
std::string ScreenText(const Machine& machine);
// One row of it, without the newline.
std::string ScreenRowText(const Machine& machine, int row);
// The attributes: 25 lines of 80 two-digit hex bytes.
std::string AttributeDump(const Machine& machine);
uint8_t CellChar(const Machine& machine, int row, int column);
uint8_t CellAttr(const Machine& machine, int row, int column);

}  // namespace platform
