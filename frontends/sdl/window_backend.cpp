// The window backend: the machine in a desktop window through SDL2. The
// frame is drawn from the character generator into the window's own
// surface, cell by cell and only where it changed, so an idle program costs
// a cursor cell now and then; keys, modifiers and the mouse come from SDL's
// events; the shell runs inside the emulated screen.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/codepage437.h"
#include "machine/keyboard.h"
#include "frontends/sdl/beeper.h"
#include "frontends/frame_fit.h"
#include "machine/frame_renderer.h"
#include "frontends/sdl/sdl_keys.h"
#include "frontends/sdl/vterm_shell.h"
#include "frontends/sdl/window_backend.h"

namespace platform {
namespace sdl {
namespace {

class WindowBackend : public Backend {
public:
    WindowBackend(SDL_Window* window, uint64_t frameInterval)
        : window_(window), frameInterval_(frameInterval), wakeEvent_(SDL_RegisterEvents(1)) {
        if (const char* path = std::getenv("VITRANO_WINDOW_STATS")) statsPath_ = path;
    }
    ~WindowBackend() override;

    void PumpEvents(Machine& machine) override;
    void Present(const Machine& machine) override;
    void WaitForEvent(Machine& machine, std::optional<uint64_t> deadlineMs) override;
    uint64_t NowMs() override { return SDL_GetTicks64(); }
    uint64_t FrameIntervalMs() const override { return frameInterval_; }
    std::optional<uint64_t> NextPhaseMs(const Machine& machine) override;
    void Sound(const SpeakerEvent& event) override { beeper_.Play(event, NowMs()); }
    int RunShell(Machine& machine) override;
    void SetClipboardText(std::string_view utf8) override {
        SDL_SetClipboardText(std::string(utf8).c_str());
    }
    std::optional<std::string> ClipboardText() override {
        if (!SDL_HasClipboardText()) return std::nullopt;
        char* text = SDL_GetClipboardText();
        if (text == nullptr) return std::nullopt;
        std::string out(text);
        SDL_free(text);
        return out;
    }

private:
    // Handles one event: what it gives goes to the machine's input pacer,
    // which makes a shift change stand until the program has seen it.
    void HandleEvent(Machine& machine, const SDL_Event& e);
    void KeyDown(Machine& machine, const SDL_KeyboardEvent& key);
    // Whether the key pressed with a right Alt types a character of its own
    // (AltGr), told by the text event that follows it, `next`.
    static bool TypesWithAltGr(const SDL_KeyboardEvent& key, const SDL_Event* next);
    // Decides a right Alt that is down but undecided, by the event `e` about
    // to be handled and the one after it: a key that types with AltGr makes
    // it AltGr, any other key or its own release makes it an Alt. True when
    // it became an Alt: its shift change goes in before what `e` gives.
    void DecideRightAlt(Machine& machine, const SDL_Event& e, const SDL_Event* next);
    void TypedText(Machine& machine, const char* text);
    void Mouse(Machine& machine, int x, int y, uint16_t buttons);
    void UpdateShift(Machine& machine, SDL_Keymod mods);
    void PushKey(Machine& machine, uint16_t word, bool togglesInsert = false);
    bool Layout();
    void DrawCell(const Machine& machine, int index, const CellLook& look);
    // Between whole factors: takes the drawn cells of a rectangle of the
    // whole-factor frame down into the window; the window's rectangle that
    // changed.
    SDL_Rect ReduceIntoWindow(FrameReducer::Rect source);
    void ToggleFullScreen();
    std::optional<uint64_t> EarliestDeadline(const Machine& machine);
    int ShellFailed(Machine& machine, const std::string& error);

    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;  // the window's, as the layout was made for it
    // The window's size and mode the layout was made for.
    static constexpr Uint32 kLayoutFlags = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                                           SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
    struct LaidOutFor {
        int width = 0, height = 0;
        Uint32 mode = 0;
        bool operator==(const LaidOutFor&) const = default;
    } laidOutFor_;
    FrameFit fit_;                      // where and how large the frame is drawn
    std::array<Uint32, 16> colours_{};  // the palette in the surface's format
    std::vector<Uint32> cellPixels_;    // one cell at the window's scale
    // Between whole factors: the frame at the next whole factor (0xRRGGBB),
    // the step down to the window's size, and a row of its output.
    std::vector<uint32_t> wholeFrame_;
    FrameReducer reducer_;
    std::vector<uint32_t> reducedPixels_;
    uint64_t frameInterval_;
    Uint32 wakeEvent_;

    FrameCells shown_{};
    bool redrawAll_ = true;
    bool closeHandedOver_ = false;  // the last event was a close the program took
    uint32_t shownGlyphs_ = 0;
    std::optional<uint64_t> nextFlip_;

    uint8_t heldModifiers_ = 0;  // Shift, Ctrl and Alt keys down, from the events
    bool locksRead_ = false;
    uint64_t lastPumpMs_ = 0;
    bool wokeUp_ = true;
    SDL_Scancode repeatKey_ = SDL_SCANCODE_UNKNOWN;  // the key held, which the machine repeats
    int pointerRow_ = 0, pointerColumn_ = 0, pointerHalf_ = 0;
    uint16_t buttons_ = 0;
    // A right Alt is AltGr on many layouts, and the display system tells
    // the two apart only by the text of a key pressed with it, so until then
    // it holds no Alt bit: AltGr must not open the menu bar.
    enum class RightAlt { kUp, kUndecided, kAltGr, kAlt };
    RightAlt rightAlt_ = RightAlt::kUp;
    // What becomes of the text event that follows a key press: typed unless
    // Ctrl or Alt made the press a chord; typed as AltGr's character even
    // where an Alt bit is set; or dropped, as the text of the desktop's repeat.
    enum class NextText { kUnlessChord, kTyped, kDropped };
    NextText nextText_ = NextText::kUnlessChord;

    Beeper beeper_;
    VtermShell* shell_ = nullptr;  // while the shell runs

    // Timing figures for the benchmark, written at the end when asked for.
    std::string statsPath_;
    Uint64 keySince_ = 0;
    std::vector<double> keyLatencyMs_;
    long frames_ = 0;
};

WindowBackend::~WindowBackend() {
    if (!statsPath_.empty()) {
        if (FILE* f = std::fopen(statsPath_.c_str(), "w")) {
            double worst = 0, sum = 0;
            for (double ms : keyLatencyMs_) {
                worst = std::max(worst, ms);
                sum += ms;
            }
            std::fprintf(
                f,
                "frames %ld\nrefresh_ms %llu\nkeys %zu\nkey_latency_ms_max "
                "%.3f\nkey_latency_ms_mean %.3f\n",
                frames_, static_cast<unsigned long long>(frameInterval_), keyLatencyMs_.size(),
                worst,
                keyLatencyMs_.empty() ? 0.0 : sum / static_cast<double>(keyLatencyMs_.size()));
            std::fclose(f);
        }
    }
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool WindowBackend::Layout() {
    // The size and mode are asked for at every frame: the desktop can give
    // the window a new size with no event for it (putting it back after full
    // screen, or before the event is taken), and SDL hands out a new surface
    // for it then; a layout kept from before would draw off its place.
    SDL_Surface* const surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        surface_ = nullptr;
        return false;
    }
    const LaidOutFor now{surface->w, surface->h, SDL_GetWindowFlags(window_) & kLayoutFlags};
    if (surface == surface_ && now == laidOutFor_) return true;
    surface_ = surface;
    laidOutFor_ = now;
    fit_ = FitFrame(surface_->w, surface_->h);
    if (fit_.Exact()) {
        wholeFrame_ = {};
    } else {
        const int width = kFrameWidth * fit_.factor, height = kFrameHeight * fit_.factor;
        wholeFrame_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        reducer_ = FrameReducer(width, height, fit_.width, fit_.height);
    }
    for (size_t i = 0; i < colours_.size(); ++i) {
        const uint32_t rgb = kEgaPalette[i];
        colours_[i] =
            SDL_MapRGB(surface_->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    redrawAll_ = true;
    return true;
}

// A cell is drawn by the shared rasteriser at the window's whole scale, in
// the surface's own colour values, then copied into the window row by row,
// clipped to it. SDL's scaled blit would need a 640x350 copy of the frame and
// a second pass over the whole window; this touches every changed pixel once.
// Between whole factors the cell goes into the frame at the next factor, and
// Present takes the changed cells down into the window.
void WindowBackend::DrawCell(const Machine& m, int index, const CellLook& look) {
    const int width = kCellWidth * fit_.factor, height = kCellHeight * fit_.factor;
    if (!fit_.Exact()) {
        const ptrdiff_t pitch = kFrameWidth * fit_.factor;
        RasteriseCell(
            m.glyphs[look.ch], look, fit_.factor,
            wholeFrame_.data() + (index / kColumns) * height * pitch + (index % kColumns) * width,
            pitch, kEgaPalette);
        return;
    }
    cellPixels_.resize(static_cast<size_t>(width * height));
    RasteriseCell(m.glyphs[look.ch], look, fit_.factor, cellPixels_.data(), width, colours_);
    const int bpp = surface_->format->BytesPerPixel;
    const int x0 = fit_.x + (index % kColumns) * width;
    const int y0 = fit_.y + (index / kColumns) * height;
    const int columns = std::min(width, surface_->w - x0);
    auto* base = static_cast<uint8_t*>(surface_->pixels);
    for (int y = 0; y < height && y0 + y < surface_->h && columns > 0; ++y) {
        const Uint32* from = cellPixels_.data() + static_cast<ptrdiff_t>(y) * width;
        uint8_t* p = base + static_cast<ptrdiff_t>(y0 + y) * surface_->pitch +
                     static_cast<ptrdiff_t>(x0) * bpp;
        if (bpp == 4) {
            SDL_memcpy(p, from, static_cast<size_t>(columns) * 4);
            continue;
        }
        for (int x = 0; x < columns; ++x, p += bpp) {
            switch (bpp) {
                case 2: *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(from[x]); break;
                case 3: SDL_memcpy(p, &from[x], 3); break;  // little-endian byte order
                default: *p = static_cast<uint8_t>(from[x]); break;
            }
        }
    }
}

SDL_Rect WindowBackend::ReduceIntoWindow(FrameReducer::Rect source) {
    const FrameReducer::Rect area = reducer_.Reached(source);
    const int width = area.x1 - area.x0, height = area.y1 - area.y0;
    reducedPixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(std::max(height, 0)));
    reducer_.Reduce(wholeFrame_.data(), area, reducedPixels_.data(), width);
    // Window surfaces are 32-bit XRGB nearly everywhere; any other format
    // takes each pixel through SDL's mapping.
    const bool xrgb = surface_->format->format == SDL_PIXELFORMAT_RGB888;
    const int bpp = surface_->format->BytesPerPixel;
    auto* base = static_cast<uint8_t*>(surface_->pixels);
    for (int y = 0; y < height; ++y) {
        const uint32_t* from = reducedPixels_.data() + static_cast<ptrdiff_t>(y) * width;
        uint8_t* p = base + static_cast<ptrdiff_t>(fit_.y + area.y0 + y) * surface_->pitch +
                     static_cast<ptrdiff_t>(fit_.x + area.x0) * bpp;
        if (xrgb) {
            SDL_memcpy(p, from, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x, p += bpp) {
            const Uint32 pixel = SDL_MapRGB(surface_->format, (from[x] >> 16) & 0xFF,
                                            (from[x] >> 8) & 0xFF, from[x] & 0xFF);
            SDL_memcpy(p, &pixel, static_cast<size_t>(bpp));  // little-endian byte order
        }
    }
    return {fit_.x + area.x0, fit_.y + area.y0, width, height};
}

void WindowBackend::Present(const Machine& m) {
    if (!Layout()) return;
    const uint64_t now = NowMs();
    FrameCells cells;
    ComposeFrame(m, PhasesAt(now), cells);
    const bool all = redrawAll_ || m.glyphGeneration != shownGlyphs_;
    std::vector<SDL_Rect> rects;
    bool textChanged = false;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    if (all) SDL_FillRect(surface_, nullptr, colours_[0]);
    for (int row = 0; row < kRows; ++row) {
        int runStart = -1;
        for (int col = 0; col <= kColumns; ++col) {
            const int i = row * kColumns + col;
            const bool dirty =
                col < kColumns &&
                (all || !(cells[static_cast<size_t>(i)] == shown_[static_cast<size_t>(i)]));
            if (dirty && cells[static_cast<size_t>(i)].ch != shown_[static_cast<size_t>(i)].ch)
                textChanged = true;
            if (dirty) {
                DrawCell(m, i, cells[static_cast<size_t>(i)]);
                if (runStart < 0) runStart = col;
            } else if (runStart >= 0) {
                const int cellW = kCellWidth * fit_.factor, cellH = kCellHeight * fit_.factor;
                if (fit_.Exact())
                    rects.push_back({fit_.x + runStart * cellW, fit_.y + row * cellH,
                                     (col - runStart) * cellW, cellH});
                else if (!all)
                    rects.push_back(ReduceIntoWindow(
                        {runStart * cellW, row * cellH, col * cellW, (row + 1) * cellH}));
                runStart = -1;
            }
        }
    }
    if (all && !fit_.Exact())
        ReduceIntoWindow({0, 0, kFrameWidth * fit_.factor, kFrameHeight * fit_.factor});
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    if (all || rects.size() > 64)
        SDL_UpdateWindowSurface(window_);
    else if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    shown_ = cells;
    shownGlyphs_ = m.glyphGeneration;
    redrawAll_ = false;
    nextFlip_ = NextVisibleFlip(m, now);
    if (!rects.empty() || all) {
        ++frames_;
        // A key's frame is the first that shows a changed character after
        // the program took the key.
        if (keySince_ && m.keyBuffer.empty() && textChanged) {
            keyLatencyMs_.push_back(static_cast<double>(SDL_GetPerformanceCounter() - keySince_) *
                                    1000.0 / static_cast<double>(SDL_GetPerformanceFrequency()));
            keySince_ = 0;
        }
    }
}

void WindowBackend::UpdateShift(Machine& m, SDL_Keymod mods) {
    const uint8_t bits = ShiftStateBits(heldModifiers_, mods);
    if (shell_)  // the program polls nothing while the shell runs
        m.SetShiftState(static_cast<uint8_t>(bits | (m.shiftState & kInsertLock)));
    else
        m.input.SetShift(bits, static_cast<uint8_t>(~kInsertLock));
}

void WindowBackend::PushKey(Machine& m, uint16_t word, bool togglesInsert) {
    if (word == 0 && !togglesInsert) return;
    m.input.Key(word, togglesInsert);
    keySince_ = SDL_GetPerformanceCounter();
}

bool WindowBackend::TypesWithAltGr(const SDL_KeyboardEvent& key, const SDL_Event* next) {
    const Uint16 mod = key.keysym.mod;
    if (!(mod & KMOD_RALT) || (mod & (KMOD_LALT | KMOD_CTRL))) return false;
    return next && next->type == SDL_TEXTINPUT && IsThirdLevelText(next->text.text, key.keysym.sym);
}

void WindowBackend::DecideRightAlt(Machine& m, const SDL_Event& e, const SDL_Event* next) {
    if (rightAlt_ != RightAlt::kUndecided) return;
    const bool key = e.type == SDL_KEYDOWN && !ModifierBit(e.key.keysym.scancode);
    const bool release = e.type == SDL_KEYUP && e.key.keysym.scancode == SDL_SCANCODE_RALT;
    if (!key && !release) return;
    if (key && TypesWithAltGr(e.key, next)) {
        rightAlt_ = RightAlt::kAltGr;
        return;
    }
    rightAlt_ = RightAlt::kAlt;
    heldModifiers_ |= kAlt;
    UpdateShift(m, SDL_GetModState());
}

void WindowBackend::KeyDown(Machine& m, const SDL_KeyboardEvent& key) {
    const SDL_Scancode sc = key.keysym.scancode;
    // With AltGr the character comes as text and the key gives no Alt chord.
    SDL_Event next;
    const bool altGr =
        !ModifierBit(sc) && TypesWithAltGr(key, SDL_PeepEvents(&next, 1, SDL_PEEKEVENT,
                                                               SDL_FIRSTEVENT, SDL_LASTEVENT) == 1
                                                    ? &next
                                                    : nullptr);
    nextText_ = altGr ? NextText::kTyped : NextText::kUnlessChord;
    if (shell_) {
        if (!altGr) shell_->Key(sc, key.keysym.sym, m.shiftState);
        return;
    }
    if (key.repeat) {
        // The program's own typematic repeats, not the desktop's.
        nextText_ = NextText::kDropped;
        return;
    }
    repeatKey_ = SDL_SCANCODE_UNKNOWN;
    m.input.LetGoKey();
    if (ModifierBit(sc)) return;
    // The shift state the key goes in under: what the pacer will have given
    // the program by then.
    const uint8_t shift = m.input.ShiftState();
    const uint16_t word = altGr ? 0 : KeyPressWord(sc, key.keysym.sym, shift);
    if (sc == SDL_SCANCODE_INSERT || (sc == SDL_SCANCODE_KP_0 && !(shift & kNumLock))) {
        PushKey(m, word, true);
        return;  // Insert is a lock: holding it does not toggle it again
    }
    PushKey(m, word);
    repeatKey_ = sc;
    m.input.HoldKey(word, NowMs());
}

void WindowBackend::TypedText(Machine& m, const char* text) {
    const NextText fate = std::exchange(nextText_, NextText::kUnlessChord);
    if (fate == NextText::kDropped) return;
    if (fate == NextText::kUnlessChord && (m.input.ShiftState() & (kCtrl | kAlt)))
        return;  // the key press made it a chord
    if (shell_) {
        shell_->Text(text);
        return;
    }
    const auto words = TextKeyWords(text);
    for (uint16_t w : words) PushKey(m, w);
    if (words.size() == 1 && repeatKey_ != SDL_SCANCODE_UNKNOWN) m.input.HeldKeyTypes(words[0]);
}

void WindowBackend::Mouse(Machine& m, int x, int y, uint16_t buttons) {
    if (!Layout()) return;
    const auto [row, column, half] = CellAt(fit_, x, y);
    if (row == pointerRow_ && column == pointerColumn_ && half == pointerHalf_ &&
        buttons == buttons_)
        return;
    pointerRow_ = row;
    pointerHalf_ = half;
    pointerColumn_ = column;
    buttons_ = buttons;
    if (shell_) return;
    m.input.Mouse(row, column, buttons, half);
}

void WindowBackend::HandleEvent(Machine& m, const SDL_Event& e) {
    const bool afterClose = std::exchange(closeHandedOver_, false);
    switch (e.type) {
        case SDL_QUIT:
            // SDL follows the close of its last window with a quit: that one
            // was handed over with the close. A quit on its own is the process
            // told to end (a signal, the session going): nobody is asked.
            if (afterClose) return;
            m.RequestEnd(EndRequest::kSignal, ProgramEnd{0, "quit requested"});
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // The program runs Exit, asking first, where it can;
                    // elsewhere it keeps the work and ends, and main closes
                    // the window.
                    m.RequestEnd(EndRequest::kWindowClosed, ProgramEnd{0, "window closed"});
                    closeHandedOver_ = true;
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    surface_ = nullptr;
                    redrawAll_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED: redrawAll_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys released elsewhere send no key-up here.
                    heldModifiers_ = 0;
                    rightAlt_ = RightAlt::kUp;
                    repeatKey_ = SDL_SCANCODE_UNKNOWN;
                    m.input.LetGoKey();
                    UpdateShift(m, SDL_GetModState());
                    return;
                default: break;
            }
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Scancode sc = e.key.keysym.scancode;
            if (sc == SDL_SCANCODE_F11) {  // the window's key, as in any desktop program
                if (down && !e.key.repeat) ToggleFullScreen();
                return;
            }
            const Uint8* const keys = SDL_GetKeyboardState(nullptr);
            if (sc == SDL_SCANCODE_RALT) {
                // Held without a bit until DecideRightAlt knows what it is;
                // beside a left Alt it can only be an Alt.
                if (down && rightAlt_ == RightAlt::kUp)
                    rightAlt_ = (heldModifiers_ & kAlt) ? RightAlt::kAlt : RightAlt::kUndecided;
                if (!down) {
                    if (rightAlt_ == RightAlt::kAlt && !keys[SDL_SCANCODE_LALT])
                        heldModifiers_ &= static_cast<uint8_t>(~kAlt);
                    rightAlt_ = RightAlt::kUp;
                }
            } else if (const uint8_t bit = ModifierBit(sc)) {
                // Left and right Ctrl and Alt share a bit; the pair keeps it.
                const bool twinHeld = sc == SDL_SCANCODE_LCTRL   ? keys[SDL_SCANCODE_RCTRL] != 0
                                      : sc == SDL_SCANCODE_RCTRL ? keys[SDL_SCANCODE_LCTRL] != 0
                                      : sc == SDL_SCANCODE_LALT  ? rightAlt_ == RightAlt::kAlt
                                                                 : false;
                if (down)
                    heldModifiers_ |= bit;
                else if (!twinHeld)
                    heldModifiers_ &= static_cast<uint8_t>(~bit);
            }
            UpdateShift(m, static_cast<SDL_Keymod>(e.key.keysym.mod));
            if (down) {
                KeyDown(m, e.key);
            } else if (e.key.keysym.scancode == repeatKey_) {
                repeatKey_ = SDL_SCANCODE_UNKNOWN;
                m.input.LetGoKey();
            }
            return;
        }
        case SDL_TEXTINPUT: TypedText(m, e.text.text); return;
        case SDL_MOUSEMOTION: {
            const uint32_t s = e.motion.state;
            Mouse(m, e.motion.x, e.motion.y,
                  static_cast<uint16_t>(((s & SDL_BUTTON_LMASK) ? kLeftButton : 0) |
                                        ((s & SDL_BUTTON_RMASK) ? kRightButton : 0)));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const uint16_t bit = e.button.button == SDL_BUTTON_LEFT    ? kLeftButton
                                 : e.button.button == SDL_BUTTON_RIGHT ? kRightButton
                                                                       : 0;
            if (!bit) return;
            const uint16_t buttons = e.type == SDL_MOUSEBUTTONDOWN
                                         ? static_cast<uint16_t>(buttons_ | bit)
                                         : static_cast<uint16_t>(buttons_ & ~bit);
            Mouse(m, e.button.x, e.button.y, buttons);
            return;
        }
        default: return;
    }
}

void WindowBackend::ToggleFullScreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    surface_ = nullptr;
    redrawAll_ = true;
}

void WindowBackend::PumpEvents(Machine& m) {
    if (!locksRead_) {
        // The locks as the keyboard has them when the program starts.
        locksRead_ = true;
        UpdateShift(m, SDL_GetModState());
    }
    // Asking the display system costs microseconds, taking SDL's queue
    // nanoseconds: the program polls thousands of times a second, so
    // the display is asked once a millisecond, and at once after a wait.
    const uint64_t now = NowMs();
    if (now != lastPumpMs_ || wokeUp_) {
        SDL_PumpEvents();
        lastPumpMs_ = now;
        wokeUp_ = false;
    }
    // Events are taken while nothing waits in the pacer: the rest stay in
    // SDL's queue (which SDL bounds) until the program has seen what came
    // before them.
    SDL_Event e[2];
    while (!m.input.Staged()) {
        const int queued = SDL_PeepEvents(e, 2, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (queued <= 0) break;
        // A right Alt that turns out to be an Alt goes in before its key.
        DecideRightAlt(m, e[0], queued > 1 ? &e[1] : nullptr);
        SDL_PeepEvents(e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        HandleEvent(m, e[0]);
    }
    beeper_.Tick(now);
    if (redrawAll_ || (nextFlip_ && now >= *nextFlip_)) Present(m);
}

std::optional<uint64_t> WindowBackend::EarliestDeadline(const Machine& m) {
    std::optional<uint64_t> next = NextVisibleFlip(m, NowMs());
    auto consider = [&next](std::optional<uint64_t> t) {
        if (t) next = next ? std::min(*next, *t) : *t;
    };
    consider(beeper_.NextTickMs());
    return next;
}

std::optional<uint64_t> WindowBackend::NextPhaseMs(const Machine& m) { return EarliestDeadline(m); }

void WindowBackend::WaitForEvent(Machine&, std::optional<uint64_t> deadlineMs) {
    wokeUp_ = true;
    if (!deadlineMs) {
        SDL_WaitEvent(nullptr);
        return;
    }
    const uint64_t now = NowMs();
    if (*deadlineMs <= now) return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint64_t>(*deadlineMs - now, INT_MAX)));
}

int WindowBackend::ShellFailed(Machine& m, const std::string& error) {
    // Says so on the screen the command prepared and waits for a key, so the
    // user reads it before the design comes back.
    const std::string text = cp437::FromUtf8(error + " Press a key.");
    const int row = std::clamp(m.cursor.row, 1, kRows);
    for (int c = 0; c < kColumns; ++c) {
        const size_t i = static_cast<size_t>((row - 1) * kColumns + c) * 2;
        m.videoMemory[i] = c < static_cast<int>(text.size())
                               ? static_cast<uint8_t>(text[static_cast<size_t>(c)])
                               : ' ';
        m.videoMemory[i + 1] = 0x07;
    }
    Present(m);
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) {
            HandleEvent(m, e);
            break;
        }
        if (e.type == SDL_KEYDOWN && !ModifierBit(e.key.keysym.scancode)) break;
        if (e.type == SDL_WINDOWEVENT) HandleEvent(m, e);
        if (redrawAll_) Present(m);
    }
    return -1;
}

int WindowBackend::RunShell(Machine& m) {
    const Cursor designCursor = m.cursor;
    repeatKey_ = SDL_SCANCODE_UNKNOWN;
    VtermShell shell(wakeEvent_);
    std::string error;
    if (!shell.Start(m, error)) return ShellFailed(m, error);
    struct Running {
        VtermShell*& slot;
        ~Running() { slot = nullptr; }
    } running{shell_ = &shell};
    Present(m);
    while (!shell.Ended()) {
        const auto deadline = EarliestDeadline(m);
        SDL_Event e;
        const uint64_t now = NowMs();
        const int timeout = deadline ? static_cast<int>(std::min<uint64_t>(
                                           *deadline > now ? *deadline - now : 0, INT_MAX))
                                     : -1;
        if (SDL_WaitEventTimeout(&e, timeout)) {
            do {
                SDL_Event next;
                DecideRightAlt(
                    m, e,
                    SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1
                        ? &next
                        : nullptr);
                HandleEvent(m, e);
            } while (SDL_PollEvent(&e));
        }
        bool bell = false;
        if (shell.TakeOutput(m, bell) && bell) Sound({SpeakerEvent::kBeep, 0, 0});
        beeper_.Tick(NowMs());
        Present(m);
    }
    bool bell = false;
    shell.TakeOutput(m, bell);
    Present(m);
    const int status = shell.Finish();
    m.cursor = designCursor;
    return status;
}

}  // namespace

std::unique_ptr<Backend> OpenWindowBackend(std::string& error) {
    // A designer has no reason to keep the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The frame is drawn by hand into the window's own surface, a few cells
    // at a time: the display system's shared-memory image does that best.
    // Through a renderer every small change would cost a whole texture
    // upload and, on software GL, a pool of threads woken for each frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A desktop program, not a game: the compositor stays in charge.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // When the display does not answer, SDL goes on to drivers that show
    // nothing, and the program would run where nobody sees it. Those serve
    // only when asked for by name (the tests do).
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!(asked && *asked) && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        SDL_Quit();
        std::string where;
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
            if (const char* value = SDL_getenv(name); value && *value)
                where += std::string(where.empty() ? " (" : ", ") + name + "=" + value;
        error = "cannot open a window: the display does not answer" +
                (where.empty() ? where : where + ")");
        return nullptr;
    }
    int scale = 2;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale = WholeFactorWithin(usable.w, usable.h);
    SDL_Window* window =
        SDL_CreateWindow("Vitrano", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         kFrameWidth * scale, kFrameHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    // The desktop's frame around the window is known once the display
    // system's first answers are in (the events stay queued for the loop):
    // a factor that fits the usable area only without the frame steps down,
    // and the framed window is centred in the area.
    SDL_PumpEvents();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (usable.w > 0 && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
        top + left + bottom + right > 0) {
        scale =
            std::min(scale, WholeFactorWithin(usable.w - left - right, usable.h - top - bottom));
        const int width = kFrameWidth * scale, height = kFrameHeight * scale;
        SDL_SetWindowSize(window, width, height);
        SDL_SetWindowPosition(window, usable.x + left + (usable.w - width - left - right) / 2,
                              usable.y + top + (usable.h - height - top - bottom) / 2);
    }
    SDL_SetWindowMinimumSize(window, kFrameWidth, kFrameHeight);
    SDL_ShowCursor(SDL_DISABLE);  // the driver's pointer is the inverted cell
    uint64_t interval = 17;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
        interval = static_cast<uint64_t>((1000 + mode.refresh_rate - 1) / mode.refresh_rate);
    return std::make_unique<WindowBackend>(window, interval);
}

}  // namespace sdl
}  // namespace platform
