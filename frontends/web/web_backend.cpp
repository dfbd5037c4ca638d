// The browser backend: the machine in a web page. The frame is drawn from the
// character generator into a canvas, cell by cell and only where it changed;
// keys and the mouse come from the page's events; the beep and the tones
// from Web Audio. The program's polling loops run unchanged: at the
// machine's idle point the program sleeps (an ASYNCIFY wait) until the next
// page event or deadline, so the page idles as the window does.
//
// The page's own script (page.js) owns the files: the working directory is
// kept in the browser's storage, and the controls beside the canvas upload
// and download its files.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/backends.h"
#include "frontends/frame_fit.h"
#include "machine/frame_renderer.h"
#include "machine/keyboard.h"
#include "frontends/web/web_keys.h"

namespace platform {
namespace web {
namespace {

// The canvas and the page's parts of the backend, in the page's own terms.
// (Their bodies are JavaScript, which the C++ formatter would break.)
// clang-format off

EM_JS(void, PageStart, (), {
    const canvas = document.getElementById('screen');
    // The right button is the designer's: no browser menu over the canvas.
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    // A press on the canvas takes the keys back from the controls beside it
    // (the designer's own handling of the press keeps the browser from it).
    canvas.addEventListener('mousedown', () => canvas.focus());
    // The locks as each key event finds them, for the key's handler (which
    // sees the event without them) to read with PageLocks.
    const locks = (e) => {
        Module.vitranoLocks = (e.getModifierState('ScrollLock') ? 1 : 0) |
                              (e.getModifierState('NumLock') ? 2 : 0) |
                              (e.getModifierState('CapsLock') ? 4 : 0);
    };
    canvas.addEventListener('keydown', locks, true);
    canvas.addEventListener('keyup', locks, true);
    // A paste key (Ctrl-V, Shift+Insert) is left to the browser first: the
    // text its paste brings is the clipboard's as the designer reads it,
    // and the key then goes on to the designer. Without a paste soon (no
    // text there) the key goes on all the same; a release that came while
    // it was held follows it.
    let held = null, heldUp = false;
    const resend = () => {
        if (!held) return;
        const e = held, up = heldUp;
        held = null;
        heldUp = false;
        const init = { key: e.key, code: e.code, ctrlKey: e.ctrlKey, shiftKey: e.shiftKey,
                       altKey: e.altKey, metaKey: e.metaKey,
                       modifierCapsLock: e.getModifierState('CapsLock'),
                       modifierNumLock: e.getModifierState('NumLock'),
                       modifierScrollLock: e.getModifierState('ScrollLock') };
        canvas.dispatchEvent(new KeyboardEvent('keydown', init));
        if (up) canvas.dispatchEvent(new KeyboardEvent('keyup', init));
    };
    canvas.addEventListener('keydown', (e) => {
        const paste = (e.ctrlKey && !e.altKey && (e.key === 'v' || e.key === 'V')) ||
                      (e.shiftKey && !e.ctrlKey && !e.altKey && e.key === 'Insert');
        if (!e.isTrusted || !paste || e.repeat) return;
        e.stopImmediatePropagation();
        resend();
        held = e;
        setTimeout(resend, 100);
    }, true);
    canvas.addEventListener('keyup', (e) => {
        if (!held || !e.isTrusted || e.code !== held.code) return;
        e.stopImmediatePropagation();
        heldUp = true;
    }, true);
    document.addEventListener('paste', (e) => {
        if (!held && document.activeElement !== canvas) return;  // a paste elsewhere on the page
        const text = e.clipboardData ? e.clipboardData.getData('text/plain') : "";
        if (text) Module.vitranoClipboard = text;
        e.preventDefault();
        resend();
    });
    canvas.focus();
});

// Text copied in the designer goes onto the browser's clipboard (where the
// page may write it: a secure page, or the copy command's event) and is
// the clipboard as the designer reads it until a paste brings other text.
EM_JS(void, PageSetClipboard, (const char* utf8), {
    const text = UTF8ToString(utf8);
    Module.vitranoClipboard = text;
    const byCommand = () => {
        const put = (e) => { e.clipboardData.setData('text/plain', text); e.preventDefault(); };
        document.addEventListener('copy', put);
        try { document.execCommand('copy'); } catch (error) {}
        document.removeEventListener('copy', put);
    };
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(text).catch(byCommand);
    else
        byCommand();
});

// The clipboard's text as the designer reads it: its size in UTF-8 with the
// closing 0, or 0 when it holds none; and the text copied into `out`.
EM_JS(int, PageClipboardSize, (), {
    const text = Module.vitranoClipboard;
    return typeof text === 'string' ? lengthBytesUTF8(text) + 1 : 0;
});
EM_JS(void, PageClipboardCopy, (char* out, int size), {
    stringToUTF8(Module.vitranoClipboard || "", out, size);
});

// The locks of the key event being handled: Scroll Lock 1, Num Lock 2,
// Caps Lock 4.
EM_JS(int, PageLocks, (), { return Module.vitranoLocks || 0; });

// The size of the canvas's place on the page in device pixels: width x
// 65536 + height.
EM_JS(int, PagePlaceSize, (), {
    const place = document.getElementById('screen').parentElement;
    const ratio = window.devicePixelRatio || 1;
    const size = (n) => Math.min(Math.max(Math.floor(n * ratio), 1), 65535);
    return size(place.clientWidth) * 65536 + size(place.clientHeight);
});

// The canvas holds the frame drawn at its whole factor and is shown at the
// fitted size: where that is not the factor itself, the browser takes the
// sharp drawing down to it once, smoothly.
EM_JS(void, PageSizeCanvas, (int width, int height, int shownWidth, int shownHeight, bool exact), {
    const canvas = document.getElementById('screen');
    const ratio = window.devicePixelRatio || 1;
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = (shownWidth / ratio) + 'px';
    canvas.style.height = (shownHeight / ratio) + 'px';
    canvas.style.imageRendering = exact ? 'pixelated' : 'auto';
});

// Copies the part of the RGBA frame at `pixels` that changed to the canvas.
EM_JS(void, PagePutFrame, (const uint8_t* pixels, int width, int height, int x, int y, int w, int h), {
    const canvas = document.getElementById('screen');
    const data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(data, width, height), 0, 0, x, y, w, h);
    if (Module.vitranoFrame) Module.vitranoFrame();
});

// Where a pointer at page position (x, y) is on the canvas shown at
// `width` x `height` device pixels: x x 65536 + y, each kept within
// -32767..32767. The canvas's own box gives the scale, so a pixel ratio
// that changed since it was laid out maps the pointer all the same.
EM_JS(int, PagePointerPlace, (double x, double y, int width, int height), {
    const box = document.getElementById('screen').getBoundingClientRect();
    const at = (n, scale) => Math.min(Math.max(Math.floor(n * scale), -32767), 32767);
    return at(x - box.left, width / (box.width || 1)) * 65536 + at(y - box.top, height / (box.height || 1));
});

// Sleeps until PageWake or `timeoutMs` (none when negative); the browser
// runs the page's events meanwhile.
EM_ASYNC_JS(void, PageWait, (double timeoutMs), {
    await new Promise((resolve) => {
        const timer = timeoutMs >= 0 ? setTimeout(() => { Module.vitranoWake = null; resolve(); }, timeoutMs) : 0;
        Module.vitranoWake = () => { clearTimeout(timer); resolve(); };
    });
});

EM_JS(void, PageWake, (), {
    const wake = Module.vitranoWake;
    Module.vitranoWake = null;
    if (wake) wake();
});

// A square wave on the page's audio, after what is already playing.
EM_JS(void, PageSound, (int frequency, int ms), {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    const audio = Module.vitranoAudio || (Module.vitranoAudio = { context: new AudioContext(), until: 0 });
    const context = audio.context;
    if (context.state === 'suspended') context.resume();
    const start = Math.max(context.currentTime, audio.until);
    audio.until = start + ms / 1000;
    if (frequency < 20 || frequency > 20000 || ms <= 0) return;
    const tone = context.createOscillator();
    const gain = context.createGain();
    tone.type = 'square';
    tone.frequency.value = frequency;
    gain.gain.value = 0.08;
    tone.connect(gain).connect(context.destination);
    tone.start(start);
    tone.stop(audio.until);
});

// Files of the working directory changed: the page writes them back to the
// browser's storage and lists them again.
EM_JS(void, PageFilesChanged, (), {
    if (Module.vitranoFilesChanged) Module.vitranoFilesChanged();
});

// For the benchmark, when it asks: how long after its event a key's frame came.
EM_JS(void, PageKeyShown, (double eventMs), {
    if (Module.vitranoStats) Module.vitranoStats.keyToFrameMs.push(performance.now() - eventMs);
});

EM_JS(void, PageUnsavedWork, (bool unsaved), { Module.vitranoUnsaved = unsaved; });

EM_JS(void, PageEnded, (const char* text), {
    if (Module.vitranoEnded) Module.vitranoEnded(UTF8ToString(text));
});

// The record the page kept when it was last left, copied into `buffer`:
// its size, or 0 when none is kept (or it does not fit).
EM_JS(int, PageEarlierRescue, (uint8_t* buffer, int room), {
    const kept = Module.vitranoEarlierRescue ? Module.vitranoEarlierRescue() : null;
    if (!kept || kept.length > room) return 0;
    HEAPU8.set(kept, buffer);
    return kept.length;
});

EM_JS(void, PageEarlierRescueKept, (), {
    if (Module.vitranoEarlierRescueKept) Module.vitranoEarlierRescueKept();
});

// clang-format on

// The machine the page runs, for the page's own calls into the module.
Machine* pageMachine = nullptr;
std::string rescueRecord;  // the last record handed to the page

// Keys the browser keeps: reload (Ctrl-R: F5 types a character of the
// function keys' set, as F2 to F9 all do), full screen and its developer
// tools.
bool LeftToBrowser(const EmscriptenKeyboardEvent& e) {
    const std::string_view key = e.key;
    if (key == "F11" || key == "F12") return true;
    return e.ctrlKey && (key == "r" || key == "R" || (e.shiftKey && (key == "I" || key == "J")));
}

struct PageEvent {
    enum Kind { kKeyDown, kKeyUp, kPointer, kBlur, kResize } kind;
    std::string key, code;
    bool repeat = false;
    int row = 0, column = 0;
    uint16_t buttons = 0;
    uint8_t locks = 0;  // the shift-state bits of the locks, for a key
    int half = 0;       // the half of the pointer's cell, for a pointer event
};

class WebBackend : public Backend {
public:
    WebBackend();
    ~WebBackend() override;

    void PumpEvents(Machine& machine) override;
    void Present(const Machine& machine) override;
    void WaitForEvent(Machine& machine, std::optional<uint64_t> deadlineMs) override;
    uint64_t NowMs() override { return static_cast<uint64_t>(emscripten_get_now()); }
    std::optional<uint64_t> NextPhaseMs(const Machine& machine) override;
    void Sound(const SpeakerEvent& event) override;
    int RunShell(Machine& machine) override;
    std::string_view ShellMissing() const override { return kNoShell; }
    void DiskChanged() override { PageFilesChanged(); }
    void UnsavedWork(bool unsaved) override { PageUnsavedWork(unsaved); }
    void SetClipboardText(std::string_view utf8) override {
        PageSetClipboard(std::string(utf8).c_str());
    }
    std::optional<std::string> ClipboardText() override {
        const int size = PageClipboardSize();
        if (size <= 0) return std::nullopt;
        std::string text(static_cast<size_t>(size), '\0');
        PageClipboardCopy(text.data(), size);
        text.resize(static_cast<size_t>(size - 1));
        return text;
    }
    std::string EarlierRescue() override {
        std::string record(8192, '\0');
        record.resize(static_cast<size_t>(PageEarlierRescue(
            reinterpret_cast<uint8_t*>(record.data()), static_cast<int>(record.size()))));
        return record;
    }
    void EarlierRescueKept() override { PageEarlierRescueKept(); }

private:
    static constexpr std::string_view kNoShell = "This page has no command interpreter.";

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnBlur(int type, const EmscriptenFocusEvent* e, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* e, void* self);
    void Queue(PageEvent event);

    // Handles one event: what it gives goes to the machine's input pacer,
    // which makes a shift change stand until the program has seen it.
    void HandleEvent(Machine& machine, const PageEvent& e);
    void KeyDown(Machine& machine, const PageEvent& e);
    void UpdateShift(Machine& machine);
    void DrawCell(const Machine& machine, int index, const CellLook& look);

    std::deque<PageEvent> events_;
    uint8_t heldModifiers_ = 0;  // Shift, Ctrl and Alt keys down
    bool altGraph_ = false;      // a right Alt that the layout makes AltGr
    uint8_t locks_ = 0;          // Caps, Num and Scroll Lock as the last key found them
    bool leftAlt_ = false, rightAlt_ = false, leftCtrl_ = false, rightCtrl_ = false;
    std::string repeatCode_;  // the key held, which the machine repeats, if any
    uint16_t buttons_ = 0;   // held, as the page's events have come in
    uint16_t reported_ = 0;  // held, as last reported to the machine
    int pointerRow_ = 0, pointerColumn_ = 0, pointerHalf_ = 0;

    FrameFit fit_;   // the canvas as shown, from its top left
    int scale_ = 0;  // the whole factor drawn at; 0 until laid out
    std::vector<uint32_t> pixels_;
    std::array<uint32_t, 16> colours_{};  // the palette as RGBA in memory order
    FrameCells shown_{};
    bool redrawAll_ = true;
    uint32_t shownGlyphs_ = 0;
    std::optional<uint64_t> nextFlip_;
    uint64_t inputMs_ = 0;   // when the page's last event came in
    double keyEventMs_ = 0;  // the page's time of a key not yet shown
};

WebBackend::WebBackend() {
    // The runtime starts with a mask that takes every permission from a new
    // file, and a design saved under it could not be read after a reload.
    umask(022);
    for (size_t i = 0; i < colours_.size(); ++i) {
        const uint32_t rgb = kEgaPalette[i];
        colours_[i] = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    }
    PageStart();
    const char* canvas = "#screen";
    emscripten_set_keydown_callback(canvas, this, true, OnKey);
    emscripten_set_keyup_callback(canvas, this, true, OnKey);
    emscripten_set_mousedown_callback(canvas, this, true, OnMouse);
    // A stroke or a release may end beside the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnMouse);
    emscripten_set_blur_callback(canvas, this, true, OnBlur);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, OnResize);
}

WebBackend::~WebBackend() {
    pageMachine = nullptr;
    emscripten_html5_remove_all_event_listeners();
    PageUnsavedWork(false);
    PageEnded("The designer has ended. Reload the page to start it again.");
}

void WebBackend::Queue(PageEvent event) {
    events_.push_back(std::move(event));
    PageWake();
}

EM_BOOL WebBackend::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    if (LeftToBrowser(*e)) return false;
    auto* backend = static_cast<WebBackend*>(self);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && !ModifierBit(e->code) && !e->repeat)
        backend->keyEventMs_ = e->timestamp;
    const int locks = PageLocks();
    backend->Queue(
        {type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::kKeyDown : PageEvent::kKeyUp, e->key,
         e->code, e->repeat != 0, 0, 0, 0,
         static_cast<uint8_t>(((locks & 1) ? kScrollLock : 0) | ((locks & 2) ? kNumLock : 0) |
                              ((locks & 4) ? kCapsLock : 0))});
    return true;  // the designer's key, not the browser's
}

EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* backend = static_cast<WebBackend*>(self);
    const FrameFit& fit = backend->fit_;
    const int place = PagePointerPlace(static_cast<double>(e->clientX),
                                       static_cast<double>(e->clientY), fit.width, fit.height);
    const int x = static_cast<int16_t>(place >> 16), y = static_cast<int16_t>(place & 0xFFFF);
    const bool onCanvas = x >= 0 && y >= 0 && x < fit.width && y < fit.height;
    const CellPosition cell = CellAt(fit, x, y);
    uint16_t buttons = 0;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // Moves beside the canvas count only while a button is held.
        if (backend->buttons_ == 0 && !onCanvas) return false;
        buttons = static_cast<uint16_t>(((e->buttons & 1) ? kLeftButton : 0) |
                                        ((e->buttons & 2) ? kRightButton : 0));
    } else {
        const uint16_t bit = e->button == 0 ? kLeftButton : e->button == 2 ? kRightButton : 0;
        if (!bit) return false;
        buttons = type == EMSCRIPTEN_EVENT_MOUSEDOWN
                      ? static_cast<uint16_t>(backend->buttons_ | bit)
                      : static_cast<uint16_t>(backend->buttons_ & ~bit);
        if (type == EMSCRIPTEN_EVENT_MOUSEUP && buttons == backend->buttons_) return false;
    }
    PageEvent event{PageEvent::kPointer, {}, {}, false, cell.row, cell.column, buttons};
    event.half = cell.half;
    backend->buttons_ = buttons;
    backend->Queue(std::move(event));
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;  // a press selects no text of the page
}

EM_BOOL WebBackend::OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebBackend*>(self)->Queue({PageEvent::kBlur, {}, {}});
    return false;
}

EM_BOOL WebBackend::OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebBackend*>(self)->Queue({PageEvent::kResize, {}, {}});
    return false;
}

void WebBackend::UpdateShift(Machine& m) {
    uint8_t held = heldModifiers_ & (kLeftShift | kRightShift);
    if (leftCtrl_ || rightCtrl_) held |= kCtrl;
    if (leftAlt_ || (rightAlt_ && !altGraph_)) held |= kAlt;
    m.input.SetShift(static_cast<uint8_t>(held | locks_), static_cast<uint8_t>(~kInsertLock));
}

void WebBackend::KeyDown(Machine& m, const PageEvent& e) {
    if (e.repeat) return;  // the program's own typematic repeats, not the browser's
    repeatCode_.clear();
    m.input.LetGoKey();
    // The shift state the key goes in under: what the pacer will have given
    // the program by then.
    const uint16_t word = KeyPressWord(e.key, e.code, m.input.ShiftState(), altGraph_);
    if (e.key == "Insert") {
        m.input.Key(word, true);
        return;  // Insert is a lock: holding it does not toggle it again
    }
    m.input.Key(word);
    if (!word) return;
    repeatCode_ = e.code;
    m.input.HoldKey(word, NowMs());
}

void WebBackend::HandleEvent(Machine& m, const PageEvent& e) {
    switch (e.kind) {
        case PageEvent::kKeyDown:
        case PageEvent::kKeyUp: {
            const bool down = e.kind == PageEvent::kKeyDown;
            locks_ = e.locks;
            if (const uint8_t bit = ModifierBit(e.code)) {
                if (e.code == "AltLeft") leftAlt_ = down;
                if (e.code == "AltRight") {
                    rightAlt_ = down;
                    altGraph_ = down && e.key == "AltGraph";
                }
                if (e.code == "ControlLeft") leftCtrl_ = down;
                if (e.code == "ControlRight") rightCtrl_ = down;
                if (bit & (kLeftShift | kRightShift))
                    heldModifiers_ = down ? (heldModifiers_ | bit) : (heldModifiers_ & ~bit);
                UpdateShift(m);
                return;
            }
            UpdateShift(m);  // the locks this key found
            if (down && e.key == "F10" && !e.repeat &&
                !(m.input.ShiftState() & (kLeftShift | kRightShift | kCtrl | kAlt))) {
                // F10 alone stands for a tap of Alt, as in the terminal: a
                // browser or desktop may keep a bare Alt for itself.
                m.input.Tap(kAlt);
                return;
            }
            if (down) {
                KeyDown(m, e);
                return;
            }
            if (e.code == repeatCode_) {
                repeatCode_.clear();
                m.input.LetGoKey();
            }
            return;
        }
        case PageEvent::kPointer:
            if (e.row == pointerRow_ && e.column == pointerColumn_ && e.half == pointerHalf_ &&
                e.buttons == reported_)
                return;
            pointerRow_ = e.row;
            pointerHalf_ = e.half;
            pointerColumn_ = e.column;
            reported_ = e.buttons;
            m.input.Mouse(e.row, e.column, e.buttons, e.half);
            return;
        case PageEvent::kBlur:
            // Keys released elsewhere send no key-up here.
            heldModifiers_ = 0;
            leftAlt_ = rightAlt_ = altGraph_ = leftCtrl_ = rightCtrl_ = false;
            repeatCode_.clear();
            m.input.LetGoKey();
            UpdateShift(m);
            return;
        case PageEvent::kResize: scale_ = 0; return;
    }
}

void WebBackend::PumpEvents(Machine& m) {
    pageMachine = &m;
    // Input wakes a cursor that rests (frame_renderer.h) and lets it blink.
    if (!events_.empty()) {
        inputMs_ = NowMs();
        nextFlip_ = NextRestingFlip(m, inputMs_, inputMs_);
    }
    // Every event the page has queued goes to the pacer, which bounds what
    // waits for the program.
    while (!events_.empty()) {
        const PageEvent e = std::move(events_.front());
        events_.pop_front();
        HandleEvent(m, e);
    }
    const uint64_t now = NowMs();
    if (scale_ == 0 || (nextFlip_ && now >= *nextFlip_)) Present(m);
}

void WebBackend::DrawCell(const Machine& m, int index, const CellLook& look) {
    const ptrdiff_t pitch = kFrameWidth * scale_;
    uint32_t* topLeft = pixels_.data() +
                        static_cast<ptrdiff_t>(index / kColumns) * kCellHeight * scale_ * pitch +
                        (index % kColumns) * kCellWidth * scale_;
    RasteriseCell(m.glyphs[look.ch], look, scale_, topLeft, pitch, colours_);
}

void WebBackend::Present(const Machine& m) {
    if (scale_ == 0) {
        const int place = PagePlaceSize();
        fit_ = FitFrame(place >> 16, place & 0xFFFF);
        fit_.x = fit_.y = 0;  // the page centres the canvas in its place
        scale_ = fit_.factor;
        PageSizeCanvas(kFrameWidth * scale_, kFrameHeight * scale_, fit_.width, fit_.height,
                       fit_.Exact());
        pixels_.assign(static_cast<size_t>(kFrameWidth * scale_ * kFrameHeight * scale_), 0);
        redrawAll_ = true;
    }
    const uint64_t now = NowMs();
    FrameCells cells;
    ComposeFrame(m, RestingPhasesAt(now, inputMs_), cells);
    const bool all = redrawAll_ || m.glyphGeneration != shownGlyphs_;
    int top = kRows, bottom = -1, left = kColumns, right = -1;
    bool textChanged = false;
    for (int i = 0; i < kRows * kColumns; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (!all && cells[at] == shown_[at]) continue;
        textChanged = textChanged || cells[at].ch != shown_[at].ch;
        DrawCell(m, i, cells[at]);
        top = std::min(top, i / kColumns);
        bottom = std::max(bottom, i / kColumns);
        left = std::min(left, i % kColumns);
        right = std::max(right, i % kColumns);
    }
    if (bottom >= 0) {
        const int cw = kCellWidth * scale_, ch = kCellHeight * scale_;
        PagePutFrame(reinterpret_cast<const uint8_t*>(pixels_.data()), kFrameWidth * scale_,
                     kFrameHeight * scale_, left * cw, top * ch, (right - left + 1) * cw,
                     (bottom - top + 1) * ch);
    }
    // A key's frame is the first that shows a changed character after the
    // program took the key.
    if (keyEventMs_ > 0 && m.keyBuffer.empty() && textChanged) {
        PageKeyShown(keyEventMs_);
        keyEventMs_ = 0;
    }
    shown_ = cells;
    shownGlyphs_ = m.glyphGeneration;
    redrawAll_ = false;
    nextFlip_ = NextRestingFlip(m, now, inputMs_);
}

std::optional<uint64_t> WebBackend::NextPhaseMs(const Machine& m) {
    return NextRestingFlip(m, NowMs(), inputMs_);
}

void WebBackend::WaitForEvent(Machine&, std::optional<uint64_t> deadlineMs) {
    if (!events_.empty()) return;
    if (!deadlineMs) {
        PageWait(-1);
        return;
    }
    const uint64_t now = NowMs();
    if (*deadlineMs <= now) return;
    PageWait(static_cast<double>(*deadlineMs - now));
}

void WebBackend::Sound(const SpeakerEvent& e) {
    PageSound(e.kind == SpeakerEvent::kBeep ? kBeepFrequency : e.frequency, SoundDurationMs(e));
}

// The designer asks ShellMissing first and says why there is none.
int WebBackend::RunShell(Machine&) { return -1; }

}  // namespace
}  // namespace web

std::unique_ptr<Backend> MakeWebBackend(std::string&) {
    return std::make_unique<web::WebBackend>();
}

}  // namespace platform

// Called by the page as it is left, while the program may be asleep in its
// idle wait: the record that keeps the unsaved work, its size returned and
// its bytes at vitrano_rescue_bytes (0 when nothing needs keeping). It runs
// straight through and never waits, so it needs no ASYNCIFY unwinding.
extern "C" EMSCRIPTEN_KEEPALIVE int vitrano_rescue_record() {
    using platform::web::pageMachine;
    using platform::web::rescueRecord;
    rescueRecord.clear();
    if (pageMachine && pageMachine->rescueRecordHook)
        rescueRecord = pageMachine->rescueRecordHook();
    return static_cast<int>(rescueRecord.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vitrano_rescue_bytes() {
    return platform::web::rescueRecord.data();
}
