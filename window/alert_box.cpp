// The alert box: a modal message with up to three command buttons.
#include <algorithm>
#include <array>
#include <cctype>

#include "window/window.h"

namespace window {

namespace {

// Compares the whole caption without regard to case: "cancel" matches, "Cancel all" and an empty
// caption do not.
bool IsCancel(std::string_view caption) {
    std::string upper(caption);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return upper == "CANCEL";
}

}  // namespace

// The result is the 1-based number of the chosen caption. 0 means that the box was not opened, or
// that Escape was pressed and no caption reads Cancel.
int16_t ShowAlert(int16_t style, std::string_view text, int16_t topRow, int16_t leftCol,
                  int16_t bottomRow, int16_t rightCol, std::string_view caption1,
                  std::string_view caption2, std::string_view caption3) {
    if (!(topRow >= 2 && bottomRow <= 25 && leftCol >= 1 && rightCol <= 80)) return 0;
    if (caption1.empty()) {
        caption1 = "OK";
        caption2 = caption3 = {};
    }
    // A third caption without a second is dropped, so the captions in use stand at the front and
    // button n belongs to captions[n - 1].
    if (caption2.empty()) caption3 = {};
    const std::array<std::string_view, 3> captions{caption1, caption2, caption3};

    const int16_t h = NextFreeWindow();
    if (h == 0) return 0;
    // For "OK" and "Cancel" this comes to 3 + 9 + 13 = 25 columns: four cells of brackets and
    // blanks around each caption, and three blanks before, between and after the buttons.
    int needed = 3, count = 0, lengths = 0;
    for (const auto c : captions) {
        if (c.empty()) continue;
        needed += static_cast<int>(c.size()) + 7;
        lengths += static_cast<int>(c.size());
        ++count;
    }
    const int width = rightCol - leftCol + 1, height = bottomRow - topRow + 1;
    if (width < needed || height < 3) return 0;

    OpenWindow(h, topRow, leftCol, bottomRow, rightCol, 0, 7, 0, 7, 15, 0, 0, 0, 1, 1, "");
    // A box outside the window limits opens no window; then nothing may be
    // drawn into whatever window happens to be current.
    if (CurrentWindow() != h) return 0;
    DrawWindowLine(static_cast<int16_t>(height - 1));

    // The added bar ends the last line too, so the loop prints it like the others; an empty text
    // prints one empty line.
    std::string rest = std::string(text) + "|";
    for (size_t bar; (bar = rest.find('|')) != std::string::npos;) {
        PrintInWindow(style, std::string_view(rest).substr(0, bar));
        rest.erase(0, bar + 1);
    }

    // At width 25 with "OK" and "Cancel" the gap is (25 - 16) / 3 = 3, which puts the buttons at
    // columns 4 and 13.
    const int gap =
        (width - (lengths + 4 * count)) / (count + 1);  // never negative: width >= needed
    int column = 0;
    for (int16_t n = 1; n <= count; ++n) {
        const auto caption = captions[static_cast<size_t>(n - 1)];
        column += gap + 1;
        // The first button opens in state 2, the highlighted look, to agree with `current`
        // starting at 1.
        int16_t state = n == 1 ? 2 : 1;
        OpenButton(n, state, caption, static_cast<int16_t>(height), static_cast<int16_t>(column), 0,
                   0, kCommandButton);
        column += static_cast<int>(caption.size()) + 3;
    }

    int16_t result = 0, current = 1;
    for (bool answered = false; !answered;) {
        RunWindowEvents(current, 0);
        switch (const int16_t kind = QueryDialogEvent(0)) {
            case kButtonEvent:
                result = QueryDialogEvent(kEventButton);
                answered = true;
                break;
            case kEnterEvent:
            case kSpaceEvent:
                result = current;
                answered = true;
                break;
            case kTabEvent:
            case kShiftTabEvent:
                SetButtonState(current, 1);
                current = RotateFocus(current, count, kind);
                SetButtonState(current, 2);
                break;
            case kEscapeEvent:
                // Without a match the result stays 0; if several captions read Cancel, the last
                // one counts.
                for (int16_t n = 1; n <= 3; ++n)
                    if (IsCancel(captions[static_cast<size_t>(n - 1)])) result = n;
                answered = true;
                break;
            default: break;
        }
    }
    CloseWindow(h);
    return result;
}

}  // namespace window
