// The exports: a screen of 4000 bytes made into a program or a file that
// shows it elsewhere. Each is a plain function of the screen and the few
// facts it names (the design's name, its font number, a date), so the same
// bytes come out for the same design every time.
#pragma once

#include <string>
#include <string_view>

namespace formats {

// A line-numbered BASIC program (ASCII, CRLF line ends, every line under 255
// characters) that pokes the screen into the colour text segment and waits
// for a key.
std::string ExportBasic(std::string_view screen, std::string_view designName, int font);

// C source (C99 and C++ alike) holding the screen as `NAME_screen[4000]`,
// its width, height and font as named constants, and a routine that copies
// it to the text screen. NAME comes from the file name (CIdentifier).
std::string ExportC(std::string_view screen, std::string_view fileName, int font);
// A file name made a C identifier: the name without directory and extension,
// its letters and digits kept with one underscore for each run of anything
// else between them, "screen_" before a leading digit, cut to 24 characters;
// "screen" when nothing is left.
std::string CIdentifier(std::string_view fileName);

// A batch file that draws the screen with ANSI sequences through ECHO,
// written so that the command interpreter can do nothing else with it.
std::string ExportBatch(std::string_view screen);
// What the batch file's ECHO lines print, in order: the ANSI stream the
// console's driver receives.
std::string BatchAnsiPart(std::string_view batchFile);
// The character a batch file draws for a design's character: the same one,
// or a look-alike where the batch language or the console would give the
// character itself a meaning.
unsigned char BatchCharacter(unsigned char c);

// Code page 437 ANSI art with a SAUCE record: the title from the design's
// name, 80 columns, iCE colours flagged when an attribute has bit 7 set.
// `date` is the CCYYMMDD the record carries. Safe for the DOS console and
// bulletin boards: it clears the screen, every line ends CR LF and shows at
// most 80 characters, no line reaches the last column (placed cell by cell
// first, bottom up), so no wrap is relied on and only a terminal that must
// scroll at the last cell does so before it draws, and colours are set by
// 16-colour SGR codes only.
std::string ExportAnsi(std::string_view screen, std::string_view title, std::string_view date);
// The character ANSI art carries for a design's character: the same one, or
// a look-alike for the few codes that art viewers take as controls.
unsigned char AnsiCharacter(unsigned char c);

// The raw screen, 160 bytes a row, with a SAUCE record that gives its width
// (other programs take BIN files without one as 160 columns wide).
std::string ExportBin(std::string_view screen, std::string_view title, std::string_view date);

// An 80 x 25 XBin with the font (256 glyphs of 14 lines) and the EGA
// palette, its image compressed when that is smaller, iCE colours flagged
// as the ANSI export flags them.
std::string ExportXBin(std::string_view screen, std::string_view glyphs);

// Cells of `columns`-wide rows as UTF-8 text, one line each, ended by a line
// feed, through the code page 437 table (code 0 as a blank, the control
// codes as their glyphs: no cell sends a control byte). Nothing moves the
// cursor, so the text scrolls like any other. Colours: none (blanks at a
// line's end left out), the 16 ANSI colours (bright foregrounds 90-97,
// blink as SGR 5) or the EGA colours as 24-bit colour, blink shown steady.
enum class TextColours { kNone, kSixteen, kTrueColour };
std::string ExportText(std::string_view cells, int columns, TextColours colours);

}  // namespace formats
