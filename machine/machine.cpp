/*
 * Answers the video, keyboard and mouse interrupts from state held in memory, and decides when
 * that state goes to the screen and when the program sleeps. ReadKey, ReadShiftState and the mouse
 * position read each go through Poll, which pumps the backend's events, presents a changed frame
 * and, after kIdlePolls polls in a row with nothing new, may wait for the host. PushKey,
 * SetShiftState and ReportMouse put input in and restart that count through NoteInputSeen. Present
 * keeps a copy of what it showed and FrameChanged compares the live state with it, so code that
 * writes video memory raises no flag.
 */
#include "machine/machine.h"

#include <algorithm>
#include <cstring>

#include "machine/backend.h"
#include "machine/keyboard.h"

namespace platform {
namespace {

uint8_t Low(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
uint8_t High(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
void SetLow(uint16_t& w, uint8_t v) { w = static_cast<uint16_t>((w & 0xFF00) | v); }
void SetHigh(uint16_t& w, uint8_t v) { w = static_cast<uint16_t>((w & 0x00FF) | (v << 8)); }

}  // namespace

Machine::Machine(Backend& backend) : backend_(backend) {
    glyphs = PowerOnGlyphs();
    dos.changed = [this] { backend_.DiskChanged(); };
    mouse.installed = backend.HasPointerDevice();
    // Counts the starting state as fully read, so the first report queued is taken by the very
    // next position read.
    mouse.readsOfState = kMouseHoldReads;
    // Blank screen in light grey on black, as after the BIOS set the mode.
    for (int i = 0; i < kVideoBytes; i += 2) {
        videoMemory[static_cast<size_t>(i)] = ' ';
        videoMemory[static_cast<size_t>(i) + 1] = 0x07;
    }
}

Machine::~Machine() = default;

bool Machine::HasPointerDevice() const { return backend_.HasPointerDevice(); }

// Only the text segment of the current mode is mapped: in mode 7 the colour segment gives nullptr,
// and in the other modes the mono one does. The sum is taken in size_t, so it does not wrap at 16
// bits: in the transfer segment, offset FFF0h with length 16 ends at 65536 and fits, while length
// 17 gives nullptr.
uint8_t* Machine::FarPointer(uint16_t segment, uint16_t offset, size_t length) {
    const uint16_t textSegment = videoMode == 7 ? kMonoTextSegment : kColourTextSegment;
    if (segment == textSegment && offset + length <= kVideoBytes)
        return videoMemory.data() + offset;
    if (segment == kTransferSegment && offset + length <= transferMemory.size())
        return transferMemory.data() + offset;
    return nullptr;
}

void Machine::Interrupt(int number, Registers& regs) {
    switch (number) {
        case 0x10: VideoInterrupt(regs); break;
        case 0x16: KeyboardInterrupt(regs); break;
        case 0x33: MouseInterrupt(regs); break;
        default: break;
    }
}

void Machine::VideoInterrupt(Registers& r) {
    switch (High(r.ax)) {
        case 0x00: {  // set mode: 80-column text, cleared
            const uint8_t mode = Low(r.ax) & 0x7F;
            // Any other mode is ignored whole: mode, screen and cursor stay as they were.
            if (mode != 2 && mode != 3 && mode != 7) break;
            videoMode = mode;
            for (int i = 0; i < kVideoBytes; i += 2) {
                videoMemory[static_cast<size_t>(i)] = ' ';
                videoMemory[static_cast<size_t>(i) + 1] = 0x07;
            }
            cursor = Cursor{};
            break;
        }
        case 0x06:
        case 0x07: {  // scroll a window up or down; AL = 0 blanks it
            const int top = High(r.cx), left = Low(r.cx), bottom = High(r.dx), right = Low(r.dx);
            // The corners are 0-based and inclusive, so a row equal to kRows is already outside. A
            // window that does not fit is ignored, not clipped, which keeps the writes below
            // inside video memory.
            if (top > bottom || left > right || bottom >= kRows || right >= kColumns) break;
            const int height = bottom - top + 1;
            int lines = Low(r.ax);
            if (lines == 0 || lines > height) lines = height;
            const uint8_t blank = High(r.bx);
            const bool up = High(r.ax) == 0x06;
            auto cell = [&](int row, int col) {
                return videoMemory.data() + (row * kColumns + col) * 2;
            };
            const size_t width = static_cast<size_t>(right - left + 1) * 2;
            // Copying starts at the edge the text moves towards, so each row is read before it is
            // overwritten. Rows 5 to 9 scrolled up by 2 copy 7 to 5, 8 to 6 and 9 to 7, and then
            // rows 9 and 8 are blanked. When lines equals height, nothing is copied and the whole
            // window is blanked.
            for (int i = 0; i < height - lines; ++i) {
                const int dst = up ? top + i : bottom - i;
                const int src = up ? dst + lines : dst - lines;
                std::memmove(cell(dst, left), cell(src, left), width);
            }
            for (int i = 0; i < lines; ++i) {
                const int row = up ? bottom - i : top + i;
                for (int c = left; c <= right; ++c) {
                    cell(row, c)[0] = ' ';
                    cell(row, c)[1] = blank;
                }
            }
            break;
        }
        case 0x0F:  // read mode: AL mode, AH columns, BH page
            SetLow(r.ax, videoMode);
            SetHigh(r.ax, kColumns);
            SetHigh(r.bx, 0);
            break;
        case 0x11:
            if (Low(r.ax) == 0x00) {  // load user glyphs: BH lines, CX count, DX first, ES:BP table
                const int height = High(r.bx);
                const int count = r.cx, first = r.dx;
                // The last glyph must stay within the table of 256: first 240 with count 16 fits,
                // count 17 is refused.
                if (height <= 0 || count <= 0 || first + count > 256) break;
                const uint8_t* table = FarPointer(r.es, r.bp, static_cast<size_t>(height * count));
                if (!table) break;
                for (int c = 0; c < count; ++c)
                    for (int line = 0; line < kGlyphLines; ++line)
                        glyphs[static_cast<size_t>(first + c)][static_cast<size_t>(line)] =
                            line < height ? table[c * height + line] : 0;
                // FrameChanged looks at this number, not at the glyphs, so without the step a font
                // load alone would not be presented.
                ++glyphGeneration;
            }
            break;
        default: break;
    }
}

void Machine::KeyboardInterrupt(Registers& r) {
    switch (High(r.ax)) {
        case 0x02: SetLow(r.ax, ReadShiftState()); break;
        case 0x03:  // typematic: AL 05h, BH delay code, BL rate code
            if (Low(r.ax) == 0x05) {
                typematicDelay = High(r.bx) & 0x03;
                typematicRate = Low(r.bx) & 0x1F;
            }
            break;
        case 0x05:  // store a key word in the buffer; AL 0 = done
            // The program learns of a full buffer from AL = 1; the beep belongs to PushKey.
            if (keyBuffer.size() < kKeyBufferSize) {
                keyBuffer.push_back(r.cx);
                SetLow(r.ax, 0);
            } else {
                SetLow(r.ax, 1);
            }
            break;
        default: break;
    }
}

// std::clamp needs its lower bound to be no greater than its upper one. The inner std::max ensures
// that even if a maximum lies below its minimum, and the position then rests at the minimum.
void Machine::ClampMouse(MouseEvent& e) const {
    e.x = std::clamp(e.x, mouse.xMin, std::max(mouse.xMin, mouse.xMax));
    e.y = std::clamp(e.y, mouse.yMin, std::max(mouse.yMin, mouse.yMax));
}

void Machine::MouseInterrupt(Registers& r) {
    if (!mouse.installed) return;
    ++mouse.calls;
    switch (r.ax) {
        case 0:
            r.ax = mouse.resetAnswer;
            // A reset answered with 0 takes the driver away: later calls return at once,
            // ReportMouse drops its reports and the pointer is no longer shown.
            if (r.ax == 0) {
                mouse.installed = false;
                break;
            }
            r.bx = 2;
            mouse.cursorFlag = -1;
            mouse.xMin = 0;
            mouse.xMax = 639;
            mouse.yMin = 0;
            mouse.yMax = 199;
            mouse.state.x = 320;
            mouse.state.y = 96;
            mouse.readsOfState = kMouseHoldReads;
            break;
        case 1:
            // Shows and hides nest: two hides need two shows, but a show at 0 adds nothing, so one
            // hide is then enough to remove the pointer.
            if (mouse.cursorFlag < 0) ++mouse.cursorFlag;
            break;
        case 2: --mouse.cursorFlag; break;
        case 3: {
            Poll();
            // Each report answers kMouseHoldReads reads before the next is taken. With a press and
            // its release queued, reads 1 to 4 return the press and read 5 the release.
            if (!mouse.queue.empty() && mouse.readsOfState >= kMouseHoldReads) {
                const auto next = mouse.queue.front();
                mouse.queue.pop_front();
                // A report equal to the current state is still taken and held, but does not put
                // off the idle point.
                if (next.x != mouse.state.x || next.y != mouse.state.y ||
                    next.buttons != mouse.state.buttons || next.half != mouse.state.half)
                    NoteInputSeen();
                mouse.state = next;
                mouse.readsOfState = 0;
            }
            ++mouse.readsOfState;
            // Reports are queued unclamped, so the range in force at the time of the read applies.
            ClampMouse(mouse.state);
            r.bx = mouse.state.buttons;
            r.cx = static_cast<uint16_t>(mouse.state.x);
            r.dx = static_cast<uint16_t>(mouse.state.y);
            break;
        }
        case 7:
            // The limits may come in either order, and are read as signed: FFF8h is -8.
            mouse.xMin = std::min<int16_t>(static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx));
            mouse.xMax = std::max<int16_t>(static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx));
            ClampMouse(mouse.state);
            break;
        case 8:
            mouse.yMin = std::min<int16_t>(static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx));
            mouse.yMax = std::max<int16_t>(static_cast<int16_t>(r.cx), static_cast<int16_t>(r.dx));
            ClampMouse(mouse.state);
            break;
        default: break;
    }
}

uint16_t Machine::ReadKey() {
    Poll();
    if (keyBuffer.empty()) return 0;
    const uint16_t word = keyBuffer.front();
    keyBuffer.pop_front();
    // Taking a key restarts the count too, so the program gets its polls to act on it before the
    // machine may wait.
    NoteInputSeen();
    return word;
}

uint8_t Machine::ReadShiftState() {
    Poll();
    // SetShiftState notes the change when it comes in, and this notes it again when the program
    // first sees it. Reading the same value over and over lets the idle count run on.
    if (shiftState != lastShiftRead_) {
        lastShiftRead_ = shiftState;
        NoteInputSeen();
    }
    return shiftState;
}

void Machine::Beep() {
    speakerLog.push_back({SpeakerEvent::kBeep, 0, 0});
    backend_.Sound(speakerLog.back());
}

void Machine::Tone(int frequency, int ticks) {
    speakerLog.push_back({SpeakerEvent::kTone, frequency, ticks});
    backend_.Sound(speakerLog.back());
}

std::string_view Machine::ShellMissing() const { return backend_.ShellMissing(); }

void Machine::SetClipboardText(std::string_view utf8) { backend_.SetClipboardText(utf8); }
std::optional<std::string> Machine::ClipboardText() { return backend_.ClipboardText(); }

void Machine::NoteUnsavedWork(bool unsaved) {
    if (unsaved == unsavedWork) return;
    unsavedWork = unsaved;
    backend_.UnsavedWork(unsaved);
}

int Machine::RunShell() {
    // Poll may still be holding a change back for its frame interval, so it is brought out before
    // the shell takes the screen.
    PresentNow();
    input.LetGoKey();  // the shell's keys are the shell's
    const int status = backend_.RunShell(*this);
    everPresented_ = false;  // the screen was the shell's: show it whole again
    idlePolls_ = 0;
    return status;
}

// Input that arrives starts the count towards the next idle point afresh:
// the program gets its polls to see it before the machine sleeps again.
bool Machine::PushKey(uint16_t word) {
    // 0 is ReadKey's answer for no key, so it cannot be stored as one.
    if (word == 0) return false;
    if (keyBuffer.size() >= kKeyBufferSize) {
        BufferFullBeep();
        return false;
    }
    keyBuffer.push_back(word);
    NoteInputSeen();
    return true;
}

void Machine::BufferFullBeep() {
    const uint64_t now = backend_.NowMs();
    // Time runs from the last beep sounded, not from the last key dropped: keys dropped at 0, 100
    // and 260 ms beep at 0 and 260.
    if (lastFullBeepMs_ && now < *lastFullBeepMs_ + kBeepMs) return;
    lastFullBeepMs_ = now;
    Beep();
}

void Machine::SetShiftState(uint8_t state) {
    if (state != shiftState) NoteInputSeen();
    shiftState = state;
}

void Machine::ReportMouse(int row, int column, uint16_t buttons, int half) {
    if (!mouse.installed) return;
    MouseEvent e{(column - 1) * 8, (row - 1) * 8, buttons, half};
    // Moves while no button is held may be merged; a stroke's moves are not
    // (each cell of it is drawn) until the queue is full, and neither is the
    // report that changed the buttons.
    auto& q = mouse.queue;
    // The buttons before the last queued report tell whether that report is itself a release,
    // which must be kept. After a press, a release at A and a move to B, B is added because the
    // buttons before the release were down; a further move to C then replaces B.
    const uint16_t before = q.size() >= 2 ? q[q.size() - 2].buttons : mouse.state.buttons;
    const bool mergeable = !q.empty() && buttons == 0 && q.back().buttons == 0 && before == 0;
    if (mergeable || q.size() >= kMouseQueueLimit)
        q.back() = e;
    else
        q.push_back(e);
    NoteInputSeen();
}

int Machine::PointerRow() const {
    // The newest report is used even if the program has not read it, so the shown pointer does not
    // lag behind the queue. Pixel 632 gives column 80.
    const auto& e = mouse.queue.empty() ? mouse.state : mouse.queue.back();
    return std::clamp(e.y / 8 + 1, 1, kRows);
}

int Machine::PointerColumn() const {
    const auto& e = mouse.queue.empty() ? mouse.state : mouse.queue.back();
    return std::clamp(e.x / 8 + 1, 1, kColumns);
}

std::array<uint8_t, kVideoBytes> MarkedVideo(const std::array<uint8_t, kVideoBytes>& video,
                                              const std::vector<PointerMark>& marks) {
    std::array<uint8_t, kVideoBytes> out = video;
    for (const PointerMark& m : marks)
        if (OnScreen(m.row, m.column)) out[CellOffset(m.row, m.column) + 1] = m.attribute;
    return out;
}

bool Machine::FrameChanged() const {
    if (!everPresented_) return true;
    if (cursor != presentedCursor_ || glyphGeneration != presentedGlyphs_) return true;
    if (PointerShown() != presentedPointerShown_) return true;
    // A hidden pointer may move without making a frame due.
    if (PointerShown() &&
        (PointerRow() != presentedPointerRow_ || PointerColumn() != presentedPointerColumn_))
        return true;
    if (pointerMarks != presentedMarks_) return true;
    return std::memcmp(videoMemory.data(), presentedVideo_.data(), kVideoBytes) != 0;
}

// What is recorded here must match what FrameChanged compares: a value compared but not recorded
// would keep the frame looking changed after it was shown.
void Machine::Present() {
    backend_.Present(*this);
    presentedVideo_ = videoMemory;
    presentedCursor_ = cursor;
    presentedGlyphs_ = glyphGeneration;
    presentedPointerShown_ = PointerShown();
    presentedPointerRow_ = PointerRow();
    presentedPointerColumn_ = PointerColumn();
    presentedMarks_ = pointerMarks;
    everPresented_ = true;
    lastPresentMs_ = backend_.NowMs();
    changedSinceMs_.reset();
}

void Machine::PresentNow() {
    if (FrameChanged()) Present();
}

void Machine::RequestEnd(EndRequest why, const ProgramEnd& end) {
    // With no hook, or one that answers false, the exception leaves from here. Otherwise the
    // request waits for TakeEndRequest, and the idle count restarts so that the program can find
    // it.
    if (!(endRequestHook && endRequestHook(why))) throw end;
    endRequested_ = true;
    NoteInputSeen();
}

bool Machine::TakeEndRequest() {
    // Reading clears the flag, so several requests made before this call count as one.
    const bool requested = endRequested_;
    endRequested_ = false;
    return requested;
}

// A button held with the pointer still sends no events, yet a program may
// act on every pass while it is held (a scroll bar's arrow scrolls on): the
// idle wait wakes at the key repeat's rate, so that it goes on.
std::optional<uint64_t> Machine::ButtonHeldWakeMs() {
    const MouseEvent& latest = mouse.queue.empty() ? mouse.state : mouse.queue.back();
    if (!mouse.installed || latest.buttons == 0) return std::nullopt;
    return backend_.NowMs() + TypematicPeriodMs(typematicRate);
}

void Machine::Poll() {
    backend_.PumpEvents(*this);
    if (input.KeyHeld()) input.Repeat(backend_.NowMs());
    if (channel.Pump()) NoteInputSeen();
    if (channelHook && channel.Active()) channelHook();

    // Counted after the pumping above, which may have reset the count: a poll that brought input
    // is then number 1 of kIdlePolls.
    const bool idlePoint = ++idlePolls_ >= kIdlePolls;
    std::optional<uint64_t> deadline;
    if (FrameChanged()) {
        const uint64_t now = backend_.NowMs();
        if (!changedSinceMs_) changedSinceMs_ = now;
        const uint64_t interval = backend_.FrameIntervalMs();
        const uint64_t due = lastPresentMs_ + interval;
        // A frame needs both a full interval since the last one and a settled program. With a 16
        // ms interval, a last frame at 100 and a change seen at 110, it is due at 116; a program
        // that stays busy has it shown by the first poll from 126 on.
        const bool settled =
            (idlePoint && !input.Staged()) || now >= *changedSinceMs_ + interval;
        if (!everPresented_ || (now >= due && settled))
            Present();
        else
            deadline = due;
    }

    if (!idlePoint) return;
    // The next wait needs a full run of idle polls again.
    idlePolls_ = 0;
    // The earliest wake-up wins, and sources with none are skipped. If none has one, the backend
    // gets no deadline.
    for (const auto next :
         {backend_.NextPhaseMs(*this), input.NextRepeatMs(), ButtonHeldWakeMs()})
        if (next) deadline = deadline ? std::min(*deadline, *next) : *next;
    // The channel's messages wake no backend: look at it again soon.
    if (channel.Active()) {
        const uint64_t look = backend_.NowMs() + MessageChannel::kPollIntervalMs;
        deadline = deadline ? std::min(*deadline, look) : look;
    }
    // Input that waited for the program to settle goes in now; the host is
    // waited for only when there was none.
    if (!input.IdlePoint()) backend_.WaitForEvent(*this, deadline);
    // Events that ended the wait are taken in before returning, because callers such as ReadKey
    // look at the state right after this.
    backend_.PumpEvents(*this);
}

}  // namespace platform
