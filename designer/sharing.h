// Drawing together, the designer's side: a design shared through a host.
// Each undo step the designer takes becomes a change the host orders and
// sends to everyone; the host's changes are put on the screen, which stays
// the one copy of the design the designer sees. Undo and redo take back the
// user's own steps only, leaving cells others have changed since.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace designer {

// Joins the drawing at a host's address (ws://HOST:PORT/TOKEN) under a name
// the others are shown, and waits (a few seconds at most) for the host's
// design, which replaces the one on screen. False, with the reason in
// `error`, when no host answered; the design is then as it was.
bool JoinDrawing(const std::string& address, const std::string& name, std::string& error);
// The name a user is shown by until they give another: their user name.
std::string DefaultDrawingName();
// The design stays on screen as a local copy.
void LeaveDrawing();
bool DrawingShared();
// A new run of the designer: nothing shared.
void ForgetSharing();
// Whether this designer may only watch.
bool WatchingDrawing();

// `vitrano --join ADDRESS`: the design is shared from the start, once the
// designer stands in its main loop (a failure is told in a note).
void JoinDrawingAtStart(const std::string& address, const std::string& name);
void JoinStartDrawing();

// A pass of the main loop at rest: sends the user's changes, puts the
// host's on screen, shows who is where, and reconnects a lost connection.
void ShareDrawing();
// An undo step begins (RecordUndoStep): what was changed before it is the
// step before.
void NoteSharedUndoStep();
// Ctrl-Z and Ctrl-Y while shared: the user's own last change taken back,
// or taken again.
void UndoOwnChange();
void RedoOwnChange();

// Waits until the host has answered a request sent after everything this
// designer sent, so its changes are accepted and everything the host
// ordered before is on screen. False when the connection failed or the
// host did not answer within `timeoutMs` (of real time).
bool SyncWithHost(int timeoutMs);

struct PersonDrawing {
    uint16_t person = 0;
    std::string name;
    bool watching = false;
    uint8_t row = 0, column = 0;  // the pointer's cell; row 0: off the design
};
// Everyone else joined, in the order they came.
std::vector<PersonDrawing> PeopleDrawing();
// The connection in words, for the bar and Who Is Drawing...
std::string DrawingConnection();

}  // namespace designer
