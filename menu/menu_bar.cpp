// The menu bar worked by the user: one interaction (RunMenu) following the
// keyboard and the mouse through titles and pull-downs, the trigger the
// application polls, and the key read of the dialog loops.
#include <algorithm>
#include <string>

#include "menu/menu.h"
#include "menu/menu_state.h"
#include "base/codepage437.h"
#include "support/mouse.h"
#include "support/screen.h"
#include "support/screen_rects.h"

namespace menu {

using detail::Interaction;
using detail::Menus;
using detail::MenuState;

namespace {

constexpr int16_t kShadowAttribute = 8;
constexpr int16_t kNarrowestPulldown = 15;  // pullRight - pullLeft at least

// Every write to the screen hides the pointer first and shows it afterwards.
struct HiddenPointer {
    HiddenPointer() { support::HideMouse(); }
    ~HiddenPointer() { support::ShowMouse(); }
    HiddenPointer(const HiddenPointer&) = delete;
    HiddenPointer& operator=(const HiddenPointer&) = delete;
};

Interaction& Now() { return Menus().run; }
const MenuTitleRecord& Title(int16_t menu) { return Menus().titles[static_cast<size_t>(menu)]; }
MenuTitleRecord& WritableTitle(int16_t menu) { return Menus().titles[static_cast<size_t>(menu)]; }
const MenuItemRecord& Item(int16_t menu, int16_t item) {
    return Menus().items[static_cast<size_t>(menu)][static_cast<size_t>(item)];
}

// The width of a pull-down's text column.
int PullWidth(const MenuTitleRecord& title) { return title.itemWidth == 0 ? 6 : title.itemWidth; }

// Text at a cell in the given colours; what would pass column 80 is cut off
// rather than wrapped onto the next row.
void PutText(int row, int column, std::string_view text, int16_t foreground, int16_t background) {
    if (row < 1 || row > 25 || column < 1 || column > 80) return;
    support::SetColor(foreground, background);
    support::Locate(static_cast<int16_t>(row), static_cast<int16_t>(column));
    support::PrintText(text.substr(0, static_cast<size_t>(81 - column)));
}

// The access letter of a text drawn once more in its own colour, at the cell
// of text position accessPos; only when that position shows part of the text.
template <size_t N>
void PutAccessLetter(int row, int textColumn, const support::FixedText<N>& text, int16_t accessPos,
                     int shownLength, int16_t foreground, int16_t background) {
    if (accessPos < 1 || accessPos > shownLength) return;
    PutText(row, textColumn + accessPos - 1,
            text.view().substr(static_cast<size_t>(accessPos - 1), 1), foreground, background);
}

std::string FramedTitle(const MenuTitleRecord& title) {
    return " " + std::string(title.text.Trimmed()) + " ";
}

void PaintAccessLetters(int16_t foreground) {
    const MenuState& s = Menus();
    HiddenPointer hidden;
    for (int16_t m = 1; m <= kMenus; ++m) {
        const MenuTitleRecord& title = Title(m);
        if (title.state != 1) continue;
        PutAccessLetter(1, title.barColumn + 1, title.text, title.accessPos,
                        static_cast<int>(title.text.Trimmed().size()), foreground, s.menuBackColor);
    }
}

void ShowAccessLetters() { PaintAccessLetters(Menus().accessColor); }
void HideAccessLetters() { PaintAccessLetters(Menus().menuTextColor); }

// Mark, text and trailing blank of an item line, highlighted or in the normal
// colours of its state, with its access letter.
void PaintItemBody(int16_t menu, int16_t j, bool highlighted) {
    const MenuState& s = Menus();
    const MenuTitleRecord& title = Title(menu);
    const MenuItemRecord& item = Item(menu, j);
    const int w = PullWidth(title);
    const int column = title.pullLeft + 1;
    const std::string mark = item.state == 2 ? "»"_cp.str() : " ";
    const std::string_view text(item.text.data(), static_cast<size_t>(w));
    const int16_t back = highlighted ? s.highlightBackColor : s.menuBackColor;
    if (highlighted) {
        PutText(item.row, column, mark + std::string(text) + " ", s.highlightTextColor, back);
    } else {
        PutText(item.row, column, mark, s.menuTextColor, back);
        PutText(item.row, column + 1, text, item.state == 0 ? s.disabledColor : s.menuTextColor,
                back);
        PutText(item.row, column + 1 + w, " ", s.menuTextColor, back);
    }
    if (item.state > 0)
        PutAccessLetter(item.row, column + 1, item.text, item.accessPos, w,
                        highlighted ? s.highlightAccessColor : s.accessColor, back);
}

// HighlightEntry and UnhighlightEntry: the current title or item.
void PaintCurrentEntry(bool highlighted) {
    const Interaction& now = Now();
    if (now.currentMenu == 0) return;
    const MenuState& s = Menus();
    HiddenPointer hidden;
    if (now.currentItem != 0) {
        if (!detail::IsDivider(Item(now.currentMenu, now.currentItem)))
            PaintItemBody(now.currentMenu, now.currentItem, highlighted);
        return;
    }
    const MenuTitleRecord& title = Title(now.currentMenu);
    const int length = static_cast<int>(title.text.Trimmed().size());
    if (highlighted) {
        PutText(1, title.barColumn, FramedTitle(title), s.highlightTextColor, s.highlightBackColor);
        if (!now.mouseMode)
            PutAccessLetter(1, title.barColumn + 1, title.text, title.accessPos, length,
                            s.highlightAccessColor, s.highlightBackColor);
        return;
    }
    PutText(1, title.barColumn, FramedTitle(title),
            title.state == 0 ? s.disabledColor : s.menuTextColor, s.menuBackColor);
    if (title.state > 0)
        PutAccessLetter(1, title.barColumn + 1, title.text, title.accessPos, length, s.accessColor,
                        s.menuBackColor);
}

void HighlightEntry() { PaintCurrentEntry(true); }
void UnhighlightEntry() { PaintCurrentEntry(false); }

void OpenPulldown() {
    Interaction& now = Now();
    const int16_t m = now.currentMenu;
    if (m == 0 || Title(m).state != 1) return;
    const MenuState& s = Menus();
    HiddenPointer hidden;
    MenuTitleRecord& title = WritableTitle(m);
    if (!now.openedBefore[static_cast<size_t>(m)]) {
        // Wide enough for any title of 15 characters, so the saved rectangle
        // also holds the whole highlighted title; kept for the rest of the run.
        if (title.pullRight - title.pullLeft < kNarrowestPulldown)
            title.pullRight = static_cast<int16_t>(title.pullLeft + kNarrowestPulldown);
        support::SaveScreenRect(1, title.pullLeft, std::min<int16_t>(title.pullBottom, 25),
                                std::min<int16_t>(static_cast<int16_t>(title.pullRight + 2), 80),
                                now.savedBackground[static_cast<size_t>(m)]);
        now.openedBefore[static_cast<size_t>(m)] = true;
    }
    now.pulldownOpen = true;

    PutText(1, title.barColumn, FramedTitle(title), s.highlightTextColor, s.highlightBackColor);
    const int w = PullWidth(title);
    const std::string line(static_cast<size_t>(w + 2), "─"_cp.view()[0]);
    const auto frame = [&](int row, std::string_view ends) {
        PutText(row, title.pullLeft, std::string(1, ends[0]) + line + ends[1], s.menuTextColor,
                s.menuBackColor);
    };
    frame(2, "┌┐"_cp);
    for (int16_t j = 1; j <= kItems; ++j) {
        const MenuItemRecord& item = Item(m, j);
        if (item.state < 0) continue;
        if (detail::IsDivider(item)) {
            frame(item.row, "├┤"_cp);
            continue;
        }
        PutText(item.row, title.pullLeft, "│"_cp, s.menuTextColor, s.menuBackColor);
        PaintItemBody(m, j, false);
        PutText(item.row, title.pullLeft + w + 3, "│"_cp, s.menuTextColor, s.menuBackColor);
    }
    const int bottom = title.pullBottom - 1;
    frame(bottom, "└┘"_cp);
    support::PaintAttributes(3, static_cast<int16_t>(title.pullLeft + w + 4),
                             static_cast<int16_t>(bottom),
                             static_cast<int16_t>(title.pullLeft + w + 5), kShadowAttribute);
    support::PaintAttributes(title.pullBottom, static_cast<int16_t>(title.pullLeft + 2),
                             title.pullBottom, static_cast<int16_t>(title.pullLeft + w + 5),
                             kShadowAttribute);
}

// Also takes the title highlight off the bar: row 1 belongs to the image.
void ClosePulldown() {
    Interaction& now = Now();
    if (!now.pulldownOpen) return;
    {
        HiddenPointer hidden;
        support::RestoreScreenRect(1, Title(now.currentMenu).pullLeft,
                                   now.savedBackground[static_cast<size_t>(now.currentMenu)]);
    }
    now.pulldownOpen = false;
}

void Finish(int16_t menu, int16_t item) {
    detail::SetPendingChoice(menu, item);
    Now().finished = true;
}

int16_t Wrap(int value, int count) { return static_cast<int16_t>((value - 1 + count) % count + 1); }

// The next selectable item after `from` in a direction, with wrap-around;
// `from` itself when there is no other.
int16_t StepItem(int16_t from, int direction) {
    const int16_t m = Now().currentMenu;
    int16_t j = from;
    for (int n = 0; n < kItems; ++n) {
        j = Wrap(j + direction, kItems);
        if (detail::IsSelectable(Item(m, j))) return j;
    }
    return from;
}

int16_t StepMenu(int16_t from, int direction) {
    int16_t m = from;
    for (int n = 0; n < kMenus; ++n) {
        m = Wrap(m + direction, kMenus);
        if (detail::IsUsableMenu(m)) return m;
    }
    return from;
}

// "down" at the bar level: the pull-down opens with its first selectable
// item current.
void EnterPulldown() {
    Interaction& now = Now();
    if (!detail::IsUsableMenu(now.currentMenu)) return;
    HideAccessLetters();
    OpenPulldown();
    now.currentItem = detail::IsSelectable(Item(now.currentMenu, 1)) ? int16_t{1} : StepItem(1, +1);
}

bool MatchesLetter(const std::string& key, char letter) {
    return key.size() == 1 && key[0] == letter;
}

// The first usable menu from `from` on (wrapping round) whose title answers
// to the letter; 0 for none.
int16_t FindTitle(const std::string& key, int16_t from) {
    for (int n = 0; n < kMenus; ++n) {
        const int16_t m = Wrap(from + n, kMenus);
        if (detail::IsUsableMenu(m) &&
            MatchesLetter(key, detail::AccessLetter(Title(m).text, Title(m).accessPos)))
            return m;
    }
    return 0;
}

void SearchMenus(const std::string& key) {
    Interaction& now = Now();
    if (const int16_t m = FindTitle(key, now.currentMenu)) {
        now.currentMenu = m;
        EnterPulldown();
    }
}

void SearchItems(const std::string& key) {
    const Interaction& now = Now();
    for (int n = 0; n < kItems; ++n) {
        const int16_t j = Wrap(now.currentItem + n, kItems);
        const MenuItemRecord& item = Item(now.currentMenu, j);
        if (item.state > 0 && !detail::IsDivider(item) &&
            MatchesLetter(key, detail::AccessLetter(item.text, item.accessPos))) {
            ClosePulldown();
            Finish(now.currentMenu, j);
            return;
        }
    }
}

// Alt with a letter, as an action: the letter behind a prefix, for it names
// a title even while a pull-down is open.
constexpr std::string_view kAltLetterPrefix = "Alt+";

bool IsAltLetter(const std::string& action) { return action.starts_with(kAltLetterPrefix); }
std::string LetterOf(const std::string& action) {
    return IsAltLetter(action) ? action.substr(kAltLetterPrefix.size()) : action;
}

std::string TranslateKey(const std::string& k) {
    if (k == support::kEscapeKey) return "escape";
    if (k == support::kSpaceKey) return "";
    if (k == support::kEnterKey) return "enter";
    switch (support::ExtendedKeyScan(k)) {
        case platform::kScanUp: return "up";
        case platform::kScanDown: return "down";
        case platform::kScanLeft: return "left";
        case platform::kScanRight: return "right";
        default: break;
    }
    if (k.size() == 1 && k[0] >= 'a' && k[0] <= 'z')
        return std::string(1, static_cast<char>(k[0] - 'a' + 'A'));
    return k;
}

bool PollPointer() {
    Interaction& now = Now();
    int16_t left = 0, right = 0;
    support::PollMouse(now.pointerRow, now.pointerColumn, left, right);
    return left != 0;
}

// Turns the keyboard and the mouse into one action word, a letter or key.
// "altReleased" needs Alt to go down and up with no key between; the press
// that started the interaction does not count, as altUp starts false.
std::string ReadMenuAction() {
    Interaction& now = Now();
    for (;;) {
        std::string k = support::ReadKey();
        if (support::IsShiftKeyDown(support::kAltBit)) {
            if (k.empty()) {
                if (now.altUp) now.altTapped = true;
            } else {
                now.altTapped = false;
                k = support::AltScanToLetter(k);
                if (!k.empty()) k = std::string(kAltLetterPrefix) + k;
            }
            now.altUp = false;
        } else if (now.altTapped) {
            k = "altReleased";
            now.altTapped = false;
        } else {
            now.altUp = true;
            k = TranslateKey(k);
        }
        if (PollPointer()) k = "mouse";
        if (!k.empty()) return k;
    }
}

void PerformAtBar(const std::string& a) {
    Interaction& now = Now();
    if (a == "up") return;
    if (a == "down") return EnterPulldown();
    if (a == "left" || a == "right") {
        now.currentMenu = StepMenu(now.currentMenu, a == "left" ? -1 : +1);
        return;
    }
    if (a == "enter") {
        if (Title(now.currentMenu).state == 0) return support::Beep();
        return EnterPulldown();
    }
    if (a == "escape" || a == "altReleased") return Finish(0, 0);
    if (a == "mouse") {
        // Alt held with a press below the bar is the application's (Alt with
        // a click): the bar closes and leaves the press to it.
        if (now.pointerRow > 1 && support::IsShiftKeyDown(support::kAltBit)) return Finish(0, 0);
        now.mouseMode = true;
        now.currentItem = 0;
        return HideAccessLetters();
    }
    SearchMenus(LetterOf(a));
}

// Alt with a title's letter while a pull-down is open goes to the next title
// with that letter: titles that share one are stepped through in turn, as
// desktop menus do. A letter no title has picks an item, as without Alt.
void AltLetterInPulldown(const std::string& a) {
    Interaction& now = Now();
    const std::string letter = LetterOf(a);
    const int16_t m = FindTitle(letter, Wrap(now.currentMenu + 1, kMenus));
    if (m == 0) return SearchItems(letter);
    if (m == now.currentMenu) return;
    ClosePulldown();
    now.currentMenu = m;
    now.currentItem = 0;
    EnterPulldown();
}

void PerformInPulldown(const std::string& a) {
    Interaction& now = Now();
    if (a == "up" || a == "down") {
        now.currentItem = StepItem(now.currentItem, a == "up" ? -1 : +1);
        return;
    }
    if (a == "left" || a == "right") {
        ClosePulldown();
        now.currentMenu = StepMenu(now.currentMenu, a == "left" ? -1 : +1);
        now.currentItem = 0;
        return EnterPulldown();
    }
    if (a == "enter") {
        if (Item(now.currentMenu, now.currentItem).state <= 0) return support::Beep();
        ClosePulldown();
        return Finish(now.currentMenu, now.currentItem);
    }
    if (a == "escape") {
        ClosePulldown();
        return Finish(0, 0);
    }
    if (a == "altReleased") {
        ClosePulldown();
        now.currentItem = 0;
        return ShowAccessLetters();
    }
    if (a == "mouse") {
        now.mouseMode = true;
        now.currentItem = 0;
        return;
    }
    if (IsAltLetter(a)) return AltLetterInPulldown(a);
    SearchItems(a);
}

void FollowPointerOnBar() {
    Interaction& now = Now();
    int16_t m = BarMapEntry(now.pointerColumn);
    if (!detail::IsUsableMenu(m)) m = 0;
    if (m == now.currentMenu && now.currentItem != 0) {
        // Back on the open menu's title: no item is current any more, so a
        // release here leaves the pull-down open instead of choosing.
        UnhighlightEntry();
        now.currentItem = 0;
    }
    // A press on the title already current at the bar level opens it too.
    if (m != now.currentMenu || (m != 0 && !now.pulldownOpen)) {
        ClosePulldown();
        now.currentMenu = m;
        now.currentItem = 0;
        OpenPulldown();
    }
}

void FollowPointerInPulldown() {
    Interaction& now = Now();
    int16_t n = 0;
    if (now.pulldownOpen) {
        const MenuTitleRecord& title = Title(now.currentMenu);
        const int line = now.pointerRow - 2;
        if (now.pointerColumn >= title.pullLeft && now.pointerColumn <= title.pullRight &&
            now.pointerRow <= title.pullBottom && line >= 0 && line <= kItems)
            n = Item(now.currentMenu, static_cast<int16_t>(line)).lineItem;
    }
    if (n == now.currentItem) return;
    if (now.currentItem != 0) UnhighlightEntry();
    now.currentItem = n;
    HighlightEntry();
}

void FinishMouseSelection() {
    Interaction& now = Now();
    if (now.currentMenu == 0) return Finish(0, 0);
    if (now.currentItem == 0) {
        if (now.pointerRow == 1) return EnterPulldown();
        ClosePulldown();
        return Finish(0, 0);
    }
    const MenuItemRecord& item = Item(now.currentMenu, now.currentItem);
    if (item.state == 0) return support::Beep();
    ClosePulldown();
    if (detail::IsDivider(item)) return Finish(0, 0);
    Finish(now.currentMenu, now.currentItem);
}

int16_t FirstUsableMenu() {
    for (int16_t m = 1; m <= kMenus; ++m)
        if (detail::IsUsableMenu(m)) return m;
    return 0;
}

}  // namespace

void RunMenu() {
    MenuState& s = Menus();
    if (!s.barEnabled) return;
    // Whatever way the interaction ends, the program ending included.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(s.running);
    s.run = Interaction{};
    Interaction& now = s.run;
    if (PollPointer()) {
        now.mouseMode = true;
    } else {
        // The keyboard starts on the first menu that can be entered (menu 1
        // in any sound definition); with none there is nothing to do.
        now.currentMenu = FirstUsableMenu();
        if (now.currentMenu == 0) return;
        ShowAccessLetters();
    }
    while (!now.finished) {
        if (now.mouseMode) {
            if (PollPointer()) {
                if (now.pointerRow == 1)
                    FollowPointerOnBar();
                else
                    FollowPointerInPulldown();
                continue;
            }
            now.mouseMode = false;
            FinishMouseSelection();
            if (!now.pulldownOpen && !now.finished) ShowAccessLetters();
            continue;
        }
        HighlightEntry();
        const std::string action = ReadMenuAction();
        UnhighlightEntry();
        if (now.currentItem == 0)
            PerformAtBar(action);
        else
            PerformInPulldown(action);
    }
    HideAccessLetters();
}

void CheckMenuTrigger() {
    MenuState& s = Menus();
    if (support::IsShiftKeyDown(support::kAltBit)) {
        if (s.altWasUp) {
            RunMenu();
            s.altWasUp = false;
        }
    } else {
        s.altWasUp = true;
    }
    int16_t row = 0, column = 0, left = 0, right = 0;
    support::PollMouse(row, column, left, right);
    if (row == 1 && left != 0) RunMenu();
}

std::string ReadKeyWithMenus() {
    const std::string k = support::ReadKey();
    MatchShortcutKey(k);
    if (CheckMenuChoice(kChoicePending)) return std::string(kMenuChoiceKey);
    CheckMenuTrigger();
    if (CheckMenuChoice(kChoicePending)) return std::string(kMenuChoiceKey);
    return k;
}

}  // namespace menu
