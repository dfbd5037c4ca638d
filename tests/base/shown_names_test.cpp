// File names as messages show them: what could steer a terminal or break a
// box's lines is escaped, letters are left alone.
#include <gtest/gtest.h>

#include "base/shown_names.h"

namespace {

using platform::ShownName;
using platform::ShownOn;

// Runs each name through ShownName twice, for the program's screen, which is the default, and for
// a terminal. The screen form escapes "|" and leaves high bytes alone, as they may be code page
// 437 letters. The terminal form keeps "|" but escapes bytes that are no valid UTF-8, and both
// bytes of an encoded C1 control: C2 80 to C2 9F are escaped, C2 A0 is not.
TEST(ShownNames, ControlBytesAreEscapedWhereverTheNameIsShown) {
    struct Case {
        const char* what;
        // A std::string because one row holds a NUL: built with its length of 3 it keeps "a", NUL
        // and "b", where a plain C string would end after the "a".
        std::string name;
        const char* onScreen;
        const char* onTerminal;
    } cases[] = {
        {"plain", "PIC.VTD", "PIC.VTD", "PIC.VTD"},
        {"a newline", "a\nb.vtd", "a\\x0Ab.vtd", "a\\x0Ab.vtd"},
        {"an escape sequence", "\x1b[2J\x1b]0;x\x07.png", "\\x1B[2J\\x1B]0;x\\x07.png",
         "\\x1B[2J\\x1B]0;x\\x07.png"},
        {"a carriage return and DEL", "ok\r\x7f", "ok\\x0D\\x7F", "ok\\x0D\\x7F"},
        {"a box's line break", "a|b", "a\\x7Cb", "a|b"},
        {"a code page 437 letter (on screen) is no UTF-8", "CAF\x90.VTD", "CAF\x90.VTD",
         "CAF\\x90.VTD"},
        {"a UTF-8 letter", "caf\xc3\xa9.png", "caf\xc3\xa9.png", "caf\xc3\xa9.png"},
        {"the C1 control CSI in UTF-8", "x\xc2\x9b" "2J", "x\xc2\x9b" "2J", "x\\xC2\\x9B2J"},
        {"the C1 controls' ends in UTF-8", "\xc2\x80\xc2\x9f\xc2\xa0", "\xc2\x80\xc2\x9f\xc2\xa0",
         "\\xC2\\x80\\xC2\\x9F\xc2\xa0"},
        {"a lone CSI byte", "x\x9b" "2J", "x\x9b" "2J", "x\\x9B2J"},
        {"a NUL", std::string("a\0b", 3), "a\\x00b", "a\\x00b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownName(c.name), c.onScreen) << c.what;
        EXPECT_EQ(ShownName(c.name, ShownOn::kTerminal), c.onTerminal) << c.what;
    }
}

}  // namespace
