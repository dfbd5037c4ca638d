// Start-up, the colour question and the main loop.
#include <optional>
#include <string>
#include <string_view>

#include "designer/app_menus.h"
#include "designer/block_mode.h"
#include "designer/box_modes.h"
#include "designer/brushes.h"
#include "designer/canvas.h"
#include "designer/char_sets.h"
#include "designer/changes.h"
#include "designer/design_file.h"
#include "designer/designer.h"
#include "designer/designer_state.h"
#include "designer/emergency_save.h"
#include "designer/key_reference.h"
#include "designer/fill.h"
#include "designer/pick.h"
#include "designer/settings.h"
#include "designer/shapes.h"
#include "designer/sharing.h"
#include "designer/undo.h"
#include "menu/menu.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "support/screen_rects.h"
#include "window/window.h"

namespace designer {

namespace {

constexpr std::string_view kStartUpText =
    "|"
    "                         Vitrano 2.0||"
    "       Text Mode Screen Designer For The EGA or Higher|||"
    "   Choose Help on the menu bar to learn what Vitrano can do.";

constexpr int16_t kIndicatorColumn = 78;

// The bar's row image takes the indicator too: a command that puts the bar
// back from it (a save) shows the mode in force, not the one of the last
// swap.
void WriteDrawCharIndicator() {
    UseDrawingColors();
    WriteBarCell(kIndicatorColumn, static_cast<char>(IndicatorChar()), support::CurrentAttribute());
}

void HandleMenuChoice() {
    const int16_t row = State().pointerRow, column = State().pointerColumn;
    support::Locate(row, column, 0);
    support::HideMouse();
    State().undoRun = UndoRun::kNone;
    State().activity = Activity::kBusy;
    DoMenuCommand();
    KeepSettings();
    WriteDrawCharIndicator();
    support::Locate(row, column, 1);
    support::ShowMouse();
}

// Exit from the keyboard, as the menu's entry runs it; when the user cancels,
// typing goes on where it was.
// Exit runs, as every command, with the bar on row 1 (a save takes the
// design's row 1 from its image); cancelled, row 1 goes back as it was.
void ExitFromKeyboard() {
    const platform::Cursor cursor = support::Hardware().cursor;
    support::HideMouse();
    State().activity = Activity::kBusy;
    const bool designRowShown = !State().draw.menuBarShown;
    if (designRowShown) SwapTopRow();
    ExitCommand();
    // A save that failed put the bar back from its image, indicator and all.
    WriteDrawCharIndicator();
    if (designRowShown) SwapTopRow();
    support::Locate(static_cast<int16_t>(cursor.row), static_cast<int16_t>(cursor.column),
                    cursor.visible ? 1 : 0, cursor.startLine, cursor.endLine);
    support::ShowMouse();
}

// Each typed run of characters and each run of lines drawn from the keyboard
// is one undo step: the step is recorded when a run begins, and anything
// else the user does ends the run.
void BeginRun(UndoRun run) {
    if (State().undoRun != run) RecordUndoStep();
    State().undoRun = run;
}

// Half-Block Mode draws in the other half of each cell where the display
// tells the pointer's cell only.
void SwitchHalf() {
    Half& half = State().draw.half;
    half = half == Half::kUpper ? Half::kLower : Half::kUpper;
    const platform::Cursor cursor = support::Hardware().cursor;
    support::HideMouse();
    // The indicator stands on the bar, wherever row 1 shows it.
    const bool designRowShown = !State().draw.menuBarShown;
    if (designRowShown) SwapTopRow();
    WriteDrawCharIndicator();
    if (designRowShown) SwapTopRow();
    support::Locate(static_cast<int16_t>(cursor.row), static_cast<int16_t>(cursor.column),
                    cursor.visible ? 1 : 0);
    support::ShowMouse();
}

// Typed text goes to the design only: never onto the menu bar. Characters
// typed one after the other are one undo step.
void TypeAtCursor(std::string_view text, UndoRun run) {
    if (!MayPaintRow(support::CursorRow())) return;
    State().undoRun = run;
    BeginRun(UndoRun::kTyping);
    UseDrawingColors();
    support::PrintText(text);
}

constexpr std::string_view kF1Key("\0\x3B", 2), kCtrlRightKey("\0\x74", 2),
    kCtrlLeftKey("\0\x73", 2);

// The keys the main loop answers beside the typed characters, the arrows
// and F2 to F9: what it runs for each, and what the key reference says.
constexpr KeyCommand kMainLoopKeys[] = {
    {support::kSpaceKey, "Space",
     "swaps row 1 between the bar and the design (types a blank under Space Types A Blank)",
     [](UndoRun run) {
         if (State().draw.spaceTypesBlank)
             TypeAtCursor(support::kSpaceKey, run);
         else
             SwapTopRow();
     }},
    {support::kTabKey, "Tab", "in Half-Block Mode, switches the half of the cells drawn in",
     [](UndoRun) {
         if (State().draw.mode == DrawMode::kHalfBlock) SwitchHalf();
     }},
    {support::kCtrlZKey, "Ctrl-Z", "undoes the last change", [](UndoRun) { UndoDesignChange(); }},
    {support::kCtrlYKey, "Ctrl-Y", "redoes the change undone last",
     [](UndoRun) { RedoDesignChange(); }},
    {support::kCtrlXKey, "Ctrl-X", "leaves Vitrano, asking to save changes",
     [](UndoRun) { ExitFromKeyboard(); }},
    {kCtrlRightKey, "Ctrl-Right", "the next character set for F2 to F9",
     [](UndoRun) { StepCharSet(1); }},
    {kCtrlLeftKey, "Ctrl-Left", "the character set before", [](UndoRun) { StepCharSet(-1); }},
    {kF1Key, "F1", "this list of keys", [](UndoRun) {
         // Typing goes on where it was.
         const platform::Cursor cursor = support::Hardware().cursor;
         support::HideMouse();
         ShowKeyReference();
         support::Locate(static_cast<int16_t>(cursor.row), static_cast<int16_t>(cursor.column),
                         cursor.visible ? 1 : 0, cursor.startLine, cursor.endLine);
         support::ShowMouse();
     }},
};

// Any other character from " to the last one typing takes is typed.
bool TypedCharacter(std::string_view key) {
    const auto code = static_cast<unsigned char>(key[0]);
    return key.size() == 1 && code > 33 && code < 137;
}

// A key of the table, F2 to F9, or a character to type; false for another
// key (the arrows).
bool HandleKey(const std::string& key, UndoRun run) {
    for (const KeyCommand& command : kMainLoopKeys) {
        if (command.key != key) continue;
        command.run(run);
        return true;
    }
    if (const auto setKey = CharSetKeyOf(key)) {
        const char c = static_cast<char>(CharSetChar(*setKey));
        TypeAtCursor(std::string_view(&c, 1), run);
        return true;
    }
    if (!TypedCharacter(key)) return false;
    TypeAtCursor(key, run);
    return true;
}

// An arrow moves the cursor, or with Shift in a box mode draws a line from it.
void HandleMovementKey(int16_t direction, bool shifted, UndoRun run) {
    if (direction == 0) return;
    if (shifted && BoxModeOn()) {
        // A line that cannot go on (the design's edge) changes nothing and is
        // no step.
        if (DrawLineByKeyboard(direction, run != UndoRun::kLine) || run == UndoRun::kLine)
            State().undoRun = UndoRun::kLine;
    } else {
        MoveCursor(direction);
    }
}

// What a press of the left button on the design does in the mode in force;
// with Alt held, in any mode, it picks the cell's character and colours.
void DrawWithLeftButton() {
    const int16_t row = State().pointerRow, column = State().pointerColumn;
    const DrawMode mode = State().draw.mode;
    if (mode != DrawMode::kSelectBlock) EndSelection();
    if (support::IsShiftKeyDown(support::kAltBit) || mode == DrawMode::kPick) {
        PickAt(row, column);
        // A pick in Pick Mode is made to paint with.
        if (mode == DrawMode::kPick) State().draw.mode = DrawMode::kPaint;
        WriteDrawCharIndicator();
        return;
    }
    if (BrushModeOn())
        BrushStroke();
    else if (!MayPaintRow(row))
        ;
    else if (mode == DrawMode::kSelectBlock)
        SelectBlockByMouse(row, column);
    else if (mode == DrawMode::kFill)
        FillAt(row, column);
    else if (const auto shape = ModeShape())
        DrawShapeByMouse(*shape, row, column);
    else
        DrawBoxByMouse(row, column);
}

// The arrow keys as cursor directions, 0 for any other key.
int16_t ArrowDirection(std::string_view key) {
    switch (support::ExtendedKeyScan(key)) {
        case platform::kScanLeft: return kLeft;
        case platform::kScanRight: return kRight;
        case platform::kScanUp: return kUp;
        case platform::kScanDown: return kDown;
        default: return 0;
    }
}

// An Edit command by its key, run as a menu command runs.
void RunEditKey(EditItem item) {
    support::HideMouse();
    State().activity = Activity::kBusy;
    EditCommand(item);
    support::ShowMouse();
}

[[noreturn]] void DesignerMainLoop() {
    for (;;) {
        NoteResting();
        ShareDrawing();
        // The window was closed here: Exit, asking first, as Ctrl-X does.
        if (support::Hardware().TakeEndRequest()) ExitFromKeyboard();
        // So that closing the display can ask before the work is lost.
        support::Hardware().NoteUnsavedWork(DesignChanged());
        ShowChangeMark();
        const std::string key = support::ReadKey();
        // Without a mouse driver the poll leaves these alone: a command then
        // puts the cursor back where it stood.
        State().pointerRow = support::CursorRow();
        State().pointerColumn = support::CursorColumn();
        const platform::Cursor cursor = support::Hardware().cursor;
        int16_t leftDown = 0, rightDown = 0;
        support::PollMouse(State().pointerRow, State().pointerColumn, leftDown, rightDown);
        menu::CheckMenuTrigger();
        if (menu::CheckMenuChoice(menu::kChoicePending)) {
            HandleMenuChoice();
        } else if (!(support::Hardware().cursor == cursor)) {
            // The bar was left without a choice and its drawing took the
            // cursor along: typing goes on where it was in the design.
            support::Locate(static_cast<int16_t>(cursor.row), static_cast<int16_t>(cursor.column),
                            cursor.visible ? 1 : 0, cursor.startLine, cursor.endLine);
        }
        // A press of the right button swaps once, however long it is held:
        // swapping on every pass while held would leave the outcome of a
        // click to chance.
        if (rightDown && !State().rightWasDown && State().pointerRow > 1) SwapTopRow();
        State().rightWasDown = rightDown != 0;
        if (leftDown) {
            State().undoRun = UndoRun::kNone;
            State().activity = Activity::kDrawing;
            DrawWithLeftButton();
            State().activity = Activity::kResting;
        }
        if (key.empty()) continue;
        // Any key ends the run of keys it does not go on.
        const UndoRun run = State().undoRun;
        State().undoRun = UndoRun::kNone;
        const bool shifted = support::IsShiftKeyDown(support::kRightShiftBit) ||
                             support::IsShiftKeyDown(support::kLeftShiftBit);
        if (const std::optional<EditItem> edit = EditItemOfKey(key, shifted)) {
            RunEditKey(*edit);
            continue;
        }
        const int16_t arrow = ArrowDirection(key);
        if (arrow != 0 && shifted && State().draw.mode == DrawMode::kSelectBlock) {
            GrowBlockByKeyboard(arrow);
            continue;
        }
        EndSelection();
        if (!HandleKey(key, run)) HandleMovementKey(arrow, shifted, run);
        // A key may change a setting (the character set, the half).
        support::HideMouse();
        KeepSettings();
        support::ShowMouse();
    }
}

}  // namespace

std::span<const KeyCommand> MainLoopKeys() { return kMainLoopKeys; }

DesignerState& State() {
    static DesignerState state;
    return state;
}

void StartDesigner() {
    State() = DesignerState{};
    LoadSettings();  // before the menus, which show them
    ForgetSharing();
    InstallEndRequestHook();
    DrawState& draw = State().draw;
    support::SelectTextMode();
    menu::ResetMenus();
    window::ResetWindows();
    support::ShowMouse();
    SetMonochromeDisplay();
    draw.fontNumber = 0;
    draw.drawChar = 219;

    // Behind the question: the bar's colours, as it was drawn.
    support::Locate(1, kTitleColumn);
    support::PrintLine("(UNTITLED)");
    support::Locate(1, 77, 1);
    support::PrintText("( )");
    const int16_t answer = window::Ask({.text = kStartUpText,
                                        .answers = {"Color", "Monochrome", ""},
                                        .layout = window::BoxText::kAsWritten});
    if (answer == 1) {
        SetColorDisplay();
        draw.foreColor = 7;
        draw.backColor = 1;
    } else {
        SetMonochromeDisplay();
        draw.foreColor = 7;
        draw.backColor = 0;
    }
    ReportRescuedDesign();
    ReportSettingsDamage();
    State().displayedName = "UNTITLED";
    State().currentFileName.clear();

    WriteTitle(State().displayedName);
    support::SetColor(draw.titleForeColor, draw.titleBackColor);
    support::Locate(1, 77, 1);
    support::PrintText("( )");
    WriteDrawCharIndicator();
    support::Locate(2, 1, 1);
    draw.menuBarShown = true;
    support::SetMouseLimits(1, 1, 25, 80);
    support::SaveScreenRect(1, 1, 1, 80, State().menuRowImage);
    support::SaveScreenRect(2, 1, 2, 80, State().topRowImage);
    support::SetKeyboardRate(0, 0);
    JoinStartDrawing();
    DesignerMainLoop();
}

}  // namespace designer
