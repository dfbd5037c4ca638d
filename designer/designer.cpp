// A small program over the support modules, standing in until the designer
// is built: it echoes typed characters and ends on Escape.
#include "designer/designer.h"

#include "platform/codepage437.h"
#include "platform/machine.h"
#include "support/general.h"
#include "support/mouse.h"
#include "support/screen.h"

namespace designer {

void StartDesigner() {
    using namespace support;
    SelectTextMode();
    ResetMouse();
    ShowMouse();
    SetColor(15, 1);
    ClearScreen();
    DrawFrame(8, 20, 14, 60, 14, 1, "╔═╗║ ║╚═╝"_cp, -1);
    Locate(10, 24);
    PrintText("Vitrano 2.0: the machine is running.");
    Locate(12, 24);
    PrintText("Type to echo; Escape ends.");
    Locate(16, 1);
    for (;;) {
        const std::string key = ReadKey();
        if (key == "\x1b") throw platform::ProgramEnd{0, "Escape"};
        if (key.size() == 1) PrintText(key);
        int16_t row = 0, column = 0, left = 0, right = 0;
        PollMouse(row, column, left, right);
        if (left && row > 1) {
            HideMouse();
            Locate(row, column);
            PrintText("\xDB");
            ShowMouse();
        }
    }
}

}  // namespace designer
