// The machine the program runs on: it stands in for the PC, its BIOS and the
// mouse driver. It holds the hardware state, answers the software interrupts
// the program issues, and shows itself through one backend.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ega_palette.h"
#include "base/screen_geometry.h"
#include "machine/dos.h"
#include "machine/input_pacer.h"
#include "machine/message_channel.h"

namespace platform {

class Backend;

// The screen's geometry, as the machine's video memory holds it.
using screen::CellOffset;
using screen::kColourTextSegment;
using screen::kColumns;
using screen::kMonoTextSegment;
using screen::kRows;
using screen::OnScreen;
inline constexpr int kVideoBytes = static_cast<int>(screen::kBytes);
inline constexpr int kGlyphLines = 14;
// A segment of ordinary memory where the program hands buffers to services
// that take a far address (the glyph table of a font load).
inline constexpr uint16_t kTransferSegment = 0x5000;

// The adapter's 16 text colours, as 0xRRGGBB.
inline constexpr std::array<uint32_t, 16> kEgaPalette = ega::kPalette;

// The attribute the mouse driver's text pointer gives the cell under it:
// screen mask 77FFh and cursor mask 7700h invert the colours and drop blink
// and intensity. Backends apply it to the presented frame only.
constexpr uint8_t PointerCellAttribute(uint8_t attr) {
    return static_cast<uint8_t>((attr & 0x77) ^ 0x77);
}

using Glyph = std::array<uint8_t, kGlyphLines>;
using GlyphTable = std::array<Glyph, 256>;

// The register record of a software interrupt.
struct Registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, flags = 0, ds = 0, es = 0;
};

struct Cursor {
    int row = 1, column = 1;  // 1-based
    bool visible = true;
    uint8_t startLine = 6, endLine = 7;  // in 8-line units
    bool operator==(const Cursor&) const = default;
};

// The button bits of the mouse driver, as every backend reports them.
enum MouseButton : uint16_t { kLeftButton = 1, kRightButton = 2 };

// A cell the frame shows marked, over what video memory holds there: where
// another person's pointer is. Backends apply it to the presented frame
// only, as they do the mouse pointer; the program never reads it back.
struct PointerMark {
    int row = 1, column = 1;  // 1-based
    uint8_t attribute = 0;    // the colours the cell is shown in
    bool operator==(const PointerMark&) const = default;
};

// The frame's cells as the backends show them: video memory with the
// pointer marks' colours.
std::array<uint8_t, kVideoBytes> MarkedVideo(const std::array<uint8_t, kVideoBytes>& video,
                                              const std::vector<PointerMark>& marks);

struct MouseEvent {
    int x = 0, y = 0;      // driver pixels, 8 per cell
    uint16_t buttons = 0;  // MouseButton bits
    // The half of its cell the pointer is on (0 upper, 1 lower), where the
    // backend knows it: -1 for one that reports cells only. The driver's
    // position stays in whole cells, as the program rounds it.
    int half = -1;
};

struct MouseDriver {
    bool installed = true;          // a pointer device is there
    uint16_t resetAnswer = 0xFFFF;  // what function 0 answers in AX
    int cursorFlag = -1;            // shown when 0; hidden after reset
    MouseEvent state;               // what the program last read
    std::deque<MouseEvent> queue;   // reported, not yet read
    int readsOfState = 0;           // position reads that returned `state`
    int xMin = 0, xMax = 639, yMin = 0, yMax = 199;
    int calls = 0;  // interrupts issued to the driver
};

struct SpeakerEvent {
    enum Kind { kBeep, kTone } kind = kBeep;
    int frequency = 0;  // Hz
    int ticks = 0;      // 1/18.2 s
    bool operator==(const SpeakerEvent&) const = default;
};

// The beep is the console bell: its pitch and length.
inline constexpr int kBeepFrequency = 896;
inline constexpr int kBeepMs = 250;

// How long a speaker request lasts, in milliseconds (a tone lasts its timer
// ticks at 18.2 a second).
constexpr int SoundDurationMs(const SpeakerEvent& e) {
    if (e.kind == SpeakerEvent::kBeep) return kBeepMs;
    return (e.ticks > 0 ? e.ticks : 0) * 10000 / 182;
}

// Thrown to end the program: it unwinds to main, which lets the backend give
// the terminal back or close the window.
struct ProgramEnd {
    int status = 0;
    std::string reason;
};

// Why the program is asked to end from outside it.
enum class EndRequest : uint8_t {
    kWindowClosed,  // the user closed the window: the program may ask first
    kSignal,        // the process was told to end, or its terminal went away
};

class Machine {
public:
    explicit Machine(Backend& backend);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // --- hardware state (backends read it; the program reaches it through
    // support/ and the interrupt services) ---
    std::array<uint8_t, kVideoBytes> videoMemory{};
    uint8_t videoMode = 3;
    Cursor cursor;
    GlyphTable glyphs{};
    uint32_t glyphGeneration = 0;    // changes with every font load
    std::deque<uint16_t> keyBuffer;  // BIOS key words, at most kKeyBufferSize
    uint8_t shiftState = 0;
    uint8_t typematicDelay = 1, typematicRate = 12;
    MouseDriver mouse;
    std::vector<SpeakerEvent> speakerLog;
    std::array<uint8_t, 65536> transferMemory{};
    Dos dos;
    // What the front end reads goes in through here (input_pacer.h).
    InputPacer input{*this};
    MessageChannel channel;
    std::vector<PointerMark> pointerMarks;

    // Registered by the program, asked when it is to end from outside. True:
    // the program ends itself in its own time (it asks the user first;
    // TakeEndRequest hands it the request). False, or none registered: it
    // has done at once what it must (kept the user's work) and is ended.
    std::function<bool(EndRequest)> endRequestHook;
    // Registered by the program, called on every poll while the channel is
    // open or connecting: its chance to send what it changed in the middle
    // of something that does not return to its main loop (a stroke).
    std::function<void()> channelHook;
    // Registered by the program, asked where it is ended with no chance to
    // write a file (a web page left): the bytes of the record that keeps the
    // user's work, or empty when nothing needs keeping. Must not wait.
    std::function<std::string()> rescueRecordHook;
    // What to tell the user on standard error once the screen is given back
    // (where the work went when the program was ended from outside).
    std::string endNote;

    Backend& backend() { return backend_; }
    // Whether the backend has a pointer device (decides the mouse driver).
    bool HasPointerDevice() const;

    // --- the services the program calls ---
    // Issues software interrupt `number` (video 10h, keyboard 16h, mouse 33h);
    // other numbers and functions leave the registers as they are.
    void Interrupt(int number, Registers& regs);
    // The BIOS key read without waiting: the next key word, or 0.
    uint16_t ReadKey();
    // The shift-state byte (as the keyboard service reports it).
    uint8_t ReadShiftState();
    void Beep();
    void Tone(int frequency, int ticks);
    // Runs the command interpreter through the backend; returns its exit code.
    int RunShell();
    // Why the backend has no shell to run, or empty when it has one.
    std::string_view ShellMissing() const;
    // The host's clipboard through the backend, as UTF-8 text.
    void SetClipboardText(std::string_view utf8);
    std::optional<std::string> ClipboardText();
    // The program says whether it holds work that is not saved.
    void NoteUnsavedWork(bool unsaved);
    bool unsavedWork = false;
    // The address of far memory, or nullptr when nothing is mapped there.
    uint8_t* FarPointer(uint16_t segment, uint16_t offset, size_t length);
    // Brings the current frame to the screen now (before a shell or the end).
    void PresentNow();

    // --- input as it goes in (the pacer's, or a test's, any time) ---
    // A key into the BIOS buffer; a full buffer drops it with the beep.
    // False when it was dropped.
    bool PushKey(uint16_t word);
    void SetShiftState(uint8_t state);
    // The beep of a key dropped for a full buffer: one per beep's length, as
    // the sound of one beep covers the keys dropped while it lasts.
    void BufferFullBeep();
    // A pointer report in cells (1-based) with the buttons held, and the
    // half of the cell it is on where the backend knows it.
    void ReportMouse(int row, int column, uint16_t buttons, int half = -1);
    // Position of the pointer as it is to be shown (the newest report).
    int PointerRow() const;
    int PointerColumn() const;
    bool PointerShown() const { return mouse.installed && mouse.cursorFlag == 0; }

    // --- ending from outside (backends) ---
    // Hands the program a request to end; throws `end` unless the program
    // takes it to carry out itself.
    void RequestEnd(EndRequest why, const ProgramEnd& end);
    // The program's side: true once, after a request it took.
    bool TakeEndRequest();

    // Every input service polls: takes the backend's events, presents the
    // frame when it changed, and waits in the backend once the program has
    // polled a while and found nothing new. A change is presented once the
    // program has settled (that idle point), so all it draws in answer to
    // one key goes out as one frame; a program that stays busy for longer
    // than a frame still shows a frame each display interval.
    void Poll();
    // A poll found something new (a key, a mouse change, a shift change).
    void NoteInputSeen() { idlePolls_ = 0; }

    // How many polls in a row with nothing new make an idle point.
    static constexpr int kIdlePolls = 40;
    // How many position reads see each reported mouse state before the next
    // one queued: a program reads the mouse at several places of one pass
    // (the menu bar's trigger, then a stroke), and each of them must see a
    // press, however fast the release followed it.
    static constexpr int kMouseHoldReads = 4;
    // The keys the BIOS buffer holds (16 words, one always free).
    static constexpr size_t kKeyBufferSize = 15;
    // Reported pointer states not yet read at most; past it the newest
    // report takes the last one's place.
    static constexpr size_t kMouseQueueLimit = 256;

private:
    void VideoInterrupt(Registers& r);
    void KeyboardInterrupt(Registers& r);
    void MouseInterrupt(Registers& r);
    void ClampMouse(MouseEvent& e) const;
    bool FrameChanged() const;
    void Present();
    // When the idle wait wakes for a held mouse button; none with none held.
    std::optional<uint64_t> ButtonHeldWakeMs();

    Backend& backend_;
    int idlePolls_ = 0;
    bool endRequested_ = false;
    uint8_t lastShiftRead_ = 0;
    // What was last presented, to tell whether a frame is due.
    std::array<uint8_t, kVideoBytes> presentedVideo_{};
    Cursor presentedCursor_;
    uint32_t presentedGlyphs_ = ~0u;
    bool presentedPointerShown_ = false;
    int presentedPointerRow_ = 0, presentedPointerColumn_ = 0;
    std::vector<PointerMark> presentedMarks_;
    bool everPresented_ = false;
    uint64_t lastPresentMs_ = 0;
    std::optional<uint64_t> changedSinceMs_;  // a change not presented yet, seen then
    std::optional<uint64_t> lastFullBeepMs_;
};

// The default character generator contents: code page 437 in 8x14 glyphs.
const GlyphTable& PowerOnGlyphs();

}  // namespace platform
