// Whether a window can be offered: a desktop display named by a variable
// that is set and not empty.
#include "frontends/backends.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The variable as the case wants it (nullptr: unset), put back afterwards.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* kept = std::getenv(name)) kept_ = kept;
        Set(value);
    }
    ~Variable() { Set(kept_ ? kept_->c_str() : nullptr); }

private:
    void Set(const char* value) {
        if (value)
            ::setenv(name_, value, 1);
        else
            ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> kept_;
};

TEST(DisplayAvailable, ADisplayNamedByXOrWayland) {
    struct Case {
        const char* display;
        const char* wayland;
        bool available;
    } cases[] = {
        {":0", nullptr, true},     {nullptr, "wayland-0", true}, {":1", "wayland-1", true},
        {nullptr, nullptr, false}, {"", nullptr, false},         {nullptr, "", false},
        {"", "", false},           {"", "wayland-0", true},
    };
    for (const Case& c : cases) {
        Variable x("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(platform::DisplayAvailable(), c.available)
            << "DISPLAY=" << (c.display ? c.display : "(unset)")
            << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)");
    }
}

}  // namespace
