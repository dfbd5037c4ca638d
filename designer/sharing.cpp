// Drawing together through the machine's message channel.
//
// Three images of the design are kept: the host's (every change it has
// sent, in its order), the one last put on screen or sent (`shown`), and the
// screen itself. What the screen holds beyond `shown` is the user's new
// work: it is sent as a change and kept as pending until the host sends it
// back. A cell a pending change sets keeps the user's value on screen
// whatever the host sends for it first: the host orders the pending change
// after those, so its value is the one the host ends with too.
#include "designer/sharing.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <type_traits>
#include <variant>

#include "designer/canvas.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "designer/fonts.h"
#include "formats/drawing_messages.h"
#include "machine/backend.h"
#include "machine/message_channel.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

using formats::DesignEdit;
using formats::SharedCell;
constexpr size_t kCells = formats::kScreenCells;
constexpr int kJoinTimeoutMs = 5000;
constexpr uint64_t kFirstRetryMs = 250, kLastRetryMs = 8000;
constexpr uint64_t kPointerIntervalMs = 20;  // pointer moves sent at most this often
constexpr uint64_t kStrokeSendMs = 8;        // a stroke's cells sent at most this often
constexpr uint64_t kNoteMs = 3000;           // how long the bar says who came or went
constexpr char kSharedMark = '\xF7';         // before the design's name: shared, connected
constexpr char kLostMark = '!';              // shared, the connection lost

// The pointers of the others, in colours of their own (white on them).
constexpr uint8_t kPersonColors[] = {0x4F, 0x2F, 0x5F, 0x6F, 0x3F, 0x1F};

// Where the design is shared at start (--join), kept over the run's start.
struct StartJoin {
    std::string address, name;
};
StartJoin& JoinAtStart() {
    static StartJoin join;
    return join;
}

// A cell of a step of the user's: what it held before and after, and when
// the user wrote it (on the clock of `lastOther`).
struct StepCell {
    std::array<char, 2> before{}, after{};
    uint64_t written = 0;
};
struct OwnStep {
    std::map<uint16_t, StepCell> cells;
    std::optional<int16_t> fontBefore, fontAfter;
    uint64_t fontWritten = 0;
};

struct SharingState {
    bool joined = false;
    std::string address, name;
    uint64_t designer = 0;  // this designer's id for the whole run
    uint16_t person = 0;
    formats::DrawingRole role = formats::DrawingRole::kDraw;
    bool shared = false;    // the host's design came: the screen is the shared one
    bool welcomed = false;  // and the connection that brought it is up
    platform::ChannelState seenState = platform::ChannelState::kClosed;
    std::string lostReason;
    uint64_t retryAtMs = 0, retryDelayMs = kFirstRetryMs;

    std::string host = formats::BlankScreen(), shown = formats::BlankScreen();
    int16_t hostFont = 0, shownFont = 0;
    std::deque<formats::Change> pending;
    uint32_t lastNumber = 0;
    std::array<uint16_t, kCells> pendingCells{};  // pending changes setting each cell
    int pendingFonts = 0;

    // A clock of writes: when someone else last changed each cell.
    uint64_t clock = 0;
    std::array<uint64_t, kCells> lastOther{};
    uint64_t lastOtherFont = 0;
    std::deque<OwnStep> undo, redo;
    bool stepOpen = false;

    uint32_t syncToken = 0, syncedToken = 0;
    std::map<uint16_t, PersonDrawing> people;
    std::string designName;   // the host's name for the design
    std::string barTitle;     // what the bar's title shows now
    std::string note;         // someone came or went: shown in the title a while
    uint64_t noteUntilMs = 0;
    uint8_t sentRow = 0, sentColumn = 0;
    uint64_t pointerSentMs = 0, strokeSentMs = 0, sharedAtMs = ~uint64_t{0};
    bool inHook = false;
};

SharingState& Sharing() {
    static SharingState state;
    return state;
}

// A designer id of its own for each join: the host takes its changes as
// new ones whatever it had from an earlier one.
uint64_t NewDesignerId() {
    std::random_device random;
    return static_cast<uint64_t>(random()) << 32 | random();
}

platform::MessageChannel& Channel() { return support::Hardware().channel; }
uint64_t NowMs() { return support::Hardware().backend().NowMs(); }

void Send(const formats::DrawingMessage& message) { Channel().Send(formats::EncodeDrawingMessage(message)); }

size_t CellIndex(const SharedCell& c) { return static_cast<size_t>((c.row - 1) * formats::kColumns + c.column - 1); }

// Puts cells on screen, wherever the design's row 1 is kept.
void ShowCells(const std::string& cells) {
    support::HideMouse();
    ShowDesign(ScreenImageOfCells(cells));
    support::ShowMouse();
}

void ShowFont(int16_t font) {
    if (State().draw.fontNumber == font) return;
    State().draw.fontNumber = font;
    if (font >= 1 && font <= formats::kHighestFont) SelectFont(font);
}

// The user's own edit: into `shown`, the pending changes and the channel.
void SendOwn(const DesignEdit& edit) {
    SharingState& s = Sharing();
    formats::ApplyEdit(edit, s.shown);
    if (edit.font) s.shownFont = *edit.font;
    for (const SharedCell& c : edit.cells) ++s.pendingCells[CellIndex(c)];
    if (edit.font) ++s.pendingFonts;
    s.pending.push_back({++s.lastNumber, edit});
    // Before the host's welcome it waits: the Hello must go first (anything
    // else first is refused), and the welcome sends every pending change.
    if (s.welcomed) Send(s.pending.back());
}

// What the screen holds that `shown` does not: the user's new work.
DesignEdit NewWork(const std::string& cells) {
    const SharingState& s = Sharing();
    DesignEdit edit;
    for (size_t i = 0; i < kCells; ++i)
        if (cells[2 * i] != s.shown[2 * i] || cells[2 * i + 1] != s.shown[2 * i + 1])
            edit.cells.push_back({static_cast<uint8_t>(i / formats::kColumns + 1),
                                  static_cast<uint8_t>(i % formats::kColumns + 1),
                                  static_cast<uint8_t>(cells[2 * i]), static_cast<uint8_t>(cells[2 * i + 1])});
    if (State().draw.fontNumber != s.shownFont) edit.font = State().draw.fontNumber;
    return edit;
}

OwnStep& OpenStep() {
    SharingState& s = Sharing();
    if (!s.stepOpen || s.undo.empty()) {
        s.undo.emplace_back();
        if (s.undo.size() > UndoHistory::kDefaultDepth) s.undo.pop_front();
        s.redo.clear();
        s.stepOpen = true;
    }
    return s.undo.back();
}

// Sends the user's new work as part of the open undo step. A watcher's
// screen goes back to the shared design instead.
void SendNewWork() {
    SharingState& s = Sharing();
    if (!s.joined || !s.shared) return;
    const std::string cells = DesignCells();
    const DesignEdit edit = NewWork(cells);
    if (edit.cells.empty() && !edit.font) return;
    if (s.role == formats::DrawingRole::kWatch) {
        ShowCells(s.shown);
        ShowFont(s.shownFont);
        return;
    }
    OwnStep& step = OpenStep();
    for (const SharedCell& c : edit.cells) {
        const auto i = static_cast<uint16_t>(CellIndex(c));
        auto [at, fresh] = step.cells.try_emplace(i);
        if (fresh) at->second.before = {s.shown[2 * i], s.shown[2 * i + 1]};
        at->second.after = {static_cast<char>(c.character), static_cast<char>(c.attribute)};
        at->second.written = ++s.clock;
    }
    if (edit.font) {
        if (!step.fontBefore) step.fontBefore = s.shownFont;
        step.fontAfter = edit.font;
        step.fontWritten = ++s.clock;
    }
    SendOwn(edit);
}

void Acknowledged(uint32_t number) {
    SharingState& s = Sharing();
    while (!s.pending.empty() && s.pending.front().number <= number) {
        const DesignEdit& edit = s.pending.front().edit;
        formats::ApplyEdit(edit, s.host);
        if (edit.font) s.hostFont = *edit.font;
        for (const SharedCell& c : edit.cells) --s.pendingCells[CellIndex(c)];
        if (edit.font) --s.pendingFonts;
        s.pending.pop_front();
    }
}

// Someone else's change: on screen wherever no pending change of the user's
// sets the cell.
void OthersChange(const DesignEdit& edit, std::string& cells) {
    SharingState& s = Sharing();
    formats::ApplyEdit(edit, s.host);
    if (edit.font) s.hostFont = *edit.font;
    for (const SharedCell& c : edit.cells) {
        const size_t i = CellIndex(c);
        if (s.pendingCells[i]) continue;
        cells[2 * i] = s.shown[2 * i] = static_cast<char>(c.character);
        cells[2 * i + 1] = s.shown[2 * i + 1] = static_cast<char>(c.attribute);
        s.lastOther[i] = ++s.clock;
    }
    if (edit.font && !s.pendingFonts) {
        s.shownFont = *edit.font;
        s.lastOtherFont = ++s.clock;
    }
}

// The host's design after a (re)connection: what it holds, with the user's
// changes it had not yet accepted on top, sent again.
void Welcomed(const formats::Welcome& w, std::string& cells) {
    SharingState& s = Sharing();
    const bool first = !s.shared;
    s.shared = s.welcomed = true;
    s.person = w.person;
    s.role = w.role;
    s.people.clear();
    Acknowledged(w.lastAccepted);
    s.host = w.screen;
    s.hostFont = w.font;
    std::string mine = s.host;
    int16_t font = s.hostFont;
    for (const formats::Change& c : s.pending) {
        formats::ApplyEdit(c.edit, mine);
        if (c.edit.font) font = *c.edit.font;
    }
    for (size_t i = 0; i < kCells; ++i)
        if (mine.compare(2 * i, 2, cells, 2 * i, 2) != 0 && !first) s.lastOther[i] = ++s.clock;
    cells = s.shown = mine;
    s.shownFont = font;
    for (const formats::Change& c : s.pending) Send(c);
    s.designName = w.designName;
    if (first) {
        State().history = UndoHistory{};
        s.undo.clear();
        s.redo.clear();
        s.stepOpen = false;
    }
    s.lostReason.clear();
    s.retryDelayMs = kFirstRetryMs;
}

void Note(std::string text) {
    SharingState& s = Sharing();
    s.note = std::move(text);
    s.noteUntilMs = NowMs() + kNoteMs;
}

// The bar's title: who came or went for a moment, else the design's name
// marked shared (or lost).
void UpdateBar() {
    SharingState& s = Sharing();
    if (!s.shared) return;
    const bool noting = !s.note.empty() && NowMs() < s.noteUntilMs;
    const std::string title =
        noting ? s.note : std::string(1, s.welcomed ? kSharedMark : kLostMark) + s.designName;
    if (title == s.barTitle) return;
    s.barTitle = title;
    RetitleDesign(title);
}

// The others' pointers, marked on the frame in their colours.
void ShowPointers() {
    std::vector<platform::PointerMark> marks;
    if (Sharing().welcomed)
        for (const auto& [person, p] : Sharing().people)
            if (p.row != 0) marks.push_back({p.row, p.column, kPersonColors[person % std::size(kPersonColors)]});
    if (marks != support::Hardware().pointerMarks) support::Hardware().pointerMarks = std::move(marks);
}

// Takes every message that has arrived; the screen shows the outcome.
void Receive() {
    SharingState& s = Sharing();
    platform::MessageChannel& channel = Channel();
    if (channel.state() != s.seenState) {
        s.seenState = channel.state();
        if (s.seenState == platform::ChannelState::kOpen) Send(formats::Hello{s.designer, s.name});
        if (s.seenState == platform::ChannelState::kLost) {
            s.lostReason = channel.reason();
            s.welcomed = false;
            s.retryAtMs = NowMs() + s.retryDelayMs;
            s.retryDelayMs = std::min(s.retryDelayMs * 2, kLastRetryMs);
        }
    }
    std::optional<std::string> bytes = channel.TakeMessage();
    if (!bytes) return;
    std::string cells = DesignCells();
    const std::string before = cells;
    const int16_t fontBefore = s.shownFont;
    for (; bytes; bytes = channel.TakeMessage()) {
        formats::DecodedDrawingMessages decoded = formats::DecodeHostMessages(*bytes);
        // A host that sends what it must not is left, saying why.
        if (!decoded.error.empty()) {
            channel.Close();
            s.seenState = platform::ChannelState::kLost;
            s.lostReason = "the host sent a broken message (" + decoded.error + ")";
            s.welcomed = false;
            break;
        }
        for (formats::DrawingMessage& message : decoded.messages) std::visit(
            [&](auto& m) {
                using M = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<M, formats::Welcome>) {
                    Welcomed(m, cells);
                } else if constexpr (std::is_same_v<M, formats::Changed>) {
                    if (!s.welcomed) return;
                    if (m.person == s.person)
                        Acknowledged(m.number);
                    else
                        OthersChange(m.edit, cells);
                } else if constexpr (std::is_same_v<M, formats::Joined>) {
                    // Those already there come with the Welcome: only a newcomer is news.
                    if (m.arriving) Note("+" + m.name);
                    s.people[m.person] = {m.person, m.name, m.role == formats::DrawingRole::kWatch, 0, 0};
                } else if constexpr (std::is_same_v<M, formats::Left>) {
                    if (auto it = s.people.find(m.person); it != s.people.end()) Note("-" + it->second.name);
                    s.people.erase(m.person);
                } else if constexpr (std::is_same_v<M, formats::PointerMoved>) {
                    if (auto it = s.people.find(m.person); it != s.people.end()) {
                        it->second.row = m.row;
                        it->second.column = m.column;
                    }
                } else if constexpr (std::is_same_v<M, formats::Synced>) {
                    s.syncedToken = m.token;
                }
            },
            message);
    }
    if (cells != before) ShowCells(cells);
    if (s.shownFont != fontBefore) ShowFont(s.shownFont);
}

void SendPointer() {
    SharingState& s = Sharing();
    if (!s.welcomed || NowMs() < s.pointerSentMs + kPointerIntervalMs) return;
    const platform::Machine& m = support::Hardware();
    uint8_t row = 0, column = 0;
    if (m.PointerShown() && m.PointerRow() > 1) {
        row = static_cast<uint8_t>(m.PointerRow());
        column = static_cast<uint8_t>(m.PointerColumn());
    }
    if (row == s.sentRow && column == s.sentColumn) return;
    s.sentRow = row;
    s.sentColumn = column;
    s.pointerSentMs = NowMs();
    Send(formats::Pointer{row, column});
}

void Reconnect() {
    SharingState& s = Sharing();
    if (Channel().state() != platform::ChannelState::kLost || NowMs() < s.retryAtMs) return;
    Channel().Open(s.address);
}

// Waits for a condition on what arrives, in real time: the host is another
// program.
template <typename Done>
bool WaitFor(int timeoutMs, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Receive();
        if (done()) return true;
        if (Channel().state() != platform::ChannelState::kConnecting &&
            Channel().state() != platform::ChannelState::kOpen)
            return false;
        if (std::chrono::steady_clock::now() >= end) return false;
        Channel().WaitForActivity(20);
    }
}

// Takes a step of the user's back (undo) or again (redo): each of its cells
// to the other value, unless someone else wrote it since.
void Travel(std::deque<OwnStep>& from, std::deque<OwnStep>& to) {
    SharingState& s = Sharing();
    if (!s.joined || !s.shared) return;
    SendNewWork();
    s.stepOpen = false;
    if (from.empty()) return;
    OwnStep step = std::move(from.back());
    from.pop_back();
    OwnStep back;
    DesignEdit edit;
    for (const auto& [i, cell] : step.cells) {
        if (s.lastOther[i] > cell.written) continue;
        edit.cells.push_back({static_cast<uint8_t>(i / formats::kColumns + 1),
                              static_cast<uint8_t>(i % formats::kColumns + 1),
                              static_cast<uint8_t>(cell.before[0]), static_cast<uint8_t>(cell.before[1])});
        // Taken again, the step puts back what it took.
        back.cells[i] = {cell.after, cell.before, ++s.clock};
    }
    if (step.fontBefore && s.lastOtherFont <= step.fontWritten) {
        edit.font = *step.fontBefore;
        back.fontBefore = step.fontAfter;
        back.fontAfter = step.fontBefore;
        back.fontWritten = ++s.clock;
    }
    to.push_back(std::move(back));
    if (edit.cells.empty() && !edit.font) return;
    std::string cells = DesignCells();
    formats::ApplyEdit(edit, cells);
    SendOwn(edit);
    ShowCells(cells);
    if (edit.font) ShowFont(*edit.font);
}

// At the machine's polls: while the user draws (a stroke, a shape being
// dragged), what is drawn so far goes out, so the others see it grow. The
// host's changes wait for the main loop: a shape's outline is put back
// from the design as it was when the drag began.
void WhileDrawing() {
    SharingState& s = Sharing();
    if (s.inHook || State().activity != Activity::kDrawing || NowMs() < s.strokeSentMs + kStrokeSendMs) return;
    s.inHook = true;
    s.strokeSentMs = NowMs();
    SendNewWork();
    s.inHook = false;
}

}  // namespace

bool JoinDrawing(const std::string& address, const std::string& name, std::string& error) {
    SharingState& s = Sharing();
    platform::MessageChannel& channel = Channel();
    if (!channel.Available()) {
        error = "This display has no network.";
        return false;
    }
    if (s.joined) LeaveDrawing();
    s = SharingState{};
    s.designer = NewDesignerId();
    s.address = address;
    s.name = name.substr(0, formats::kPersonNameSize);
    for (char& c : s.name)
        if (static_cast<uint8_t>(c) < 32 || static_cast<uint8_t>(c) == 255) c = '?';
    channel.Open(address);
    s.joined = true;
    support::Hardware().channelHook = WhileDrawing;
    if (WaitFor(kJoinTimeoutMs, [&] { return s.welcomed; })) {
        State().currentFileName.clear();  // Save writes a local copy only through Save As
        UpdateBar();
        return true;
    }
    error = channel.state() == platform::ChannelState::kLost ? channel.reason() : "the host did not answer";
    if (!s.lostReason.empty()) error = s.lostReason;
    channel.Close();
    s.joined = false;
    support::Hardware().channelHook = nullptr;
    return false;
}

std::string DefaultDrawingName() {
    const char* user = std::getenv("USER");
    return user && *user ? std::string(user).substr(0, formats::kPersonNameSize) : "guest";
}

void LeaveDrawing() {
    SharingState& s = Sharing();
    if (!s.joined) return;
    // What the user drew last goes out before the door closes.
    SendNewWork();
    if (s.shared && !s.pending.empty()) SyncWithHost(2000);
    Channel().Close();
    support::Hardware().channelHook = nullptr;
    s.joined = false;
    s.welcomed = false;
    s.people.clear();
    support::Hardware().pointerMarks.clear();
    if (s.shared) RetitleDesign(s.designName);
}

void ForgetSharing() { Sharing() = SharingState{}; }

bool DrawingShared() { return Sharing().joined; }
bool WatchingDrawing() { return Sharing().joined && Sharing().role == formats::DrawingRole::kWatch; }

void ShareDrawing() {
    SharingState& s = Sharing();
    if (!s.joined) return;
    // The main loop passes many times a millisecond after each wake: once
    // in each is enough, and a joined designer at rest stays idle.
    if (NowMs() == s.sharedAtMs) return;
    s.sharedAtMs = NowMs();
    SendNewWork();
    Receive();
    SendPointer();
    ShowPointers();
    UpdateBar();
    Reconnect();
}

void JoinDrawingAtStart(const std::string& address, const std::string& name) { JoinAtStart() = {address, name}; }

void JoinStartDrawing() {
    const StartJoin join = JoinAtStart();
    if (join.address.empty()) return;
    std::string error;
    if (!JoinDrawing(join.address, join.name, error)) window::ShowNote("Could not join the drawing:|" + error);
}


void NoteSharedUndoStep() {
    SharingState& s = Sharing();
    if (!s.joined) return;
    SendNewWork();
    s.stepOpen = false;
    // The step opens with its first cell; one that changes nothing is none.
}

void UndoOwnChange() { Travel(Sharing().undo, Sharing().redo); }

void RedoOwnChange() { Travel(Sharing().redo, Sharing().undo); }

bool SyncWithHost(int timeoutMs) {
    SharingState& s = Sharing();
    if (!s.joined) return false;
    SendNewWork();
    // Waiting on the host anyway: a lost connection is tried again at once.
    if (Channel().state() == platform::ChannelState::kLost) Channel().Open(s.address);
    if (!s.welcomed && !WaitFor(timeoutMs, [&] { return s.welcomed; })) return false;
    const uint32_t token = ++s.syncToken;
    Send(formats::Sync{token});
    return WaitFor(timeoutMs, [&] { return s.syncedToken == token && s.pending.empty(); });
}

std::vector<PersonDrawing> PeopleDrawing() {
    std::vector<PersonDrawing> out;
    for (const auto& [person, p] : Sharing().people) out.push_back(p);
    return out;
}

std::string DrawingConnection() {
    const SharingState& s = Sharing();
    if (!s.joined) return "not drawing together";
    if (s.welcomed) return "drawing together at " + s.address;
    return "connection lost (" + s.lostReason + "); drawing on, reconnecting";
}

}  // namespace designer
