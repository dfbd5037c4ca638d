// The alert box: a modal message with up to three command buttons, placed by
// the caller or centred from its text and buttons.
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

// The room a button takes on the bottom row: its caption in "< >" with the
// gaps around it.
constexpr int kButtonMargin = 7;
constexpr int kButtonsMargin = 3;

// An alert box's captions as shown: none stands for "OK", and none after an
// empty one.
std::array<std::string_view, 3> ShownCaptions(std::array<std::string_view, 3> captions) {
    if (captions[0].empty()) captions = {"OK", {}, {}};
    if (captions[1].empty()) captions[2] = {};
    return captions;
}

// The columns the buttons need: each caption in "< >" with its gaps.
int ButtonsWidth(const std::array<std::string_view, 3>& captions) {
    int width = kButtonsMargin;
    for (const auto c : captions)
        if (!c.empty()) width += static_cast<int>(c.size()) + kButtonMargin;
    return width;
}

// Draws the box, the buttons with `focus` highlighted; its window's handle,
// or 0 when it cannot be shown.
int16_t DrawAlert(int16_t style, std::string_view text, int16_t topRow, int16_t leftCol,
                  int16_t bottomRow, int16_t rightCol,
                  const std::array<std::string_view, 3>& captions, int16_t focus) {
    if (!(topRow >= 2 && bottomRow <= 25 && leftCol >= 1 && rightCol <= 80)) return 0;

    const int16_t h = NextFreeWindow();
    if (h == 0) return 0;
    int lengths = 0;
    int16_t count = 0;
    for (const auto c : captions) {
        if (c.empty()) continue;
        lengths += static_cast<int>(c.size());
        ++count;
    }
    const int width = rightCol - leftCol + 1, height = bottomRow - topRow + 1;
    if (width < ButtonsWidth(captions) || height < 3) return 0;

    OpenWindow(h, topRow, leftCol, bottomRow, rightCol, 0, 7, 0, 7, 15, 0, 0, 0, 1, 1, "");
    // A box outside the window limits opens no window; then nothing may be
    // drawn into whatever window happens to be current.
    if (CurrentWindow() != h) return 0;
    DrawWindowLine(static_cast<int16_t>(height - 1));

    std::string rest = std::string(text) + "|";
    for (size_t bar; (bar = rest.find('|')) != std::string::npos;) {
        PrintInWindow(style, std::string_view(rest).substr(0, bar));
        rest.erase(0, bar + 1);
    }

    const int gap =
        (width - (lengths + 4 * count)) / (count + 1);  // never negative: the buttons fit
    int column = 0;
    for (int16_t n = 1; n <= count; ++n) {
        const auto caption = captions[static_cast<size_t>(n - 1)];
        column += gap + 1;
        int16_t state = n == focus ? 2 : 1;
        OpenButton(n, state, caption, static_cast<int16_t>(height), static_cast<int16_t>(column), 0,
                   0, kCommandButton);
        column += static_cast<int>(caption.size()) + 3;
    }
    return h;
}

int16_t CountCaptions(const std::array<std::string_view, 3>& captions) {
    return static_cast<int16_t>(std::count_if(captions.begin(), captions.end(),
                                              [](std::string_view c) { return !c.empty(); }));
}

// The alert box proper; `focus` is the button that has the focus first.
int16_t RunAlert(int16_t style, std::string_view text, int16_t topRow, int16_t leftCol,
                 int16_t bottomRow, int16_t rightCol, std::array<std::string_view, 3> captions,
                 int16_t focus) {
    captions = ShownCaptions(captions);
    const int16_t count = CountCaptions(captions);
    int16_t current = focus >= 1 && focus <= count ? focus : 1;
    const int16_t h =
        DrawAlert(style, text, topRow, leftCol, bottomRow, rightCol, captions, current);
    if (h == 0) return 0;

    int16_t result = 0;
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
            // The arrows stop at the end buttons rather than go round as Tab
            // does: Right from a safe answer on the right must not land on
            // the one that replaces or discards.
            case kLeftEvent:
            case kUpEvent:
            case kRightEvent:
            case kDownEvent: {
                const bool forward = kind == kRightEvent || kind == kDownEvent;
                SetButtonState(current, 1);
                current =
                    static_cast<int16_t>(std::clamp<int>(current + (forward ? 1 : -1), 1, count));
                SetButtonState(current, 2);
                break;
            }
            case kEscapeEvent:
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

// Where a centred box stands: its interior and frame inside rows 2..25 and
// columns 1..80, and a short box no lower than row 10, where the eye looks
// first.
constexpr int kScreenColumns = 80;
constexpr int kInteriorTop = 3, kInteriorRows = 22, kInteriorColumns = 78;
constexpr int kLowestTop = 10;
constexpr int kTextMargin = 3;  // blanks either side of the longest line

}  // namespace

int16_t ShowAlert(int16_t style, std::string_view text, int16_t topRow, int16_t leftCol,
                  int16_t bottomRow, int16_t rightCol, std::string_view caption1,
                  std::string_view caption2, std::string_view caption3) {
    return RunAlert(style, text, topRow, leftCol, bottomRow, rightCol,
                    {caption1, caption2, caption3}, 1);
}

int16_t Ask(const Question& question) {
    const std::array<std::string_view, 3> answers = ShownCaptions(question.answers);
    int lines = 1, longest = 0, line = 0;
    for (const char c : question.text) {
        if (c == '|') {
            ++lines;
            line = 0;
        } else {
            longest = std::max(longest, ++line);
        }
    }
    const int width =
        std::min(std::max(longest + 2 * kTextMargin, ButtonsWidth(answers)), kInteriorColumns);
    const int height = lines + 2;  // the divider and the buttons' row below the text
    const int top = std::min(kLowestTop, kInteriorTop + (kInteriorRows - height) / 2);
    const int left = (kScreenColumns - width) / 2 + 1;
    return RunAlert(static_cast<int16_t>(question.layout), question.text, static_cast<int16_t>(top),
                    static_cast<int16_t>(left), static_cast<int16_t>(top + height - 1),
                    static_cast<int16_t>(left + width - 1), answers, question.defaultAnswer);
}

int16_t OpenNoteBox(std::string_view text, int16_t topRow, int16_t leftCol, int16_t bottomRow,
                    int16_t rightCol) {
    return DrawAlert(static_cast<int16_t>(BoxText::kCentred), text, topRow, leftCol, bottomRow,
                     rightCol, ShownCaptions({}), 1);
}

void ShowNote(std::string_view text, BoxText layout) { Ask({.text = text, .layout = layout}); }

}  // namespace window
