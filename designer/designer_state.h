// The designer's program-wide state: the drawing settings, the design's row
// state and the one design record buffer, held in one struct for the run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <optional>
#include <string>

#include "designer/blocks.h"
#include "designer/box_lines.h"
#include "designer/char_sets.h"
#include "designer/design_file.h"
#include "designer/half_blocks.h"
#include "designer/fill.h"
#include "designer/undo.h"
#include "machine/dos.h"
#include "support/screen_rects.h"

namespace designer {

// What Erase Mode paints: a character that shows as a blank cell.
inline constexpr int16_t kEraseChar = 255;

// What a left-button drag on the design does: paint drawChar, draw a box in
// single or double lines, draw a shape, work one of the other brushes, select
// a block, fill a region or pick a cell's character and colours.
enum class DrawMode : uint8_t {
    kPaint,
    kSingleBox,
    kDoubleBox,
    kLine,
    kRectangle,
    kFilledRectangle,
    kEllipse,
    kFilledEllipse,
    kShade,
    kColourBrush,
    kHalfBlock,
    kSelectBlock,
    kFill,
    kPick,
};

// The drawing settings.
struct DrawState {
    int16_t drawChar = 219;    // what strokes paint: a favourite, or 255 (erase)
    int16_t foreColor = 7;     // 0..15
    int16_t backColor = 1;     // 0..7
    int16_t fontNumber = 0;    // 0 = the display's own character set, 1..10
    bool colorMode = false;    // the answer to the start-up question
    bool menuBarShown = true;  // row 1 shows the bar (else the design's row 1)
    int16_t titleForeColor = 0;
    int16_t titleBackColor = 3;
    DrawMode mode = DrawMode::kPaint;
    // The half Half-Block Mode draws in where the pointer's position is
    // known only to the cell (a terminal reporting cells): the half key
    // switches it.
    Half half = Half::kUpper;
    // Every stroke, shape and fill drawn mirrored across the screen's middle too.
    bool mirrorLeftRight = false, mirrorTopBottom = false;
    FillMatch fillMatch = FillMatch::kCharacterAndColors;  // what Fill Mode floods
    // The space bar types a blank, and only the right button swaps row 1.
    bool spaceTypesBlank = false;
};

// The lines drawn into each cell of the design, which its character cannot
// always tell (a lone arm shows as a whole line); good while the cell still
// shows the character drawn there.
struct DrawnLines {
    std::array<CellLines, 25 * 80> lines{};
    std::array<uint8_t, 25 * 80> character{};  // 0: none drawn
};

// Select Block Mode's selection, and the block the Edit menu holds: it stays
// across commands and designs, so a block copied from one design can be
// pasted into another.
struct BlockState {
    bool selected = false;
    CellRect selection;
    int16_t anchorRow = 1, anchorColumn = 1;  // the corner the selection grows from
    // The selection is shown inverted on screen: these cells, the part of
    // it that the bar does not cover (empty while it is not shown).
    std::optional<CellRect> shown;
    Block held;
    std::string clipboardSent;  // the text last put on the host's clipboard
};

// Where the designer is, for a request to end from outside: at rest in the
// main loop (the screen is the design, and a close can be asked about),
// drawing (the screen is the design being drawn), or inside a command or the
// colour question (dialogs, the shell).
enum class Activity : uint8_t { kResting, kDrawing, kBusy };

// The run of keys that makes the current undo step.
enum class UndoRun : uint8_t { kNone, kTyping, kLine };

struct DesignerState {
    DrawState draw;
    std::string currentFileName;  // what Save writes to; empty while untitled
    std::string displayedName = "UNTITLED";
    support::ScreenImage topRowImage;   // the design's row 1 while the bar covers it
    support::ScreenImage menuRowImage;  // the bar row while the design's row 1 is shown
    DesignRecord record;                // the one record buffer of loads and saves
    // The pointer cell of the main loop's current pass.
    int16_t pointerRow = 1, pointerColumn = 1;
    bool rightWasDown = false;  // the right button at the pass before
    std::array<uint8_t, 6> favorites{219, 176, 177, 178, 215, 216};  // the Char menu's six
    CharSets charSets = DefaultCharSets();  // F2 to F9
    // The settings file's text as last read or written, why it could not be
    // read at start, and whether writing it failed once this run.
    std::string settingsKept, settingsDamage;
    bool settingsUnwritable = false;
    DrawnLines drawnLines;
    BlockState blocks;
    UndoRun undoRun = UndoRun::kNone;
    Activity activity = Activity::kBusy;
    support::ScreenImage restingDesign;  // the design at the last pass at rest, while changed
    std::string crashRecord;             // its rescue record, kept ready for a fault
    std::string rescueFileWritten;       // the rescue file this run wrote (written again)
    std::string earlierRescueFailure;    // why a front end's earlier rescue found no file
    // The design's own file as it was when opened or last saved here, to
    // tell that another program (another designer) wrote it since.
    std::string stampedFile;
    std::optional<platform::FileStamp> fileStamp;
    UndoHistory history;
    uint32_t savedVersion = 0;    // the history's version of the design last saved
    int16_t savedFontNumber = 0;  // and the font number it was saved with
    // The bar's mark of a changed design: its cell, just after the title, and
    // whether it shows.
    int16_t changeMarkColumn = 0;
    bool changeMarkShown = false;
};

// The state of the running designer; StartDesigner sets it afresh.
DesignerState& State();

}  // namespace designer
