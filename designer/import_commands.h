// The imports of the File menu: "Import Text" writes a text file's lines into
// the design from the text cursor; "Convert Pembrin File" replaces the design
// with a screen of another program's (ANSI art, BIN, XBin, BSAVE), as Open
// replaces it with a design file.
#pragma once

namespace designer {

void ImportTextCommand();
void ConvertForeignFileCommand();
// "Import Picture...": a photograph or drawing (PNG, JPEG, GIF, BMP) made
// into the design in blocks, shades and lines, with the dithering the user
// chooses, shown before it is taken; it replaces the design as Convert does.
void ImportPictureCommand();

}  // namespace designer
