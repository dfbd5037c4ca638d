// A machine powered up on the headless backend, for tests: script the input,
// run a piece of the program until it ends, read the screen back.
#pragma once

#include <functional>
#include <string>

#include "platform/headless.h"
#include "platform/machine.h"

namespace testing_harness {

class HeadlessRun {
public:
    explicit HeadlessRun(bool pointerDevice = true);

    platform::Script& script() { return backend.script(); }
    // Runs the program until it ends (by itself or when the script is used
    // up) and returns how it ended.
    platform::ProgramEnd Run(const std::function<void()>& program);

    std::string Screen() const { return platform::ScreenText(machine); }
    std::string Row(int row) const { return platform::ScreenRowText(machine, row); }
    std::string Attributes() const { return platform::AttributeDump(machine); }
    uint8_t Char(int row, int column) const { return platform::CellChar(machine, row, column); }
    uint8_t Attr(int row, int column) const { return platform::CellAttr(machine, row, column); }

    platform::HeadlessBackend backend;
    platform::Machine machine;
};

}  // namespace testing_harness
