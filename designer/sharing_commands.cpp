// The Share menu's commands.
#include "designer/sharing_commands.h"

#include <iterator>
#include <optional>
#include <tuple>
#include <string>

#include "designer/changes.h"
#include "designer/designer_state.h"
#include "designer/sharing.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

// The dialog's window interior on the screen and its rows and columns.
constexpr int16_t kTop = 8, kLeft = 8, kBottom = 16, kRight = 72;
// These rows and columns count from the window's interior, which is 9 rows by 65 columns (8 to 16,
// 8 to 72). The address field starts at column 12 and shows 50 characters, so it ends at column 61
// and still fits; it accepts up to 200.
constexpr int16_t kAddressRow = 2, kNameRow = 4, kLabelColumn = 3, kFieldColumn = 12;
constexpr int16_t kAddressWidth = 50, kAddressMaxLength = 200, kNameWidth = 24;
constexpr int16_t kButtonRow = 7, kOkColumn = 18, kCancelColumn = 36;
// Fields and buttons are numbered separately, so 1 is both the address field and OK. A handle
// means something only together with its kind, and 0 stands for none.
enum Handle : int16_t { kAddressField = 1, kNameField = 2, kOk = 1, kCancel = 2 };

struct JoinAnswer {
    std::string address, name;
};

// Asks for the host's address and the name to show; nothing when cancelled.
std::optional<JoinAnswer> AskWhereToJoin() {
    support::ShowMouse();
    int16_t top = kTop, left = kLeft, bottom = kBottom, right = kRight;
    window::OpenWindow(1, top, left, bottom, right, 0, 7, State().draw.titleForeColor,
                       State().draw.titleBackColor, 15, 0, 0, 0, 1, 1, "Join Drawing");
    window::LocateInWindow(kAddressRow, kLabelColumn);
    window::PrintInWindow(-1, "Address:");
    window::LocateInWindow(kNameRow, kLabelColumn);
    window::PrintInWindow(-1, "Name:");
    int16_t fore = 15, back = 0;
    window::OpenEditField(kAddressField, "ws://", kAddressRow, kFieldColumn, fore, back, kAddressWidth,
                          kAddressMaxLength);
    window::OpenEditField(kNameField, DefaultDrawingName(), kNameRow, kFieldColumn, fore, back, kNameWidth,
                          kNameWidth);
    window::DrawWindowLine(kButtonRow - 1);
    for (const auto& [handle, caption, column] :
         {std::tuple{kOk, "OK", kOkColumn}, std::tuple{kCancel, "CANCEL", kCancelColumn}}) {
        int16_t state = 1;
        window::OpenButton(handle, state, caption, kButtonRow, column, kButtonRow, column,
                           window::kCommandButton);
    }
    // The places Tab goes round: the two fields, then the buttons.
    static constexpr struct {
        // Each place has one nonzero handle, so a nonzero button tells that the focus is on a
        // button and not in a field.
        int16_t field, button;
    } kPlaces[] = {{kAddressField, 0}, {kNameField, 0}, {0, kOk}, {0, kCancel}};
    // Counts from 1, hence the `place - 1` at each lookup.
    int16_t place = 1;
    std::optional<JoinAnswer> answer;
    for (bool done = false; !done;) {
        const auto& at = kPlaces[place - 1];
        window::RunWindowEvents(at.button, at.field);
        const int16_t kind = window::QueryDialogEvent(0);
        // Reads both fields while the window is still open; the answer holds its own strings, so
        // it outlasts CloseWindow.
        const auto accept = [&] {
            answer = JoinAnswer{window::GetEditFieldText(kAddressField), window::GetEditFieldText(kNameField)};
            done = true;
        };
        switch (kind) {
            case window::kButtonEvent:
                if (window::QueryDialogEvent(window::kEventButton) == kOk) accept();
                else done = true;
                break;
            case window::kEditFieldEvent:
                // Keeps the Tab order in step when a field is entered directly, so that the next
                // Tab goes on from there.
                place = window::QueryDialogEvent(window::kEventField) == kNameField ? 2 : 1;
                break;
            case window::kEnterEvent:
                // Enter in either field accepts just as on OK; only with the focus on CANCEL does
                // it leave the answer empty.
                if (at.button == kCancel) done = true;
                else accept();
                break;
            case window::kEscapeEvent: done = true; break;
            case window::kTabEvent:
            case window::kShiftTabEvent:
                // `at` still refers to the place being left, since it was bound before `place`
                // changes. Going from place 3 to 4 puts OK back to state 1 and gives CANCEL state
                // 2.
                if (at.button) window::SetButtonState(at.button, 1);
                place = window::RotateFocus(place, static_cast<int16_t>(std::size(kPlaces)), kind);
                if (kPlaces[place - 1].button) window::SetButtonState(kPlaces[place - 1].button, 2);
                break;
            default: break;
        }
    }
    window::CloseWindow(1);
    support::HideMouse();
    return answer;
}

void Tell(const std::string& text) {
    support::ShowMouse();
    window::ShowNote(text);
    support::HideMouse();
}

}  // namespace

void JoinDrawingCommand() {
    if (DrawingShared()) return Tell("You are drawing together already:|Leave Drawing first.");
    // The host's design takes the place of the one on screen.
    if (!SaveChangesFirst()) return;
    // Asked only after unsaved changes are dealt with; cancelling here leaves the design on screen
    // and nothing joined.
    const std::optional<JoinAnswer> where = AskWhereToJoin();
    if (!where) return;
    std::string error;
    if (!JoinDrawing(where->address, where->name, error)) Tell("Could not join the drawing:|" + error);
}

void LeaveDrawingCommand() {
    if (!DrawingShared()) return Tell("You are not drawing together.");
    LeaveDrawing();
    Tell("You left the drawing. The design stays here|as a copy: Save As keeps it.");
}

void WhoIsDrawingCommand() {
    if (!DrawingShared()) return Tell("You are not drawing together.");
    // PeopleDrawing leaves this user out, so "You" is put in by hand. With one watcher named Ann
    // the text ends "||You|Ann (watching)".
    std::string text = DrawingConnection() + "||You" + (WatchingDrawing() ? " (watching)" : "");
    for (const PersonDrawing& p : PeopleDrawing()) text += "|" + p.name + (p.watching ? " (watching)" : "");
    Tell(text);
}

}  // namespace designer
