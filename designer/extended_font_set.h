// The Extended Font Set command: a screen font loaded from a font file of
// the user's choice, beyond the ten of the font file.
#pragma once

namespace designer {

// Asks for a font file in the style of the Open dialog ("*.FNT" to start
// with) and loads its font into the character generator: a file of several
// 4096-byte fonts offers them by number in a list box; a raw file of 14-line
// glyphs, a single 4096-byte font or a PSF font of 8x14 glyphs loads at
// once. Anything else is refused in an alert saying what it is, and changes
// nothing. The design's font number stays as it is: a design records only
// the fonts of the font file.
void ExtendedFontSetCommand();

}  // namespace designer
