#include "tests/harness/harness.h"

#include "support/hardware.h"

namespace testing_harness {

HeadlessRun::HeadlessRun(bool pointerDevice) : backend(pointerDevice), machine(backend) {
    support::AttachMachine(machine);
}

platform::ProgramEnd HeadlessRun::Run(const std::function<void()>& program) {
    try {
        program();
    } catch (const platform::ProgramEnd& end) { return end; }
    return platform::ProgramEnd{0, "returned"};
}

}  // namespace testing_harness
