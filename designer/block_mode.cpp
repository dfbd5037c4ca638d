// The selection, the Edit menu's commands and the floating paste.
#include "designer/block_mode.h"

#include <algorithm>
#include <optional>
#include <string>

#include "designer/blocks.h"
#include "designer/canvas.h"
#include "designer/designer_state.h"
#include "designer/undo.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"

namespace designer {

namespace {

// The keys as ReadKey gives them: a control character, or 0 and a scan code.
constexpr std::string_view kCtrlCKey = "\x03", kCtrlVKey = "\x16";
constexpr char kInsertKeyBytes[] = {'\0', static_cast<char>(platform::kScanInsert)};
constexpr char kCtrlInsertKeyBytes[] = {'\0', static_cast<char>(platform::kScanCtrlInsert)};
constexpr char kDeleteKeyBytes[] = {'\0', static_cast<char>(platform::kScanDelete)};
// The length is given because these keys begin with a zero byte: a view made from the pointer
// alone would stop there and be empty.
constexpr std::string_view kInsertKey{kInsertKeyBytes, 2}, kCtrlInsertKey{kCtrlInsertKeyBytes, 2},
    kDeleteKey{kDeleteKeyBytes, 2};
// The bytes that stand before the first cell in a ScreenImage. CellOffset does not count them, so
// they are added when a cell is looked up.
constexpr size_t kImageHeaderBytes = 2;

BlockState& Blocks() { return State().blocks; }

// The selection's look: foreground and background swapped, the bright and
// blink bits kept where they are, so that doing it twice gives the cell back.
uint8_t Inverted(uint8_t attribute) {
    // For example 0x1E, yellow on blue: the bright bit 0x08 stays, foreground 6 moves up to 0x60
    // and background 1 moves down, giving 0x69. A second pass turns 0x69 back into 0x1E.
    return static_cast<uint8_t>((attribute & 0x88) | ((attribute & 0x07) << 4) |
                                ((attribute >> 4) & 0x07));
}

// Inverts the cells of a rectangle in a whole-screen image.
void InvertCells(support::ScreenImage& image, const CellRect& rect) {
    for (int16_t row = rect.top; row <= rect.bottom; ++row)
        for (int16_t column = rect.left; column <= rect.right; ++column) {
            // A cell is two bytes, the character and then its attribute; the 1 steps over the
            // character, which stays as it is.
            char& attribute = image[kImageHeaderBytes + platform::CellOffset(row, column) + 1];
            attribute = static_cast<char>(Inverted(static_cast<uint8_t>(attribute)));
        }
}

// Inverts the cells of a rectangle on screen.
void InvertOnScreen(const CellRect& rect) {
    support::ScreenImage screen;
    // The pointer is hidden from before the save until after the restore, so that its own look is
    // not taken into the image and written back as part of a cell.
    support::HideMouse();
    support::SaveScreenRect(1, 1, platform::kRows, platform::kColumns, screen);
    InvertCells(screen, rect);
    support::RestoreScreenRect(1, 1, screen);
    support::ShowMouse();
}

void HideSelection() {
    BlockState& b = Blocks();
    if (!b.shown) return;
    // Copied before the reset, which destroys the stored value. The rectangle to undo is the one
    // really inverted, which can be smaller than the selection when the bar covers row 1.
    const CellRect shown = *b.shown;
    b.shown.reset();
    InvertOnScreen(shown);
}

// Shows the selection inverted, where the bar does not cover it.
void ShowSelection() {
    BlockState& b = Blocks();
    // Inverting twice gives plain cells again, so a second call must do nothing while the
    // selection is already shown.
    if (!b.selected || b.shown) return;
    CellRect visible = b.selection;
    // Only the look is cut back to row 2; the selection keeps row 1, and commands still work on
    // it. A selection in row 1 alone gives top 2 and bottom 1, so nothing is shown.
    if (!MayPaintRow(visible.top)) visible.top = 2;
    if (visible.top > visible.bottom) return;
    InvertOnScreen(visible);
    b.shown = visible;
}

void Select(const CellRect& rect) {
    // The old rectangle must be made plain before the new one is drawn, or the cells they share
    // would be inverted twice and look unselected.
    HideSelection();
    Blocks().selected = true;
    Blocks().selection = rect;
    ShowSelection();
}

int16_t TopPaintRow() { return static_cast<int16_t>(MayPaintRow(1) ? 1 : 2); }

bool HaveSelection() {
    if (Blocks().selected) return true;
    support::ShowMouse();
    window::ShowNote("No block is selected: select one|in Select Block Mode first.");
    support::HideMouse();
    return false;
}

// A change to the selected cells of the design, as one undo step; the
// selection stays.
template <typename Change>
void ChangeSelection(Change change) {
    if (!HaveSelection()) return;
    // The look is taken off before new cells are drawn. Otherwise a later HideSelection would
    // invert cells that had just been redrawn plain.
    HideSelection();
    std::string cells = DesignCells();
    const std::string before = cells;
    change(cells, Blocks().selection);
    // A change that alters nothing, such as deleting a block that is already blank in the same
    // colours, leaves no empty undo step behind.
    if (cells != before) {
        // Recorded while the old design is still in place, before the new cells are shown.
        RecordUndoStep();
        ShowDesignCells(cells);
    }
    ShowSelection();
}

void Copy() {
    BlockState& b = Blocks();
    b.held = CopyBlock(DesignCells(), b.selection);
    // Remembering the text sent lets BlockToPaste recognise it on the host's clipboard and use the
    // held block, which still has its colours.
    b.clipboardSent = BlockText(b.held);
    support::Hardware().SetClipboardText(b.clipboardSent);
}

// What Paste puts down: text the host's clipboard took since the block was
// copied (from another program), or the block held.
const Block& BlockToPaste() {
    BlockState& b = Blocks();
    const std::optional<std::string> host = support::Hardware().ClipboardText();
    // No text, empty text or our own text means no other program has copied anything, so the held
    // block is used. New text becomes a block in the current drawing colours.
    if (host && !host->empty() && *host != b.clipboardSent) {
        const Block text = TextBlock(*host, DrawingAttribute());
        if (!text.empty()) b.held = text;
        // Noted even when the text gave an empty block, so the same text is not converted again at
        // the next paste.
        b.clipboardSent = *host;
    }
    return b.held;
}

// The block floats with its top-left corner at the pointer (or at the text
// cursor, moved with the arrows) over the design as it was, until a left
// click or Enter drops it (one undo step) or Escape puts it away.
void FloatBlock(const Block& block, bool transparent) {
    // Every position is built from this untouched copy, so the moving block leaves no trail behind
    // it.
    const std::string design = DesignCells();
    const support::ScreenImage resting = State().restingDesign;
    const int16_t topRow = TopPaintRow();
    int16_t row = std::max(support::CursorRow(), topRow), column = support::CursorColumn();
    int16_t pointerRow = State().pointerRow, pointerColumn = State().pointerColumn;
    const auto placed = [&] {
        std::string cells = design;
        PasteBlock(cells, block, row, column, transparent);
        return cells;
    };
    const auto show = [&] {
        ShowDesignCells(placed());
        State().restingDesign = resting;  // a rescue keeps the design, not the float
        support::Locate(row, column, 1);
    };
    show();
    bool drop = false;
    for (;;) {
        const std::string key = support::ReadKey();
        int16_t r = pointerRow, c = pointerColumn, left = 0, right = 0;
        support::PollMouse(r, c, left, right);
        // The pointer places the block only when it has moved; otherwise a mouse at rest would
        // undo each step made with the arrows.
        if (r != pointerRow || c != pointerColumn) {
            pointerRow = r;
            pointerColumn = c;
            row = std::max(r, topRow);
            column = c;
            show();
        }
        if (left) {
            drop = true;
            // Waiting for the release keeps the click that drops the block from also being taken
            // as the start of a new stroke.
            WaitForLeftRelease();
            break;
        }
        if (key == support::kEnterKey) {
            drop = true;
            break;
        }
        if (key == support::kEscapeKey) break;
        const int16_t rowBefore = row, columnBefore = column;
        switch (support::ExtendedKeyScan(key)) {
            case platform::kScanLeft: column = std::max<int16_t>(column - 1, 1); break;
            case platform::kScanRight:
                column = std::min<int16_t>(column + 1, platform::kColumns);
                break;
            case platform::kScanUp: row = std::max<int16_t>(row - 1, topRow); break;
            case platform::kScanDown: row = std::min<int16_t>(row + 1, platform::kRows); break;
            default: break;
        }
        if (row != rowBefore || column != columnBefore) show();
    }
    // The plain design goes back first, so that the undo step recorded below holds the design and
    // not the floating block. After Escape this is all that happens.
    ShowDesignCells(design);
    State().restingDesign = resting;
    if (drop) {
        const std::string cells = placed();
        if (cells != design) {
            RecordUndoStep();
            ShowDesignCells(cells);
        }
    }
    support::Locate(row, column, 1);
}

}  // namespace

void SelectBlockByMouse(int16_t row, int16_t column) {
    EndSelection();
    const int16_t topRow = TopPaintRow();
    row = std::max(row, topRow);
    BlockState& b = Blocks();
    // Kept in the state as well as in the locals, so that GrowBlockByKeyboard can extend a mouse
    // selection from the cell where it began.
    b.anchorRow = row;
    b.anchorColumn = column;
    int16_t endRow = row, endColumn = column;
    // Selects the first cell at once, so a click without a drag gives a block of one cell.
    Select(RectBetween(row, column, row, column));
    for (;;) {
        int16_t r = endRow, c = endColumn, left = 0, right = 0;
        support::PollMouse(r, c, left, right);
        if (!left) break;
        r = std::max(r, topRow);
        if (r == endRow && c == endColumn) continue;
        endRow = r;
        endColumn = c;
        Select(RectBetween(row, column, endRow, endColumn));
    }
    support::Locate(endRow, endColumn, 1);
}

void GrowBlockByKeyboard(int16_t direction) {
    BlockState& b = Blocks();
    // The anchor is set only when a selection begins; later steps move just the opposite corner.
    // Starting in column 5, one step right selects columns 5 and 6.
    if (!b.selected) {
        b.anchorRow = std::max(support::CursorRow(), TopPaintRow());
        b.anchorColumn = support::CursorColumn();
    }
    MoveCursor(direction);
    Select(RectBetween(b.anchorRow, b.anchorColumn, support::CursorRow(), support::CursorColumn()));
}

void EndSelection() {
    HideSelection();
    Blocks().selected = false;
}

void RedrawSelection() {
    // Inverts without touching the record of what is shown, so it suits only a screen whose cells
    // have been redrawn plain; over a visible selection it would remove the look.
    if (const std::optional<CellRect> shown = Blocks().shown) InvertOnScreen(*shown);
}

void UnshowSelection(support::ScreenImage& design) {
    // Works on an image in memory and leaves the screen and the record alone, so a design can be
    // taken without its selection's look while the user still sees it.
    if (const std::optional<CellRect>& shown = Blocks().shown) InvertCells(design, *shown);
}

namespace {

constexpr EditKeyBinding kEditKeys[] = {
    {kCtrlInsertKey, false, EditItem::Copy, "Ctrl+Insert"},
    {kCtrlCKey, false, EditItem::Copy, "Ctrl-C"},
    {kDeleteKey, true, EditItem::Cut, "Shift+Delete"},
    {kInsertKey, true, EditItem::Paste, "Shift+Insert"},
    {kCtrlVKey, false, EditItem::Paste, "Ctrl-V"},
    {kDeleteKey, false, EditItem::Delete, "Delete"},
};

}  // namespace

std::span<const EditKeyBinding> EditKeys() { return kEditKeys; }

std::optional<EditItem> EditItemOfKey(std::string_view key, bool shifted) {
    // The exact match comes first, because Delete and Shift+Delete share one key and differ only
    // in the shift state.
    for (const EditKeyBinding& binding : kEditKeys)
        if (binding.key == key && binding.shifted == shifted) return binding.item;
    // Ctrl-C and Ctrl-V are the same with Shift held.
    for (const EditKeyBinding& binding : kEditKeys)
        if (binding.key == key && binding.key.size() == 1) return binding.item;
    // Extended keys are two bytes long and so miss the second search: Ctrl+Insert with Shift held,
    // for instance, gives no command.
    return std::nullopt;
}

namespace {

void CopyBlockCommand() {
    if (HaveSelection()) Copy();
}

void DeleteBlock();

void CutBlock() {
    if (!HaveSelection()) return;
    // The block is copied while its cells are still there. Copying does not change the design, so
    // a cut is undone in one step.
    Copy();
    DeleteBlock();
}

void PasteBlockCommand(bool transparent) {
    EndSelection();
    const Block& block = BlockToPaste();
    if (block.empty()) {
        support::ShowMouse();
        window::ShowNote("Nothing to paste: copy a block first.");
        support::HideMouse();
        return;
    }
    // Floats a copy, since BlockToPaste returns a reference to the block held in the shared state.
    FloatBlock(Block(block), transparent);
}

void DeleteBlock() {
    const uint8_t attribute = DrawingAttribute();
    ChangeSelection([attribute](std::string& cells, const CellRect& rect) {
        FillRect(cells, rect, ' ', attribute);
    });
}

void FlipBlockLeftRight() {
    ChangeSelection([](std::string& cells, const CellRect& rect) {
        // The flipped copy goes back on the same corner. It is pasted without transparency, so its
        // blanks also replace what stood there.
        PasteBlock(cells, FlipLeftRight(CopyBlock(cells, rect)), rect.top, rect.left, false);
    });
}

void FlipBlockTopBottom() {
    ChangeSelection([](std::string& cells, const CellRect& rect) {
        PasteBlock(cells, FlipTopBottom(CopyBlock(cells, rect)), rect.top, rect.left, false);
    });
}

void FillBlockWithCharacter() {
    const uint8_t attribute = DrawingAttribute();
    const auto character = static_cast<uint8_t>(State().draw.drawChar);
    ChangeSelection([=](std::string& cells, const CellRect& rect) {
        FillRect(cells, rect, character, attribute);
    });
}

void ColorBlockOnly() {
    const uint8_t attribute = DrawingAttribute();
    ChangeSelection([attribute](std::string& cells, const CellRect& rect) {
        ColorRect(cells, rect, attribute);
    });
}

// Includes row 1 even while the bar covers it: the look then starts at row 2, but Copy takes all
// the rows.
void SelectAll() { Select({1, 1, platform::kRows, platform::kColumns}); }

}  // namespace

void EditCommand(EditItem item) {
    switch (item) {
        case EditItem::Cut: CutBlock(); break;
        case EditItem::Copy: CopyBlockCommand(); break;
        case EditItem::Paste: PasteBlockCommand(false); break;
        case EditItem::PasteTransparent: PasteBlockCommand(true); break;
        case EditItem::Delete: DeleteBlock(); break;
        case EditItem::FlipLeftRight: FlipBlockLeftRight(); break;
        case EditItem::FlipTopBottom: FlipBlockTopBottom(); break;
        case EditItem::FillWithCharacter: FillBlockWithCharacter(); break;
        case EditItem::ColorOnly: ColorBlockOnly(); break;
        case EditItem::SelectAll: SelectAll(); break;
        default: break;  // dividers
    }
}

}  // namespace designer
