// The key reference, from the dispatch tables.
#include "designer/key_reference.h"

#include <cctype>
#include <map>

#include "designer/block_mode.h"
#include "designer/char_sets.h"
#include "designer/menu_items.h"
#include "menu/menu.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

constexpr size_t kNameWidth = 16;  // the key names' column
constexpr size_t kLineWidth = 61;  // the widest line the list shows whole

// A key's line, what it does wrapped under its own column.
void AddKey(std::vector<std::string>& lines, std::string_view name, std::string_view does) {
    std::string line(name);
    line.resize(kNameWidth, ' ');
    size_t at = 0;
    while (at < does.size()) {
        size_t take = std::min(does.size() - at, kLineWidth - kNameWidth);
        if (at + take < does.size()) {
            const size_t blank = does.rfind(' ', at + take);
            if (blank != std::string_view::npos && blank > at) take = blank - at;
        }
        line += does.substr(at, take);
        lines.push_back(line);
        line.assign(kNameWidth, ' ');
        at += take;
        while (at < does.size() && does[at] == ' ') ++at;
    }
}

void AddHeading(std::vector<std::string>& lines, std::string_view heading) {
    if (!lines.empty()) lines.emplace_back();
    lines.emplace_back(heading);
}

// The bar's titles by their access letters: titles that share one take
// turns, in the bar's order.
void AddMenuKeys(std::vector<std::string>& lines) {
    AddKey(lines, "Alt or F10", "shows the bar's letters; a letter then opens its menu");
    std::map<char, std::string> titles;
    std::vector<char> order;
    for (int16_t m = 1; m <= menu::kMenus; ++m) {
        const menu::MenuTitleRecord& title = menu::MenuTitle(m);
        if (title.state < 0 || title.accessPos < 1) continue;
        const std::string_view text = title.text.view();
        if (static_cast<size_t>(title.accessPos) > text.size()) continue;
        const auto letter = static_cast<char>(
            std::toupper(static_cast<unsigned char>(text[static_cast<size_t>(title.accessPos - 1)])));
        std::string name(title.text.Trimmed());
        if (titles.count(letter) == 0) order.push_back(letter);
        titles[letter] += (titles[letter].empty() ? "" : ", then ") + name;
    }
    for (const char letter : order)
        AddKey(lines, std::string("Alt+") + letter, "opens " + titles[letter]);
}

}  // namespace

std::vector<std::string> KeyReferenceLines() {
    std::vector<std::string> lines;
    AddHeading(lines, "On the design");
    AddKey(lines, "Letters, signs", "type at the text cursor in the drawing colours");
    AddKey(lines, "Arrows", "move the text cursor");
    AddKey(lines, "Shift+Arrows",
           "draw a line from the cursor in a box mode, or grow the block in Select Block Mode");
    for (const KeyCommand& command : MainLoopKeys()) AddKey(lines, command.name, command.does);
    const int first = kCharSetFirstKey;
    AddKey(lines, "F" + std::to_string(first) + " to F" + std::to_string(first + kCharSetKeys - 1),
           "type the characters of the current character set");

    AddHeading(lines, "The Edit menu's keys");
    for (const EditKeyBinding& binding : EditKeys()) {
        const menu::MenuItemRecord& item = menu::MenuItem(kEditMenu, ItemNumber(binding.item));
        // The item's name, without the keys the entry shows beside it.
        const std::string_view text = item.text.Trimmed();
        AddKey(lines, binding.name, text.substr(0, text.find("  ")));
    }

    AddHeading(lines, "The menu bar");
    AddMenuKeys(lines);
    AddKey(lines, "Arrows, Enter", "move through the menus and choose; Escape leaves them");
    // The window's and the page's own key: no table of the designer holds it.
    AddKey(lines, "F11", "full screen, in the window and the page");
    return lines;
}

void ShowKeyReference() {
    std::vector<std::string> entries{""};  // the list's entries start at 1
    for (std::string& line : KeyReferenceLines()) entries.push_back(std::move(line));
    support::ShowMouse();
    window::ShowListBox(entries, static_cast<int16_t>(entries.size() - 1));
    support::HideMouse();
}

}  // namespace designer
