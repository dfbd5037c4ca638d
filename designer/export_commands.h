// The exports of the File menu: "Save As .BAS", "Save As .C" and
// "Save As .BAT" ask for a file name, make the design into a program or a
// batch file and write it.
#pragma once

namespace designer {

void SaveAsBasicCommand();
void SaveAsCCommand();
void SaveAsBatchCommand();

}  // namespace designer
