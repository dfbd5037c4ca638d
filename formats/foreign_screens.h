// The readers of other programs' screen files: ANSI art, raw screen dumps
// (BIN), XBin, BASIC BSAVE images of the text screen, the files of other art
// editors (ArtWorx ADF, iCE Draw IDF, TundraDraw TND), the colour codes of
// bulletin boards (PCBoard, Avatar) and plain text. Each takes the whole file
// and gives the picture it shows, of any size, with its top left screen, or
// a refusal that says why.
#pragma once

#include <string_view>

#include "formats/text_screen.h"

namespace formats {

// The largest file the readers take: far more than any screen's art.
inline constexpr size_t kLargestForeignFile = 16u << 20;

// Recognises the format by the file's content first (the XBin, BSAVE, IDF
// and TND headers, a SAUCE record's data and file type) and the name's
// extension second (.ANS, .BIN, .XB, .BSV, .ADF, .IDF, .TND, .PCB, .AVT,
// .TXT), then by ANSI sequences, PCBoard or Avatar codes in the content.
ScreenReading ReadForeignScreen(std::string_view file, std::string_view fileName);

// ANSI art, wrapping at its SAUCE record's width (80 without one).
ScreenReading ReadAnsi(std::string_view file);
// Cells as they lie in memory: as wide as the SAUCE record says, else 80
// columns for exactly one screen and 160 (their usual width) for any other.
ScreenReading ReadBin(std::string_view file);
ScreenReading ReadXBin(std::string_view file);
ScreenReading ReadBsave(std::string_view file);
// Code page 437 or UTF-8 text (TextLines), as wide as its longest line.
ScreenReading ReadText(std::string_view file);

// The art editors' files: ArtWorx (a palette of 64 colours and a font, then
// the cells, 80 a row), iCE Draw (its area, cells with runs, then its font
// and palette) and TundraDraw (characters with 24-bit colours and moves).
ScreenReading ReadArtworx(std::string_view file);
ScreenReading ReadIceDraw(std::string_view file);
ScreenReading ReadTundraDraw(std::string_view file);
bool IsIceDraw(std::string_view file);
bool IsTundraDraw(std::string_view file);

// Bulletin-board text: PCBoard's @X colour codes, @CLS@ and @POS:n@, and
// Avatar's ^V commands, ^Y runs and ^L.
ScreenReading ReadPcBoard(std::string_view file);
ScreenReading ReadAvatar(std::string_view file);
bool HasPcBoardCodes(std::string_view file);
bool HasAvatarCodes(std::string_view file);

}  // namespace formats
