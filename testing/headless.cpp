/*
 * Runs a program without a display from a queue of scripted steps and reads its screen back as
 * text. Script's building methods append steps and return the script so that calls chain, with the
 * pointer cell and held buttons carried from one mouse step to the next. WaitForEvent takes one
 * step off the front at each idle point and gives it to the machine's input or runs its function;
 * an empty queue ends the run by an exception. The clock moves nowhere else, so timing depends on
 * idle points and deadlines, not on real time.
 */
#include "testing/headless.h"

#include <cctype>

#include "base/codepage437.h"
#include "machine/keyboard.h"

namespace platform {
namespace {

uint16_t NamedKeyWord(Key key) {
    switch (key) {
        case Key::kEnter: return BiosKeyWord(kScanEnter, 0);
        case Key::kEscape: return BiosKeyWord(kScanEscape, 0);
        case Key::kTab: return BiosKeyWord(kScanTab, 0);
        case Key::kShiftTab: return BiosKeyWord(kScanTab, kLeftShift);
        case Key::kBackspace: return BiosKeyWord(kScanBackspace, 0);
        case Key::kSpace: return BiosKeyWord(kScanSpace, 0);
        case Key::kUp: return BiosKeyWord(kScanUp, 0);
        case Key::kDown: return BiosKeyWord(kScanDown, 0);
        case Key::kLeft: return BiosKeyWord(kScanLeft, 0);
        case Key::kRight: return BiosKeyWord(kScanRight, 0);
        case Key::kHome: return BiosKeyWord(kScanHome, 0);
        case Key::kEnd: return BiosKeyWord(kScanEnd, 0);
        case Key::kPageUp: return BiosKeyWord(kScanPageUp, 0);
        case Key::kPageDown: return BiosKeyWord(kScanPageDown, 0);
        case Key::kInsert: return BiosKeyWord(kScanInsert, 0);
        case Key::kDelete: return BiosKeyWord(kScanDelete, 0);
        case Key::kCtrlEnd: return BiosKeyWord(kScanEnd, kCtrl);
        case Key::kF11: return BiosKeyWord(kScanF11, 0);
        case Key::kF12: return BiosKeyWord(kScanF12, 0);
        // F1 to F10 stand in a row in the enum and count up from kScanF1, so kF5 gives kScanF1 +
        // 4. A key added to the enum outside that row needs a case of its own.
        default:
            return BiosKeyWord(static_cast<uint8_t>(
                                   kScanF1 + (static_cast<int>(key) - static_cast<int>(Key::kF1))),
                               0);
    }
}

// Lower case is looked up so that S and s give the same key; the scan code is the word's high
// byte.
uint8_t ScanOfCharacter(char c) {
    return static_cast<uint8_t>(KeyWordForChar(static_cast<uint8_t>(std::tolower(c))) >> 8);
}

}  // namespace

Script& Script::Add(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

Script& Script::KeyWord(uint16_t word) { return Add({Step::kKeyWord, word, 0, 0, {}}); }

Script& Script::Type(std::string_view utf8) {
    // Conversion comes first so that one byte is one key: é is two bytes in UTF-8 but a single
    // step here.
    for (char c : cp437::FromUtf8(utf8)) KeyWord(KeyWordForChar(static_cast<uint8_t>(c)));
    return *this;
}

Script& Script::Press(Key key) {
    if (key == Key::kInsert) {
        // The Insert key toggles the lock in the shift state as it goes in.
        KeyWord(NamedKeyWord(key));
        // KeyWord has just appended the step, so the last one is the Insert key.
        steps_.back().togglesInsert = true;
        return *this;
    }
    return KeyWord(NamedKeyWord(key));
}

Script& Script::Ctrl(char letter) { return KeyWord(BiosKeyWord(ScanOfCharacter(letter), kCtrl)); }

// Makes three steps, so the program passes an idle point with Alt held before the key arrives and
// another before the release.
Script& Script::Alt(char letterOrDigit) {
    AltDown();
    KeyWord(BiosKeyWord(ScanOfCharacter(letterOrDigit), kAlt));
    return AltUp();
}

Script& Script::AltTap() { return AltDown().AltUp(); }
Script& Script::AltDown() { return ShiftDown(kAlt); }
Script& Script::AltUp() { return ShiftUp(kAlt); }
Script& Script::ShiftDown(uint8_t bits) { return Add({Step::kShiftOn, bits, 0, 0, {}}); }
Script& Script::ShiftUp(uint8_t bits) { return Add({Step::kShiftOff, bits, 0, 0, {}}); }

Script& Script::MoveTo(int row, int column) {
    row_ = row;
    column_ = column;
    // Forgets the half left by an earlier MoveToPixel, which would otherwise go out with this
    // cell.
    half_ = -1;
    return AddMouse();
}

Script& Script::MoveToPixel(int pixelRow, int column) {
    // Two pixel rows share a cell: 7 gives row 4, upper half (0), and 8 gives row 4, lower half
    // (1).
    row_ = (pixelRow + 1) / 2;
    column_ = column;
    half_ = pixelRow % 2 != 0 ? 0 : 1;
    return AddMouse();
}

Script& Script::ButtonDown(MouseButton button) {
    // Each mouse step carries the full set of held buttons, not the change, so a second button
    // adds to the first.
    buttons_ = static_cast<uint16_t>(buttons_ | button);
    return AddMouse();
}

Script& Script::ButtonUp(MouseButton button) {
    buttons_ = static_cast<uint16_t>(buttons_ & ~button);
    return AddMouse();
}

Script& Script::AddMouse() {
    Step step{Step::kMouse, buttons_, row_, column_, {}};
    step.half = half_;
    return Add(std::move(step));
}

Script& Script::Click(int row, int column, MouseButton button) {
    return MoveTo(row, column).ButtonDown(button).ButtonUp(button);
}

Script& Script::Drag(int row, int column, const std::vector<std::pair<int, int>>& through,
                     MouseButton button) {
    // The release happens at the last cell moved to, or at the starting cell when the list is
    // empty.
    MoveTo(row, column).ButtonDown(button);
    for (auto [r, c] : through) MoveTo(r, c);
    return ButtonUp(button);
}

// The default for where is evaluated at the caller, so an unreached check is reported at the line
// that wrote it.
Script& Script::Then(std::function<void()> call, std::source_location where) {
    Add({Step::kCall, 0, 0, 0, std::move(call)});
    steps_.back().where = where;
    return *this;
}

std::vector<std::source_location> Script::TakeUnreachedChecks() {
    std::vector<std::source_location> unreached;
    // Key, shift and mouse steps stay queued in their order; a second call finds no checks unless
    // new ones were added.
    std::erase_if(steps_, [&](const Step& step) {
        if (step.kind != Step::kCall) return false;
        unreached.push_back(step.where);
        return true;
    });
    return unreached;
}

Script::Step Script::Next() {
    // The queue must not be empty; WaitForEvent tests that first.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    return step;
}

void HeadlessBackend::WaitForEvent(Machine& machine, std::optional<uint64_t> deadlineMs) {
    ++idlePoints_;
    // Time jumps to the deadline but moves on by at least 1 ms: from 100, a deadline of 150 gives
    // 150, while 90 or none gives 101.
    clockMs_ = deadlineMs ? std::max(clockMs_ + 1, *deadlineMs) : clockMs_ + 1;
    if (script_.empty()) throw ProgramEnd{0, std::string(kScriptExhausted)};
    // The step has left the queue before it runs, so a Then function may itself add steps to the
    // script.
    Script::Step step = script_.Next();
    switch (step.kind) {
        // Through the pacer, as a front end gives them: one step an idle
        // point goes in at once, into the same bounded buffer.
        case Script::Step::kKeyWord: machine.input.Key(step.value, step.togglesInsert); break;
        case Script::Step::kShiftOn: machine.input.ShiftDown(static_cast<uint8_t>(step.value)); break;
        case Script::Step::kShiftOff: machine.input.ShiftUp(static_cast<uint8_t>(step.value)); break;
        case Script::Step::kMouse: machine.input.Mouse(step.row, step.column, step.value, step.half); break;
        case Script::Step::kCall:
            if (step.call) step.call();
            break;
    }
}

int HeadlessBackend::RunShell(Machine& machine) {
    ++shellRuns_;
    return shell ? shell(machine) : 0;
}

uint8_t CellChar(const Machine& m, int row, int column) {
    return m.videoMemory[CellOffset(row, column)];
}

uint8_t CellAttr(const Machine& m, int row, int column) {
    return m.videoMemory[CellOffset(row, column) + 1];
}

std::string ScreenRowText(const Machine& m, int row) {
    std::string bytes;
    for (int c = 1; c <= kColumns; ++c) bytes += static_cast<char>(CellChar(m, row, c));
    return cp437::ToUtf8(bytes);
}

std::string ScreenText(const Machine& m) {
    std::string out;
    for (int r = 1; r <= kRows; ++r) out += ScreenRowText(m, r) + "\n";
    return out;
}

std::string AttributeDump(const Machine& m) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const uint8_t a = CellAttr(m, r, c);
            // The high digit comes first, so attribute 0x1F reads as 1F and a row is 160 digits
            // long.
            out += kHex[a >> 4];
            out += kHex[a & 15];
        }
        out += '\n';
    }
    return out;
}

}  // namespace platform
