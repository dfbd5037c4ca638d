/*
 * Runs a piece of the program against a headless machine and turns its ending into a value. Script
 * checks that were never reached become test failures, looked for after each run and once more on
 * destruction.
 */
#include "tests/harness/harness.h"

#include <gtest/gtest.h>

#include "support/hardware.h"

namespace testing_harness {
namespace {

// Each failure is reported at the line that wrote the step, and is non-fatal, so one call reports
// them all.
void FailUnreachedChecks(platform::Script& script, const std::string& ending) {
    for (const std::source_location& where : script.TakeUnreachedChecks())
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "this Then step was never reached (" << ending << ")";
}

}  // namespace

HeadlessRun::HeadlessRun(bool pointerDevice) : backend(pointerDevice), machine(backend) {
    support::AttachMachine(machine);
    machine.dos.homeDirectory.clear();  // a test's files stay in its own directories
    machine.dos.configDirectory.clear();  // and no user's settings are read or written
}

// The members still exist while this body runs, so the script can be asked.
HeadlessRun::~HeadlessRun() { FailUnreachedChecks(script(), "the test ended before it"); }

platform::ProgramEnd HeadlessRun::Run(const std::function<void()>& program) {
    // Stands when the program returns normally; a thrown ProgramEnd replaces it.
    platform::ProgramEnd end{0, "returned"};
    try {
        program();
    } catch (const platform::ProgramEnd& ended) { end = ended; }
    FailUnreachedChecks(script(), "the run ended first: " + end.reason);
    return end;
}

std::string HeadlessRun::Cells(int row, int column, int count) const {
    std::string bytes;
    for (int c = column; c < column + count; ++c) bytes += static_cast<char>(Char(row, c));
    return bytes;
}

}  // namespace testing_harness
