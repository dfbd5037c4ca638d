// The soak: the whole designer driven through the headless backend by a long
// stream of random but plausible input from a fixed seed, so a failure
// replays. After every command the designer must be back in its main loop
// with the bar on row 1, no window open, a look-only command must have left
// the design as it was, and every design file a command wrote must hold the
// design as it stood, while now and then a fault beneath the file services
// (a full disk, a call that fails) meets the command. The designer starts afresh every few dozen
// commands; before it ends, undo back to the start gives the first design, and redo the last one
// again.
//
// VITRANO_SOAK_STEPS sets the number of input steps (a long run: a million),
// VITRANO_SOAK_SEED the seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "designer/app_menus.h"
#include "designer/designer_state.h"
#include "designer/undo.h"
#include "formats/design_record.h"
#include "menu/menu.h"
#include "machine/keyboard.h"
#include "tests/designer/designer_fixture.h"
#include "window/window.h"

namespace {

using designer::AppMenu;
using designer::State;
using Key = platform::Key;

long EnvironmentNumber(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

// A command as a user gives it: its input steps, and whether it only looks
// (the design must be as it was after it).
struct Command {
    std::string what;
    bool looksOnly = false;
};

class Soak : public testing_harness::DesignerTest {
protected:
    Soak()
        : random_(static_cast<uint32_t>(EnvironmentNumber("VITRANO_SOAK_SEED", 16))),
          stepsWanted_(EnvironmentNumber("VITRANO_SOAK_STEPS", 10000)) {
        // The settings are kept as they change, in the scratch folder, faults
        // beneath the file services meeting their writes too.
        run.machine.dos.configDirectory = (dir.path() / "config").string();
    }

    // The design as a save would record it: row 1 from where the bar keeps
    // it, the other rows from the screen.
    std::string Design() const {
        std::string cells;
        const auto& top = State().topRowImage;
        if (State().draw.menuBarShown && top.size() >= 162)
            cells = top.substr(2, 160);
        else
            cells = RowCells(1);
        for (int r = 2; r <= 25; ++r) cells += RowCells(r);
        // A selection standing is shown with each cell's colours swapped,
        // the bright and blink bits kept: the design holds them unswapped.
        if (const auto& shown = State().blocks.shown)
            for (int r = shown->top; r <= shown->bottom; ++r)
                for (int c = shown->left; c <= shown->right; ++c) {
                    char& a = cells[static_cast<size_t>(((r - 1) * 80 + c - 1) * 2 + 1)];
                    const auto v = static_cast<uint8_t>(a);
                    a = static_cast<char>((v & 0x88) | ((v & 0x07) << 4) | ((v >> 4) & 0x07));
                }
        return cells;
    }
    std::string RowCells(int row) const {
        std::string out;
        for (int c = 1; c <= 80; ++c) {
            out += static_cast<char>(run.Char(row, c));
            out += static_cast<char>(run.Attr(row, c));
        }
        return out;
    }
    // Where two designs differ, or "" when they do not.
    static std::string Difference(const std::string& a, const std::string& b) {
        if (a.size() != b.size())
            return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return "row " + std::to_string(i / 160 + 1) + " column " +
                       std::to_string(i % 160 / 2 + 1) + (i % 2 ? " attribute" : " character");
        return "";
    }
    std::map<std::string, std::string> DesignFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && name.size() > 4 &&
                designer::UpperCase(name.substr(name.size() - 4)) == ".VTD")
                files[name] = dir.Read(name);
        }
        return files;
    }

    int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    int Row() { return 2 + Pick(24); }
    int Column() { return 1 + Pick(80); }

    platform::Script& S() { return script(); }
    // The bar's own colours over its titles: a pull-down open shows in them.
    std::string BarAttributes() const {
        std::string out;
        for (int c = 1; c <= 61; ++c) out += static_cast<char>(run.Attr(1, c));
        return out;
    }

    void ChooseItem(int16_t menu, int16_t item) {
        ChooseMenuItem(menu, item);
        ++chosen_[{menu, item}];
    }
    // Any item of the menu that can be chosen now.
    int16_t AnyItem(int16_t menu) {
        std::vector<int16_t> items;
        for (int16_t item = 1; item <= 20; ++item) {
            const auto& r = menu::MenuItem(menu, item);
            const std::string_view text = r.text.view();
            if (r.state >= 1 && !text.empty() && text[0] != '-' && r.accessPos >= 1)
                items.push_back(item);
        }
        return items.empty() ? 0 : items[static_cast<size_t>(Pick(static_cast<int>(items.size())))];
    }

    // Clicks and keys inside whatever dialog is open; for a command that
    // only looks, keys that change no design should the dialog be gone.
    void Fiddle(bool harmless = false) {
        for (int i = Pick(3); i > 0; --i) {
            switch (harmless ? 1 + Pick(2) * 2 : Pick(4)) {
                case 0: S().Click(8 + Pick(10), 15 + Pick(50)); break;
                case 1: S().Press(Key::kTab); break;
                case 2:  // a letter, never X: Exit
                    S().Type(std::string(1, static_cast<char>('A' + Pick(23))));
                    break;
                default: S().Press(Key::kDown); break;
            }
        }
    }

    // The block tools in turn, so that a run of the usual length uses each:
    // a selection by mouse or keyboard, an Edit command by the menu or its
    // key, a fill, a pick. A floating paste is dropped or put away.
    Command BlockTool() {
        using designer::EditItem;
        using designer::ModeItem;
        const int16_t edit = designer::kEditMenu, mode = designer::kModeMenu;
        const int turn = blockTurn_++;
        switch (turn % 6) {
            case 0:
                ChooseItem(mode, designer::ItemNumber(ModeItem::SelectBlockMode));
                if (Chance(50)) {
                    S().Drag(Row(), Column(), {{Row(), Column()}});
                } else {
                    S().ShiftDown(platform::kLeftShift);
                    for (int i = 1 + Pick(5); i > 0; --i)
                        S().Press(
                            std::vector{Key::kUp, Key::kDown, Key::kLeft, Key::kRight}[Pick(4)]);
                    S().ShiftUp(platform::kLeftShift);
                }
                return {"select a block"};
            case 1:
            case 2: {
                const auto item = static_cast<int16_t>(
                    1 + (turn / 6 * 2 + turn % 6 - 1) % designer::ItemNumber(EditItem::SelectAll));
                if (menu::MenuItem(edit, item).text.view().substr(0, 1) == "-") return {"nothing"};
                ChooseItem(edit, item);
                if (item == designer::ItemNumber(EditItem::Paste) ||
                    item == designer::ItemNumber(EditItem::PasteTransparent))
                    FloatAndEnd();
                S().Press(Key::kEnter);  // the note that no block is selected, if any
                return {"edit command " + std::to_string(item)};
            }
            case 3: {
                struct EditKey {
                    uint16_t word;
                    bool shift;
                } keys[] = {{0x2E03, false}, {0x9200, false}, {0x2F16, false},
                            {0x5300, false}, {0x5300, true},  {0x5200, true}};
                const EditKey& k = keys[Pick(6)];
                if (k.shift) S().ShiftDown(platform::kLeftShift);
                S().KeyWord(k.word);
                if (k.shift) S().ShiftUp(platform::kLeftShift);
                if (k.word == 0x2F16 || k.word == 0x5200) FloatAndEnd();
                S().Press(Key::kEnter);
                return {"edit key"};
            }
            case 4:
                ChooseItem(mode, designer::ItemNumber(Chance(20) ? ModeItem::FillIgnoresColors
                                                                 : ModeItem::FillMode));
                S().Click(Row(), Column());
                return {"fill"};
            default:
                if (Chance(50)) {
                    ChooseItem(mode, designer::ItemNumber(ModeItem::PickMode));
                    S().Click(Row(), Column());
                } else {
                    S().AltDown().MoveTo(Row(), Column()).ButtonDown(platform::kLeftButton);
                    S().ButtonUp(platform::kLeftButton).AltUp();
                }
                return {"pick"};
        }
    }
    // A floating block moved and dropped, or put away.
    void FloatAndEnd() {
        for (int i = Pick(3); i > 0; --i) S().MoveTo(Row(), Column());
        switch (Pick(3)) {
            case 0: S().Click(Row(), Column()); break;
            case 1: S().Press(Key::kRight).Press(Key::kEnter); break;
            default: S().Press(Key::kEscape); break;
        }
    }

    Command NextCommand() {
        using designer::FileItem;
        using designer::HelpItem;
        const std::string names[] = {"A", "B", "C", "D"};
        switch (Pick(19)) {
            case 0:
            case 1: {
                std::string text;
                for (int i = 1 + Pick(6); i > 0; --i) text += static_cast<char>(34 + Pick(90));
                S().Type(text);
                return {"type " + text};
            }
            case 2: {
                // With Shift held, a box mode draws lines from the cursor.
                const bool shifted = Chance(40);
                if (shifted) S().ShiftDown(platform::kLeftShift);
                for (int i = 1 + Pick(6); i > 0; --i)
                    S().Press(std::vector{Key::kUp, Key::kDown, Key::kLeft, Key::kRight}[Pick(4)]);
                // The function keys' character sets: typed, and switched.
                if (Chance(30)) S().Press(static_cast<Key>(static_cast<int>(Key::kF2) + Pick(8)));
                if (Chance(10)) S().KeyWord(Chance(50) ? 0x7400 : 0x7300);  // Ctrl+Right, Ctrl+Left
                if (shifted) S().ShiftUp(platform::kLeftShift);
                return {shifted ? "arrows with Shift" : "arrows"};
            }
            case 3: {
                // A stroke or a shape of whatever mode is on: by cells, or
                // by half-block pixels as the window reports them; with
                // Shift (shading down) or after Tab (the other half).
                if (Chance(20)) S().Press(Key::kTab);
                const bool shifted = Chance(20), pixels = Chance(40);
                if (shifted) S().ShiftDown(platform::kLeftShift);
                if (pixels) {
                    S().MoveToPixel(2 * Row() - Pick(2), Column()).ButtonDown(platform::kLeftButton);
                    for (int i = Pick(6); i > 0; --i) S().MoveToPixel(2 * Row() - Pick(2), Column());
                    S().ButtonUp(platform::kLeftButton);
                } else {
                    std::vector<std::pair<int, int>> through;
                    for (int i = Pick(6); i > 0; --i) through.push_back({Row(), Column()});
                    S().Drag(Row(), Column(), through);
                }
                if (shifted) S().ShiftUp(platform::kLeftShift);
                return {pixels ? "stroke by pixels" : "stroke"};
            }
            case 4:
                if (Chance(50)) {
                    S().Click(Row(), Column(), platform::kRightButton);
                    return {"swap row 1 by the right button"};
                }
                S().Press(Key::kSpace);
                return {"swap row 1 by the space bar"};
            case 5:
                switch (Pick(3)) {
                    case 0:
                        S().AltTap().Press(Key::kRight).Press(Key::kDown).Press(Key::kEscape);
                        return {"bar by Alt, Escape", true};
                    case 1:
                        S().Click(1, 1 + Pick(60)).Press(Key::kDown).Press(Key::kEscape);
                        return {"bar by a click, Escape", true};
                    default:
                        S().Drag(1, 1 + Pick(60), {{1, 1 + Pick(60)}, {1, 1 + Pick(60)}});
                        return {"drag along the bar"};
                }
            case 6: {
                const HelpItem items[] = {HelpItem::HowToUse, HelpItem::UsingYourMouse,
                                          HelpItem::UsingAccessKeys, HelpItem::Keys,
                                          HelpItem::About};
                if (Chance(15)) {
                    S().Press(Key::kF1);  // the key reference, by its key
                    Fiddle(true);
                    return {"key reference", true};
                }
                ChooseItem(designer::kHelpMenu, designer::ItemNumber(items[Pick(5)]));
                Fiddle(true);
                return {"help box", true};
            }
            case 7:
            case 8: {
                const auto menu = static_cast<int16_t>(designer::kCharMenu + Pick(5));
                if (const int16_t item = AnyItem(menu)) {
                    ChooseItem(menu, item);
                    Fiddle();
                    return {"menu " + std::to_string(menu) + " item " + std::to_string(item)};
                }
                return {"nothing"};
            }
            case 9:
                ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::SaveAs));
                if (Chance(20)) {
                    S().Press(Key::kEscape);
                    return {"save as, cancelled", true};
                }
                S().Type(names[Pick(4)]).Press(Key::kEnter).Press(Key::kEnter);
                return {"save as"};
            case 10:
                ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::Save));
                S().Press(Key::kEnter);
                return {"save"};
            case 11:
                ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::OpenDesign));
                S().Press(Key::kEnter);
                // Down through the list: the designs saved, and those put there.
                for (int i = Pick(8); i > 0; --i) S().Press(Key::kDown);
                S().Press(Chance(25) ? Key::kEscape : Key::kEnter);
                return {"open"};
            case 12:
                ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::ViewFiles));
                return {"slide show", true};
            case 13:
                ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::New));
                Fiddle();
                return {"new"};
            case 14:
                if (Chance(30)) {
                    ChooseItem(designer::kFileMenu, designer::ItemNumber(FileItem::DosPrompt));
                    return {"shell", true};
                }
                for (int i = 1 + Pick(3); i > 0; --i) S().Ctrl(Chance(60) ? 'Z' : 'Y');
                return {"undo and redo"};
            case 15: {
                struct Use {
                    FileItem item;
                    const char* typed;
                } uses[] = {{FileItem::SaveAsBas, "OUT"},
                            {FileItem::SaveAsC, "OUT"},
                            {FileItem::SaveAsBat, "OUT"},
                            {FileItem::ImportText, "NOTES.TXT"},
                            {FileItem::ConvertPembrinFile, "ART.ANS"}};
                const Use& use = uses[Pick(5)];
                ChooseItem(designer::kFileMenu, designer::ItemNumber(use.item));
                S().Type(use.typed).Press(Key::kEnter);
                Fiddle();
                return {std::string("export or import ") + use.typed};
            }
            case 16: {
                // In turn, so that each is met however long the list grows.
                const auto [menu, item] = kNewest[newestGiven_++ % std::size(kNewest)];
                ChooseItem(menu, item);
                Fiddle();
                return {"newer command " + std::to_string(menu) + ":" + std::to_string(item)};
            }
            case 17: return BlockTool();
            default: {
                // Any of File's commands but Exit (dividers take no letter).
                int16_t item = 0;
                do item = static_cast<int16_t>(1 + Pick(designer::ItemNumber(FileItem::Exit) - 1));
                while (menu::MenuItem(designer::kFileMenu, item).text.view().substr(0, 1) == "-");
                ChooseItem(designer::kFileMenu, item);
                Fiddle();
                return {"file command " + std::to_string(item)};
            }
        }
    }

    // Brings the designer back to its main loop (Escape closes what is open,
    // the right button puts the bar back), then checks it and gives the next
    // command.
    void Settle(int attempts) {
        // A window open, or a pull-down (its title lit on the bar).
        const bool busy = window::CurrentWindow() != 0 ||
                          (State().draw.menuBarShown && BarAttributes() != barAttributes_);
        if (busy || !State().draw.menuBarShown) {
            ASSERT_LT(attempts, 40) << "command " << commands_ << " (" << last_.what
                                    << ") does not come back to the main loop";
            // The right button swaps row 1 whatever the space bar does
            // (under Space Types A Blank it types).
            if (busy)
                S().Press(Key::kEscape);
            else
                S().Click(13, 40, platform::kRightButton);
            S().Then([this, attempts] { Settle(attempts + 1); });
            return;
        }
        Check();
        if (HasFatalFailure()) return;
        Give();
    }

    void Check() {
        const std::string where = "command " + std::to_string(commands_) + " (" + last_.what +
                                  (fault_.empty() ? "" : ", " + fault_) + "), seed " +
                                  std::to_string(EnvironmentNumber("VITRANO_SOAK_SEED", 16));
        faultsGiven_ += faults.faultsGiven();
        faults = platform::FileFaults();  // what was not reached goes
        ASSERT_EQ(window::CurrentWindow(), 0) << where;
        ASSERT_EQ(run.Row(1).substr(0, 61), bar_.substr(0, 61)) << where << ": the bar's titles";
        ASSERT_EQ(run.Char(1, 62), '(') << where << ": the title field";
        ASSERT_EQ(run.Char(1, 77), '(') << where << ": the drawing-character indicator";
        ASSERT_EQ(run.Char(1, 79), ')') << where;
        const std::string design = Design();
        if (last_.looksOnly) {
            ASSERT_EQ(Difference(design, before_), "")
                << where << ": a look-only command changed the design";
        }
        const auto files = DesignFiles();
        for (const auto& [name, bytes] : filesBefore_)
            ASSERT_TRUE(files.count(name)) << where << ": " << name << " is gone";
        for (const auto& [name, bytes] : files) {
            const auto it = filesBefore_.find(name);
            if (it != filesBefore_.end() && it->second == bytes) continue;
            ASSERT_EQ(bytes.size(), formats::kDesignRecordSize) << where << ": " << name;
            const formats::DecodedDesign decoded = formats::DecodeDesign(bytes);
            ASSERT_EQ(decoded.error, "") << where << ": " << name;
            ASSERT_GE(decoded.record.font, 0) << where << ": " << name;
            ASSERT_LE(decoded.record.font, 10) << where << ": " << name;
            const auto cells = decoded.record.Cells();
            ASSERT_EQ(Difference(std::string(cells.begin(), cells.end()), before_), "")
                << where << ": " << name << " does not hold the design it was saved from";
            ++saves_;
        }
    }

    // Before the round ends: undo as far as the history goes gives the
    // screen the round began with (the history holds every change of a
    // round), and redo as far again the design of now.
    void UndoToTheStart() {
        const std::string now = Design();
        const size_t steps = State().history.undoSteps();
        ASSERT_LT(steps, designer::UndoHistory::kDefaultDepth)
            << "a round too long for the history";
        for (size_t i = 0; i < steps; ++i) S().Ctrl('Z');
        S().Then([this, now, steps] {
            ASSERT_EQ(Difference(Design(), first_), "")
                << "round " << rounds_ << ": undo back to the start";
            for (size_t i = 0; i < steps; ++i) S().Ctrl('Y');
            S().Then([this, now] {
                ASSERT_EQ(Difference(Design(), now), "")
                    << "round " << rounds_ << ": redo after undo";
                ++undoChecks_;
            });
        });
    }

    // The next command, unless the round or the steps asked for are over.
    void Give() {
        if (static_cast<long>(given_) >= stepsWanted_ ||
            commands_ - roundFirst_ >= kRoundCommands) {
            UndoToTheStart();
            return;
        }
        before_ = Design();
        filesBefore_ = DesignFiles();
        faults = platform::FileFaults();
        fault_ = Chance(15) ? Spoil() : std::string();
        const size_t queued = run.backend.script().size();
        last_ = NextCommand();
        given_ += run.backend.script().size() - queued;
        ++commands_;
        S().Then([this] { Settle(0); });
    }

    // A fault beneath the file services for the next command: the disk
    // fills up, or one of the calls it makes fails.
    std::string Spoil() {
        using F = platform::FileFaults;
        if (Chance(30)) {
            const int room = Pick(5000);
            faults.DiskFullAfter(room);
            return "a disk full after " + std::to_string(room) + " bytes";
        }
        const F::Call calls[] = {F::kOpen,   F::kRead,    F::kWrite,   F::kFsync,   F::kMkstemp,
                                 F::kRename, F::kReserve, F::kOpendir, F::kReaddir, F::kStat};
        const int errors[] = {EIO, ENOSPC, EACCES, EROFS, ENOENT};
        const F::Call call = calls[Pick(10)];
        const int error = errors[Pick(5)];
        const int skip = Pick(3);
        faults.Fail(call, error, skip);
        return "call " + std::to_string(call) + " fails with " + std::to_string(error) + " after " +
               std::to_string(skip);
    }

    static constexpr long kRoundCommands = 30;
    // The commands of the later issues, each met often whatever the seed.
    static constexpr std::pair<int16_t, int16_t> kNewest[] = {
        {designer::kCharMenu, designer::ItemNumber(designer::CharItem::ChangeFavorite)},
        {designer::kCharMenu, designer::ItemNumber(designer::CharItem::ChooseFromChart)},
        {designer::kFontMenu, designer::ItemNumber(designer::FontItem::ExtendedFontSet)},
        {designer::kFileMenu, designer::ItemNumber(designer::FileItem::SaveAsC)},
        {designer::kFileMenu, designer::ItemNumber(designer::FileItem::SaveAsBat)},
        {designer::kFileMenu, designer::ItemNumber(designer::FileItem::ImportText)},
        {designer::kFileMenu, designer::ItemNumber(designer::FileItem::ConvertPembrinFile)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::SingleBoxMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::DoubleBoxMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::LineMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::RectangleMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::FilledRectangleMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::EllipseMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::FilledEllipseMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::ShadeMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::ColourBrushMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::HalfBlockMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::MirrorLeftRight)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::MirrorTopBottom)},
        {designer::kCharMenu, designer::ItemNumber(designer::CharItem::CharacterSets)},
        {designer::kCharMenu, designer::ItemNumber(designer::CharItem::NextCharacterSet)},
        {designer::kCharMenu, designer::ItemNumber(designer::CharItem::SpaceTypesBlank)},
        {designer::kHelpMenu, designer::ItemNumber(designer::HelpItem::Keys)},
    };
    // The block tools' items, used in turn by BlockTool.
    static constexpr std::pair<int16_t, int16_t> kBlockItems[] = {
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::SelectBlockMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::FillMode)},
        {designer::kModeMenu, designer::ItemNumber(designer::ModeItem::PickMode)},
        {designer::kEditMenu, designer::ItemNumber(designer::EditItem::Cut)},
        {designer::kEditMenu, designer::ItemNumber(designer::EditItem::Copy)},
        {designer::kEditMenu, designer::ItemNumber(designer::EditItem::Paste)},
        {designer::kEditMenu, designer::ItemNumber(designer::EditItem::PasteTransparent)},
        {designer::kEditMenu, designer::ItemNumber(designer::EditItem::Delete)},
        {designer::kEditMenu, designer::ItemNumber(designer::EditItem::FlipLeftRight)},
        {designer::kEditMenu, designer::ItemNumber(designer::EditItem::FlipTopBottom)},
        {designer::kEditMenu, designer::ItemNumber(designer::EditItem::FillWithCharacter)},
        {designer::kEditMenu, designer::ItemNumber(designer::EditItem::ColorOnly)},
        {designer::kEditMenu, designer::ItemNumber(designer::EditItem::SelectAll)},
    };
    std::mt19937 random_;
    size_t newestGiven_ = 0;
    long stepsWanted_;
    int blockTurn_ = 0;
    size_t given_ = 0;
    long commands_ = 0, saves_ = 0, undoChecks_ = 0, rounds_ = 0, roundFirst_ = 0, faultsGiven_ = 0;
    Command last_;
    std::string fault_;  // what fails beneath the file services, if anything
    std::string before_, first_, bar_, barAttributes_;
    std::map<std::string, std::string> filesBefore_;
    // Menu items chosen, by menu and item (an item's text can change: the
    // Char menu shows the current character set).
    std::map<std::pair<int16_t, int16_t>, long> chosen_;
};

TEST_F(Soak, RandomUseNeverLeavesTheDesignerLostOrADesignDamaged) {
    // Something for the file commands to find: a design, a file that is
    // none, one whose font number is damaged, and the fonts.
    dir.Write("START.VTD",
              testing_harness::DesignFileBytes("START.VTD", 0x1E, {{5, 5, 's', 0x1E}}, 0));
    dir.Write("JUNK.VTD", std::string(300, 'j'));
    dir.Write("ODD.VTD", testing_harness::DesignFileBytes("ODD.VTD", 0x2F, {}, 99));
    dir.Write("NOTES.TXT",
              "A text to import\r\nwith\ttabs, and a line long enough to pass the edge "
              "of the screen by far, far, far, far\n");
    dir.Write("ART.ANS", "\x1b[1;33;44mANSI art\x1b[5;10H\x1b[31m\xdb\xdb\xb0");
    std::filesystem::copy_file(VITRANO_BUILT_FONT_FILE, dir.path() / "VITRANO.FNT");
    while (static_cast<long>(given_) < stepsWanted_ && !HasFailure()) {
        roundFirst_ = commands_;
        StartInColor().Then([this] {
            bar_ = run.Row(1);
            barAttributes_ = BarAttributes();
            first_ = Design();
            Give();
        });
        const platform::ProgramEnd end = RunDesigner();
        ASSERT_EQ(end.reason, platform::kScriptExhausted)
            << "round " << rounds_ << ", after command " << commands_ << " (" << last_.what << ")";
        ++rounds_;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "config/settings.ini"));
    std::printf(
        "soak: %zu input steps, %ld commands in %ld rounds, %ld faults on disk given, "
        "%ld designs saved and checked, %ld undo checks\n",
        given_, commands_, rounds_, faultsGiven_, saves_, undoChecks_);
    // A run of the usual length met every one of them.
    if (stepsWanted_ < 10000) return;
    using Items = std::span<const std::pair<int16_t, int16_t>>;
    for (const Items items : {Items(kNewest), Items(kBlockItems)})
        for (const auto& [menu, item] : items) {
            const std::string text(menu::MenuItem(menu, item).text.view());
            EXPECT_GT((chosen_[{menu, item}]), 0) << "never chosen: " << text;
        }
}

}  // namespace
