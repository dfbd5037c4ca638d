// A machine powered up on the headless backend, for tests: script the input,
// run a piece of the program until it ends, read the screen back.
#pragma once

#include <functional>
#include <string>

#include "testing/headless.h"
#include "machine/machine.h"

namespace testing_harness {

class HeadlessRun {
public:
    explicit HeadlessRun(bool pointerDevice = true);
    // A script driven without Run() is held to its checks here.
    ~HeadlessRun();

    platform::Script& script() { return backend.script(); }
    // Runs the program until it ends (by itself or when the script is used
    // up) and returns how it ended. A Then step the run never reached (the
    // program ended early, a dialog never opened) fails the test, naming
    // where it was written.
    platform::ProgramEnd Run(const std::function<void()>& program);

    std::string Screen() const { return platform::ScreenText(machine); }
    std::string Row(int row) const { return platform::ScreenRowText(machine, row); }
    std::string Attributes() const { return platform::AttributeDump(machine); }
    uint8_t Char(int row, int column) const { return platform::CellChar(machine, row, column); }
    uint8_t Attr(int row, int column) const { return platform::CellAttr(machine, row, column); }
    // The code page 437 bytes of `count` cells of a row from `column` on.
    std::string Cells(int row, int column, int count) const;

    platform::HeadlessBackend backend;
    platform::Machine machine;
};

}  // namespace testing_harness
