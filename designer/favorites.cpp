// The favourites and the Change Favorite dialog.
#include "designer/favorites.h"

#include <charconv>
#include <iterator>

#include "designer/char_chart.h"
#include "designer/designer_state.h"
#include "designer/menu_items.h"
#include "menu/menu.h"
#include "base/codepage437.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

// The 0 holds the place of the favourite's digit, which FavoriteItemText writes over it.
constexpr auto kLeftArrow = "Favorite 0 ──-> "_cp;
constexpr auto kRightArrow = " <──-"_cp;
// Counted from 0, so it must move with any change to the words before the digit in kLeftArrow.
constexpr int16_t kNumberPosition = 9;  // where the digit stands in the entry
// The same digit counted from 1: it is the tenth character of the entry.
constexpr int16_t kAccessPosition = 10;

// The dialog's window interior on the screen and its rows and columns.
constexpr int16_t kTop = 7, kLeft = 17, kBottom = 15, kRight = 63;
constexpr int16_t kOptionRow = 2, kFirstOptionColumn = 3, kOptionStep = 7;
constexpr int16_t kCodeRow = 4, kFieldColumn = 28, kFieldWidth = 4, kFieldMaxLength = 3;
constexpr int16_t kPreviewRow = 6, kPreviewColumn = 14;
constexpr int16_t kButtonRow = 9, kOkColumn = 6, kChartColumn = 17, kCancelColumn = 32;

// Buttons by handle: the options are the favourites' numbers.
enum Handle : int16_t { kOk = kFavoriteCount + 1, kChart, kCancel };
constexpr int16_t kCodeField = 1;

// What the dialog remembers between events. The new character is not kept here: it stands as text
// in the edit field until OK reads it, so leaving by Cancel or Escape changes no favourite.
struct Dialog {
    int16_t favorite = 1;  // the option that is on
    int16_t focus = 0;     // a button handle, or 0 while the field is edited

    // Opens the edit field again under the same handle to put a new text in it, and brings the
    // preview into line.
    void PutCode(std::optional<uint8_t> code) const {
        int16_t fore = 15, back = 0;
        const std::string text = code ? std::to_string(*code) : "";
        window::OpenEditField(kCodeField, text, kCodeRow, kFieldColumn, fore, back, kFieldWidth,
                              kFieldMaxLength);
        ShowPreview(code);
    }
    // Both texts are five characters wide, so each fully covers the one before.
    static void ShowPreview(std::optional<uint8_t> code) {
        window::LocateInWindow(kPreviewRow, kPreviewColumn);
        window::PrintInWindow(-1, code ? std::string(5, static_cast<char>(*code)) : "  ?  ");
    }
    static std::optional<uint8_t> TypedCode() {
        return ParseCharCode(window::GetEditFieldText(kCodeField));
    }
    // The old button goes off before `favorite` changes, and picking the option already on leaves
    // it on. The field takes the new favourite's stored character, so a code typed but not
    // accepted is lost. The focus is left to the caller.
    void Pick(int16_t n) {
        window::SetButtonState(favorite, 1);
        favorite = n;
        window::SetButtonState(favorite, 2);
        PutCode(FavoriteChar(n));
    }
    // Field, the favourite that is on, OK, Chart, Cancel, and round again.
    void MoveFocus(int16_t tabKind) {
        // The six options share one stop; the 1 here only holds its place, since the favourite
        // that is on is used instead.
        static constexpr int16_t kOrder[] = {0, 1, kOk, kChart, kCancel};
        constexpr auto kPlaces = static_cast<int16_t>(std::size(kOrder));
        // Places from 0: the field 0, the options 1, then OK, Chart and Cancel 2 to 4.
        const int16_t place = focus == 0 ? 0 : focus <= kFavoriteCount ? 1 : focus - kOk + 2;
        // Only the command buttons show the focus by their state. An option's state says which
        // favourite is on, so moving the focus must not touch it.
        if (focus >= kOk) window::SetButtonState(focus, 1);
        // RotateFocus counts places from 1. From Chart (handle 8) the place is 8 - 7 + 2 = 3,
        // passed as 4; Tab gives 5, back to 4 here, which is Cancel.
        const int16_t next = window::RotateFocus(place + 1, kPlaces, tabKind) - 1;
        focus = next == 1 ? favorite : kOrder[next];
        if (focus >= kOk) window::SetButtonState(focus, 2);
    }
};

void OpenCommandButton(int16_t handle, std::string_view caption, int16_t column) {
    int16_t state = 1;
    window::OpenButton(handle, state, caption, kButtonRow, column, kButtonRow, column,
                       window::kCommandButton);
}

// Gives favourite n its character and its entry the new text.
void SetFavorite(int16_t n, uint8_t c) {
    // Stored first, because the menu entry is made from the stored character. n must be 1 to 6.
    State().favorites[static_cast<size_t>(n - 1)] = c;
    ShowFavoriteInMenu(n);
}

}  // namespace

void ShowFavoriteInMenu(int16_t n) {
    menu::DefineMenuEntry(kCharMenu, ItemNumber(FavoriteItem(n)), 1,
                          FavoriteItemText(n, FavoriteChar(n)), kAccessPosition);
}

// One digit is written, so n must stay below 10. Favourite 3 with code 65 reads "Favorite 3", the
// arrow, "AAAAA" and the closing arrow.
std::string FavoriteItemText(int16_t n, uint8_t c) {
    std::string text(kLeftArrow.view());
    text[kNumberPosition] = static_cast<char>('0' + n);
    return text + std::string(5, static_cast<char>(c)) + std::string(kRightArrow.view());
}

// A number outside 1 to 6 gives character 0 instead of reading past the favourites.
uint8_t FavoriteChar(int16_t n) {
    if (n < 1 || n > kFavoriteCount) return 0;
    return State().favorites[static_cast<size_t>(n - 1)];
}

// Blanks are cut from both ends, then the whole rest must be digits: " 65 " gives 65, while "6 5",
// "-1", "256" and an empty field give nothing. A number too big for `value` is caught by `error`.
std::optional<uint8_t> ParseCharCode(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value > 255)
        return std::nullopt;
    return static_cast<uint8_t>(value);
}

void ChangeFavoriteDialog() {
    support::ShowMouse();
    int16_t top = kTop, left = kLeft, bottom = kBottom, right = kRight;
    window::OpenWindow(1, top, left, bottom, right, 0, 7, State().draw.titleForeColor,
                       State().draw.titleBackColor, 15, 0, 0, 0, 1, 1, "Change Favorite");
    window::LocateInWindow(1, kFirstOptionColumn);
    window::PrintInWindow(-1, "Favorite:");
    for (int16_t n = 1; n <= kFavoriteCount; ++n) {
        // Favourite 1 opens as the one that is on, to agree with Dialog's starting value.
        int16_t state = n == 1 ? 2 : 1;
        // Favourite 3 stands at column 3 + 2 * 7 = 17.
        const auto column = static_cast<int16_t>(kFirstOptionColumn + (n - 1) * kOptionStep);
        window::OpenButton(n, state, std::string(1, static_cast<char>('0' + n)), kOptionRow, column,
                           kOptionRow, column, window::kOptionButton);
    }
    window::LocateInWindow(kCodeRow, kFirstOptionColumn);
    window::PrintInWindow(-1, "Character code (0-255):");
    window::LocateInWindow(kPreviewRow, kFirstOptionColumn);
    window::PrintInWindow(-1, "Preview:");
    window::DrawWindowLine(kButtonRow - 1);
    OpenCommandButton(kOk, "OK", kOkColumn);
    OpenCommandButton(kChart, "Chart...", kChartColumn);
    OpenCommandButton(kCancel, "CANCEL", kCancelColumn);

    Dialog d;
    // This opens the edit field, so it must come before the loop, which reads the field.
    d.PutCode(FavoriteChar(d.favorite));
    // Returns whether the dialog may close: after a bad code it stays open, with the text still
    // there to be mended.
    const auto accept = [&]() {
        const std::optional<uint8_t> code = Dialog::TypedCode();
        if (code)
            SetFavorite(d.favorite, *code);
        else
            window::ShowNote("Type a character code from 0 to 255.");
        return code.has_value();
    };
    // The chart starts from the typed code, or from the favourite's stored character when the
    // field holds no valid one. A pick only fills the field; OK is still needed to keep it.
    const auto chart = [&]() {
        const std::optional<uint8_t> typed = Dialog::TypedCode();
        if (const auto picked = ChooseFromChart(typed.value_or(FavoriteChar(d.favorite))))
            d.PutCode(*picked);
    };
    for (bool done = false; !done;) {
        window::RunWindowEvents(d.focus, d.focus == 0 ? kCodeField : 0);
        const int16_t kind = window::QueryDialogEvent(0);
        // Follows the typing: the preview shows question marks' place-holder text while the field
        // holds no valid code.
        if (d.focus == 0) Dialog::ShowPreview(Dialog::TypedCode());
        const bool onOption = d.focus >= 1 && d.focus <= kFavoriteCount;
        switch (kind) {
            case window::kButtonEvent: {
                const int16_t button = window::QueryDialogEvent(window::kEventButton);
                if (button <= kFavoriteCount) {
                    d.Pick(button);
                    d.focus = button;
                } else if (button == kOk) {
                    done = accept();
                } else if (button == kChart) {
                    chart();
                } else {
                    done = true;
                }
                break;
            }
            case window::kEditFieldEvent: d.focus = 0; break;
            // Enter accepts from the field, an option or OK; Space accepts on OK alone. On Chart
            // and Cancel both keys work the button.
            case window::kEnterEvent:
            case window::kSpaceEvent:
                if (d.focus == kCancel)
                    done = true;
                else if (d.focus == kChart)
                    chart();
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
                if (d.focus == 0) {
                    // Up and Down step the code in the field.
                    const int code = Dialog::TypedCode().value_or(FavoriteChar(d.favorite));
                    // Adding 255 modulo 256 is a step back without going negative: 0 goes to 255,
                    // and forward 255 goes to 0.
                    d.PutCode(static_cast<uint8_t>((code + (forward ? 1 : 255)) % 256));
                } else if (onOption) {
                    // Steps round 1 to 6: forward 6 gives 6 % 6 + 1 = 1, back 1 gives 5 % 6 + 1 =
                    // 6. The 6, and the 4 as two less, must follow kFavoriteCount.
                    d.Pick(static_cast<int16_t>((d.favorite + (forward ? 0 : 4)) % 6 + 1));
                    d.focus = d.favorite;
                }
                break;
            }
            default: break;
        }
    }
    // Each way out of the loop ends here, so the window is closed and the pointer hidden again as
    // the caller had it.
    window::CloseWindow(1);
    support::HideMouse();
}

}  // namespace designer
