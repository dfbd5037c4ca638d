// The Share menu's commands: Join Drawing... (an address and a name to
// show), Leave Drawing, and Who Is Drawing...
#pragma once

namespace designer {

// Called with the pointer hidden, as commands run.
void JoinDrawingCommand();
void LeaveDrawingCommand();
void WhoIsDrawingCommand();

}  // namespace designer
