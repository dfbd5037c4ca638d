// The function keys' character sets and the Character Sets dialog.
#include "designer/char_sets.h"

#include <iterator>

#include "base/codepage437.h"
#include "designer/char_chart.h"
#include "designer/designer_state.h"
#include "designer/menu_items.h"
#include "menu/menu.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "window/window.h"

namespace designer {

namespace {

// The ten sets as they ship, eight characters each.
constexpr auto kShipped =
    "┌┐└┘─│├┤" "╔╗╚╝═║╠╣" "█▀▄▌▐░▒▓" "←→↑↓↔↕◄►" "┬┴┼╞╡╪╥╨"
    "╒╕╘╛╓╖╙╜" "╦╩╬╟╢╫╤╧" "☺☻♥♦♣♠•◘" "■▲▼○◙♪♫☼" "±≥≤÷≈°√²"_cp;
// One byte per character, 10 x 8 = 80 in all. DefaultCharSets indexes the text without a check, so
// a character too few would make it read past the end.
static_assert(kShipped.view().size() == kCharSetCount * kCharSetKeys);

// The scan code of F2: F1's code plus 2 - 1.
constexpr int16_t kFirstKeyScan = platform::kScanF1 + kCharSetFirstKey - 1;
constexpr int16_t kItemAccessPosition = 1;

// The dialog's window interior on the screen and its rows and columns.
constexpr int16_t kTop = 7, kLeft = 8, kBottom = 14, kRight = 72;
constexpr int16_t kSetRow = 2, kFirstColumn = 3, kSetStep = 6;
constexpr int16_t kKeyLabelRow = 4, kKeyRow = 5, kKeyStep = 7;
constexpr int16_t kButtonRow = 8, kOkColumn = 20, kCancelColumn = 36;

// Buttons by handle: the sets' options 1..10, then the keys, OK, Cancel.
constexpr int16_t kFirstKeyButton = kCharSetCount + 1;
// The handles run 1 to 10 for the sets, 11 to 18 for the keys, 19 for OK and 20 for Cancel. The
// event loop tells the groups apart by comparing handles, so this order must stay.
constexpr int16_t kOk = kFirstKeyButton + kCharSetKeys, kCancel = kOk + 1;

CharSets& Sets() { return State().charSets; }

std::string KeyCaption(uint8_t c) { return std::string(1, static_cast<char>(c)); }

// The dialog edits its own copy of the sets. Only accepting writes it back, so Cancel and Escape
// drop both the chosen set and any characters picked from the chart.
struct Dialog {
    CharSets sets = Sets();
    int16_t focus = 0;  // a button handle

    int16_t Chosen() const { return static_cast<int16_t>(sets.current + 1); }
    // Closes and reopens the eight buttons to give them the current set's characters. State 2
    // marks the one with the focus, so focus must be up to date before this is called.
    void ShowKeys() const {
        for (int16_t k = 0; k < kCharSetKeys; ++k) {
            const auto handle = static_cast<int16_t>(kFirstKeyButton + k);
            const auto column = static_cast<int16_t>(kFirstColumn + k * kKeyStep);
            window::CloseButton(handle);
            int16_t state = handle == focus ? 2 : 1;
            window::OpenButton(handle, state,
                               KeyCaption(sets.sets[static_cast<size_t>(sets.current)][static_cast<size_t>(k)]),
                               kKeyRow, column, kKeyRow, column, window::kCommandButton);
        }
    }
    void Pick(int16_t set) {
        // Chosen() is worked out from sets.current, so the old option has to be switched off
        // before current changes.
        window::SetButtonState(Chosen(), 1);
        sets.current = static_cast<int16_t>(set - 1);
        window::SetButtonState(Chosen(), 2);
        ShowKeys();
    }
    void Chart(int16_t key) {
        uint8_t& c = sets.sets[static_cast<size_t>(sets.current)][static_cast<size_t>(key)];
        // A chart left without a choice leaves the character as it was.
        if (const auto picked = ChooseFromChart(c)) c = *picked;
        ShowKeys();
    }
    // Places: the chosen set, the eight keys, OK, Cancel; round again.
    void MoveFocus(int16_t tabKind) {
        // All ten options count as place 1. Key handles 11 to 18 become places 2 to 9, OK is 10
        // and Cancel 11, which is the kCharSetKeys + 3 places to rotate through.
        const int16_t place = focus <= kCharSetCount ? 1 : focus - kFirstKeyButton + 2;
        // Options are passed over here and below: their state shows which set is chosen, not where
        // the focus is, and must survive Tab.
        if (focus >= kFirstKeyButton) window::SetButtonState(focus, 1);
        const int16_t next = window::RotateFocus(place, kCharSetKeys + 3, tabKind);
        focus = next == 1 ? Chosen() : static_cast<int16_t>(kFirstKeyButton + next - 2);
        if (focus >= kFirstKeyButton) window::SetButtonState(focus, 2);
    }
};

void OpenCommandButton(int16_t handle, std::string_view caption, int16_t column) {
    int16_t state = 1;
    window::OpenButton(handle, state, caption, kButtonRow, column, kButtonRow, column,
                       window::kCommandButton);
}

}  // namespace

CharSets DefaultCharSets() {
    CharSets sets;
    // The shipped text is one flat run, so key k of set n is at n * 8 + k: the fourth key of the
    // third set is character 2 * 8 + 3 = 19.
    for (size_t n = 0; n < sets.sets.size(); ++n)
        for (size_t k = 0; k < kCharSetKeys; ++k)
            sets.sets[n][k] = static_cast<uint8_t>(kShipped.view()[n * kCharSetKeys + k]);
    return sets;
}

// Function keys arrive as two characters, a zero and a scan code; anything else is turned away
// before the scan is read. F2 gives 0 and F9 gives 7.
std::optional<int16_t> CharSetKeyOf(const std::string& key) {
    if (key.size() != 2 || key[0] != '\0') return std::nullopt;
    const int scan = support::ExtendedKeyScan(key);
    if (scan < kFirstKeyScan || scan >= kFirstKeyScan + kCharSetKeys) return std::nullopt;
    return static_cast<int16_t>(scan - kFirstKeyScan);
}

// The key is not checked: it must be 0 to 7, as CharSetKeyOf gives it.
uint8_t CharSetChar(int16_t key) {
    const CharSets& s = Sets();
    return s.sets[static_cast<size_t>(s.current)][static_cast<size_t>(key)];
}

void StepCharSet(int16_t by) {
    CharSets& s = Sets();
    // The remainder of a negative number is negative in C++, hence the added count and second
    // remainder. From set 0 by -1: -1 + 10 = 9, the last set; from 9 by 1: 10 % 10 = 0.
    s.current = static_cast<int16_t>(((s.current + by) % kCharSetCount + kCharSetCount) % kCharSetCount);
    ShowCharSetInMenu();
}

std::string CharSetItemText() {
    const CharSets& s = Sets();
    const CharSet& set = s.sets[static_cast<size_t>(s.current)];
    return "Set " + std::to_string(s.current + 1) + " (F2-F9): " + std::string(set.begin(), set.end());
}

void ShowCharSetInMenu() {
    menu::DefineMenuEntry(kCharMenu, static_cast<int16_t>(CharItem::CharacterSets), 1,
                          CharSetItemText(), kItemAccessPosition);
}

void CharacterSetsDialog() {
    support::ShowMouse();
    int16_t top = kTop, left = kLeft, bottom = kBottom, right = kRight;
    window::OpenWindow(1, top, left, bottom, right, 0, 7, State().draw.titleForeColor,
                       State().draw.titleBackColor, 15, 0, 0, 0, 1, 1, "Character Sets");
    window::LocateInWindow(1, kFirstColumn);
    window::PrintInWindow(-1, "Set:");
    Dialog d;
    for (int16_t n = 1; n <= kCharSetCount; ++n) {
        int16_t state = n == d.Chosen() ? 2 : 1;
        const auto column = static_cast<int16_t>(kFirstColumn + (n - 1) * kSetStep);
        window::OpenButton(n, state, std::to_string(n), kSetRow, column, kSetRow, column,
                           window::kOptionButton);
    }
    for (int16_t k = 0; k < kCharSetKeys; ++k) {
        window::LocateInWindow(kKeyLabelRow, static_cast<int16_t>(kFirstColumn + 1 + k * kKeyStep));
        window::PrintInWindow(-1, "F" + std::to_string(k + 2));
    }
    window::DrawWindowLine(kButtonRow - 1);
    OpenCommandButton(kOk, "OK", kOkColumn);
    OpenCommandButton(kCancel, "CANCEL", kCancelColumn);
    // The focus starts on the chosen option, set before ShowKeys so that no key is drawn as
    // focused.
    d.focus = d.Chosen();
    d.ShowKeys();

    const auto accept = [&d] {
        // The menu text is built from the shared sets, so they are replaced before the entry is
        // shown anew.
        Sets() = d.sets;
        ShowCharSetInMenu();
        return true;
    };
    const auto onKey = [&d] { return d.focus >= kFirstKeyButton && d.focus < kOk; };
    for (bool done = false; !done;) {
        window::RunWindowEvents(d.focus, 0);
        const int16_t kind = window::QueryDialogEvent(0);
        switch (kind) {
            case window::kButtonEvent: {
                const int16_t button = window::QueryDialogEvent(window::kEventButton);
                if (button <= kCharSetCount) {
                    // The focus moves before Pick, whose ShowKeys then redraws a key that had it
                    // as unfocused.
                    d.focus = button;
                    d.Pick(button);
                } else if (button < kOk) {
                    d.focus = button;
                    d.Chart(static_cast<int16_t>(button - kFirstKeyButton));
                } else {
                    done = button == kOk ? accept() : true;
                }
                break;
            }
            case window::kEnterEvent:
            case window::kSpaceEvent:
                // Cancel closes and a key opens its chart for Enter and Space alike. Elsewhere
                // Enter accepts, from an option as well as from OK, while Space accepts only on
                // OK.
                if (d.focus == kCancel)
                    done = true;
                else if (onKey())
                    d.Chart(static_cast<int16_t>(d.focus - kFirstKeyButton));
                else if (kind == window::kEnterEvent || d.focus == kOk)
                    done = accept();
                break;
            case window::kEscapeEvent: done = true; break;
            case window::kTabEvent:
            case window::kShiftTabEvent: d.MoveFocus(kind); break;
            case window::kUpEvent:
            case window::kDownEvent:
            case window::kLeftEvent:
            case window::kRightEvent: {
                const bool forward = kind == window::kDownEvent || kind == window::kRightEvent;
                if (d.focus <= kCharSetCount) {
                    // Chosen() counts from 1, so adding 0 before the remainder and 1 after it
                    // steps forward: 3 gives 4, and 10 gives 1. Backward adds 8: 5 gives 13 % 10 +
                    // 1 = 4, and 1 gives 10.
                    d.Pick(static_cast<int16_t>((d.Chosen() + (forward ? 0 : kCharSetCount - 2)) %
                                                    kCharSetCount +
                                                1));
                    d.focus = d.Chosen();
                } else if (onKey()) {
                    window::SetButtonState(d.focus, 1);
                    // The same round trip over the keys, counted from 0: forward from F9 is 8 % 8
                    // = 0, F2, and backward from F2 is 7, F9. On OK and Cancel the arrows do
                    // nothing.
                    const int k = (d.focus - kFirstKeyButton + (forward ? 1 : kCharSetKeys - 1)) %
                                  kCharSetKeys;
                    d.focus = static_cast<int16_t>(kFirstKeyButton + k);
                    window::SetButtonState(d.focus, 2);
                }
                break;
            }
            default: break;
        }
    }
    // Each way out of the loop ends here, with the pointer hidden again as the caller had it.
    window::CloseWindow(1);
    support::HideMouse();
}

}  // namespace designer
