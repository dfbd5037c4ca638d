// The steps of Shade Mode, up and down, from every shade and from a cell
// that shows none.
#include "designer/shading.h"

#include <gtest/gtest.h>

#include <string>

#include "base/codepage437.h"

namespace {

struct StepCase {
    const char* before;
    bool down;
    const char* after;
};

TEST(Shading, EachPassStepsOneShadeAndStopsAtTheEnds) {
    const StepCase cases[] = {
        {" ", false, "░"}, {"░", false, "▒"}, {"▒", false, "▓"}, {"▓", false, "█"},
        {"█", false, "█"}, {"█", true, "▓"},  {"▓", true, "▒"},  {"▒", true, "░"},
        {"░", true, " "},  {" ", true, " "},  {"A", false, "░"}, {"A", true, " "},
        {"╬", false, "░"},
    };
    for (const StepCase& c : cases) {
        const std::string before = cp437::FromUtf8(c.before);
        const auto after = designer::ShadeStep(static_cast<uint8_t>(before.at(0)), c.down);
        EXPECT_EQ(cp437::ToUtf8(std::string(1, static_cast<char>(after))), c.after)
            << c.before << (c.down ? " down" : " up");
    }
}

}  // namespace
