// The design file: one fixed 4061-byte record holding a signature, the name,
// the whole screen and the font number; saving it from the screen and
// loading it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/dos_names.h"
#include "formats/design_record.h"
#include "support/screen_rects.h"

namespace designer {

using formats::DesignRecord;
using formats::kDesignExtension;
using formats::kDesignRecordSize;
using formats::kDesignSignature;
using formats::kRecordNameSize;
using formats::kScreenImageSize;
using formats::kSignatureSize;

// A name in capitals, as the title field and the viewer's note show it.
using platform::UpperCase;
// SKETCH and SKETCH.TXT become SKETCH.VTD; A.B.C becomes A.VTD; a path
// before the file name stays as it is.
std::string AddDesignExtension(std::string_view name);
// The same with another extension (".BAS" and the like).
using platform::WithExtension;
// The title field's text: "(" + the name in capitals + ")", the name (its
// control codes shown as \xNN) cut to its last 12 characters so that the
// field never passes column 75.
std::string TitleText(std::string_view name);
// The title field on row 1: columns 62..75, the change mark just after it.
inline constexpr int16_t kTitleColumn = 62, kTitleWidth = 14;
// Writes the title over the title field in the title colours, clearing the
// change mark (the main loop puts it back on a changed design).
void WriteTitle(std::string_view name);
// The design shown under another name: the bar's title, on screen or in
// the bar's image while the design's row 1 is shown.
void RetitleDesign(std::string_view name);

// Reads record 1 of a design file into the record buffer. Returns the number
// of bytes the file held (at most a record). Throws platform::DosError.
size_t ReadDesignFile(std::string_view name);
// The stored screen of the record buffer as a whole-screen image. The image
// header is not trusted: the cells always stand for rows 1..25, columns 1..80,
// and cells a short file does not hold are blanks in the drawing colours.
support::ScreenImage StoredScreen(size_t bytesHeld);
// Whether a font field names a font to load: 1..10 (0 needs none, and other
// numbers come only from a damaged file).
bool FontToLoad(int16_t font);

// Whether a file of that name exists; one that cannot be opened counts as
// missing, and writing it will say why.
bool FileExists(std::string_view name);

// Saves the screen under the name given the design extension; on success
// that name is the one Save writes to. A file service error is shown in an
// alert and leaves the name, the screen and the file as they were.
bool SaveDesign(std::string_view name);
// Loads a design onto the screen; false when the file was refused or could
// not be read (the user has been told).
bool LoadDesign(std::string_view name);
// Puts a whole screen in place of the design as Open does, with the menu bar
// on row 1: one undo step, the screen's row 1 kept under the bar, the name
// shown in the title field. Called with the pointer hidden.
void ReplaceDesign(const support::ScreenImage& screen, std::string_view displayedName);

}  // namespace designer
