// The window backend on SDL's offscreen video driver: desktop events pushed
// into SDL's queue reach the machine as the program must see them, and a
// presented frame is in the window's pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "machine/keyboard.h"
#include "machine/machine.h"
#include "frontends/frame_fit.h"
#include "machine/frame_renderer.h"
#include "frontends/sdl/window_backend.h"
#include "support/hardware.h"
#include "support/mouse.h"

namespace platform::sdl {
namespace {

class WindowBackendTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend_ = OpenWindowBackend(error);
        ASSERT_TRUE(backend_) << error;
        machine_ = std::make_unique<Machine>(*backend_);
        support::AttachMachine(*machine_);
        for (Uint32 id = 1; id < 100 && !window_; ++id) window_ = SDL_GetWindowFromID(id);
        ASSERT_TRUE(window_);
        // The visible cursor gives every idle wait a deadline, so a poll
        // never blocks for good when the queue is empty.
        ASSERT_TRUE(machine_->cursor.visible);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        machine_.reset();
        backend_.reset();
    }

    static void Key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym, Uint16 mods,
                    bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mods;
        SDL_PushEvent(&e);
    }
    static void Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    // Pixel position of the middle of a cell.
    SDL_Point CellMiddle(int row, int column) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const FrameFit fit = FitFrame(w, h);
        return {fit.x + (2 * column - 1) * fit.width / (2 * kColumns),
                fit.y + (2 * row - 1) * fit.height / (2 * kRows)};
    }
    void Put(int row, int column, uint8_t ch, uint8_t attr) {
        machine_->videoMemory[CellOffset(row, column)] = ch;
        machine_->videoMemory[CellOffset(row, column) + 1] = attr;
    }
    // Lets the backend take the window events that are waiting: each poll
    // takes them all, and one idle wait at most ends at the cursor's phase.
    void TakeEvents() {
        for (int poll = 0; poll < Machine::kIdlePolls; ++poll) machine_->Poll();
    }
    static void Mouse(Uint32 type, SDL_Point at, Uint32 held, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = at.x;
            e.motion.y = at.y;
            e.motion.state = held;
        } else {
            e.button.button = button;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        SDL_PushEvent(&e);
    }
    uint32_t PixelAt(int row, int column) const {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        const SDL_Point p = CellMiddle(row, column);
        Uint32 pixel = 0;
        SDL_memcpy(
            &pixel,
            static_cast<uint8_t*>(s->pixels) + p.y * s->pitch + p.x * s->format->BytesPerPixel,
            s->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
    }

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Machine> machine_;
    SDL_Window* window_ = nullptr;
};

TEST_F(WindowBackendTest, ABareAltPressAndReleaseThatArriveTogetherAreBothSeen) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
    Key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE);
    int downPolls = 0;
    bool released = false;
    for (int poll = 0; poll < 500 && !released; ++poll) {
        const uint8_t s = machine_->ReadShiftState();
        if (s & kAlt)
            ++downPolls;
        else if (downPolls)
            released = true;
    }
    EXPECT_GE(downPolls, Machine::kIdlePolls / 2) << "Alt stands for a number of polls";
    EXPECT_TRUE(released);
    EXPECT_TRUE(machine_->keyBuffer.empty()) << "a bare Alt gives no key";
}

TEST_F(WindowBackendTest, AnAltChordGivesTheScanCodeAndNotTheText) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
    Key(SDL_KEYDOWN, SDL_SCANCODE_F, SDLK_f, KMOD_LALT);
    Text("f");
    Key(SDL_KEYUP, SDL_SCANCODE_F, SDLK_f, KMOD_LALT);
    Key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE);
    Text("é€a");
    std::vector<uint16_t> words;
    for (int poll = 0; poll < 2000 && words.size() < 3; ++poll)
        if (const uint16_t w = machine_->ReadKey()) words.push_back(w);
    EXPECT_EQ(words, (std::vector<uint16_t>{0x2100, 130, 0x1E61}));
}

TEST_F(WindowBackendTest, ARightAltThatTypesACharacterIsAltGrAndNotAChord) {
    // A right Alt is AltGr on many layouts, and the display system says so
    // only through the text of the key pressed with it. Until then it is no
    // Alt: AltGr must not open the menu bar. A right Alt that turns out to
    // be an Alt stands for many polls before its chord's key comes.
    struct Case {
        const char* name;
        SDL_Keycode symbol;  // 0: a bare press and release
        SDL_Scancode scancode;
        const char* text;
        std::vector<uint16_t> words;
        bool altSeen;
    };
    const Case cases[] = {
        {"AltGrQTypesTheAt", SDLK_q, SDL_SCANCODE_Q, "@", {KeyWordForChar('@')}, false},
        {"RightAltFIsAltF", SDLK_f, SDL_SCANCODE_F, "f", {0x2100}, true},
        {"BareRightAltIsATap", 0, SDL_SCANCODE_UNKNOWN, "", {}, true},
    };
    for (const auto& c : cases) {
        Key(SDL_KEYDOWN, SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT);
        if (c.symbol) {
            Key(SDL_KEYDOWN, c.scancode, c.symbol, KMOD_RALT);
            Text(c.text);
            Key(SDL_KEYUP, c.scancode, c.symbol, KMOD_RALT);
        }
        Key(SDL_KEYUP, SDL_SCANCODE_RALT, SDLK_RALT, KMOD_NONE);
        // Every key the events give, until SDL's queue, the machine's input
        // pacer (where a chord's Alt release waits until the program has
        // seen its key) and the buffer are empty, and the polls that saw Alt
        // held before the first of them.
        std::vector<uint16_t> words;
        int altPolls = 0;
        for (int poll = 0; poll < 2000 && (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
                                           machine_->input.Staged() ||
                                           !machine_->keyBuffer.empty());
             ++poll) {
            if ((machine_->ReadShiftState() & kAlt) && words.empty()) ++altPolls;
            if (const uint16_t w = machine_->ReadKey()) words.push_back(w);
        }
        EXPECT_EQ(words, c.words) << c.name;
        if (c.altSeen)
            EXPECT_GE(altPolls, Machine::kIdlePolls / 2) << c.name;
        else
            EXPECT_EQ(altPolls, 0) << c.name;
        EXPECT_FALSE(machine_->shiftState & kAlt) << c.name;
    }
}

TEST_F(WindowBackendTest, KeysHeldWhenTheWindowLosesTheFocusAreLetGo) {
    // Their releases go to another window: none comes here.
    Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
    Key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LALT | KMOD_LCTRL);
    TakeEvents();
    ASSERT_EQ(machine_->ReadShiftState() & (kAlt | kCtrl), kAlt | kCtrl);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(window_);
    SDL_PushEvent(&e);
    TakeEvents();
    EXPECT_EQ(machine_->ReadShiftState() & (kAlt | kCtrl), 0);
}

TEST_F(WindowBackendTest, TheRightButtonIsTheDriversRightButton) {
    support::ResetMouse();
    support::ShowMouse();
    const SDL_Point at = CellMiddle(7, 33);
    Mouse(SDL_MOUSEMOTION, at, 0);
    Mouse(SDL_MOUSEBUTTONDOWN, at, 0, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONDOWN, at, 0, SDL_BUTTON_MIDDLE);  // no button of the driver's
    Mouse(SDL_MOUSEBUTTONUP, at, 0, SDL_BUTTON_RIGHT);
    // Each state the program reads, in order, until the button is let go.
    std::vector<std::pair<int, int>> seen;  // left, right
    for (int poll = 0; poll < 2000 && (seen.empty() || seen.back().second != 0 || seen.size() < 2);
         ++poll) {
        int16_t row = 0, column = 0, left = 0, right = 0;
        support::PollMouse(row, column, left, right);
        if (row != 7 || column != 33) continue;
        if (seen.empty() || seen.back() != std::pair<int, int>{left, right})
            seen.push_back({left, right});
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {0, -1}, {0, 0}}));
}

TEST_F(WindowBackendTest, TheDesktopsRepeatsOfATypedKeyAreNotTyped) {
    // A held key as the display system reports it: the press, then repeated
    // presses, each with its text. Only the program's own repeat may type
    // more than the first character, and its delay is far off.
    Key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, KMOD_NONE);
    Text("x");
    for (int i = 0; i < 3; ++i) {
        Key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, KMOD_NONE, true);
        Text("x");
    }
    Key(SDL_KEYUP, SDL_SCANCODE_X, SDLK_x, KMOD_NONE);
    std::vector<uint16_t> words;
    for (int poll = 0; poll < 2000 && (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
                                       !machine_->keyBuffer.empty());
         ++poll)
        if (const uint16_t w = machine_->ReadKey()) words.push_back(w);
    EXPECT_EQ(words, (std::vector<uint16_t>{KeyWordForChar('x')}));
}

TEST_F(WindowBackendTest, TheClipboardTakesTextAndGivesItBack) {
    machine_->SetClipboardText("╔═╗ copied");
    EXPECT_EQ(machine_->ClipboardText(), "╔═╗ copied");
    SDL_SetClipboardText("from another program");
    EXPECT_EQ(machine_->ClipboardText(), "from another program");
}

TEST_F(WindowBackendTest, InsertTogglesItsLockOncePerPress) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE);
    Key(SDL_KEYDOWN, SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, true);  // the desktop's repeat
    Key(SDL_KEYUP, SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE);
    std::vector<bool> locks;
    for (int poll = 0; poll < 60 && locks.size() < 2; ++poll) {
        const bool on = machine_->ReadShiftState() & kInsertLock;
        if (locks.empty() || locks.back() != on) locks.push_back(on);
    }
    EXPECT_EQ(locks, (std::vector<bool>{true}));
    EXPECT_EQ(machine_->keyBuffer, (std::deque<uint16_t>{0x5200}));
    machine_->keyBuffer.clear();
    Key(SDL_KEYDOWN, SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE);
    for (int poll = 0; poll < 200 && (machine_->shiftState & kInsertLock); ++poll)
        machine_->ReadShiftState();
    EXPECT_FALSE(machine_->shiftState & kInsertLock);
}

TEST_F(WindowBackendTest, EveryCellOfAFastStrokeIsSeenByAProgramThatPollsTwiceAPass) {
    support::ResetMouse();
    support::ShowMouse();
    const int row = 12;
    Mouse(SDL_MOUSEMOTION, CellMiddle(row, 10), 0);
    Mouse(SDL_MOUSEBUTTONDOWN, CellMiddle(row, 10), 0);
    for (int col = 11; col <= 15; ++col)
        Mouse(SDL_MOUSEMOTION, CellMiddle(row, col), SDL_BUTTON_LMASK);
    Mouse(SDL_MOUSEBUTTONUP, CellMiddle(row, 15), 0);
    // Like the designer's main loop: one poll is acted on, another (the
    // menu bar's) only looks.
    std::set<int> painted;
    bool released = false;
    for (int pass = 0; pass < 2000 && !released; ++pass) {
        int16_t r = 0, c = 0, left = 0, right = 0;
        support::PollMouse(r, c, left, right);
        if (left && r == row) painted.insert(c);
        if (!left && !painted.empty()) released = true;
        support::PollMouse(r, c, left, right);
    }
    EXPECT_EQ(painted, (std::set<int>{10, 11, 12, 13, 14, 15}));
}

TEST_F(WindowBackendTest, AFrameIsDrawnFromVideoMemoryWithThePointerInverted) {
    machine_->cursor.visible = false;
    auto put = [&](int row, int column, uint8_t ch, uint8_t attr) {
        const size_t i = static_cast<size_t>((row - 1) * kColumns + column - 1) * 2;
        machine_->videoMemory[i] = ch;
        machine_->videoMemory[i + 1] = attr;
    };
    put(3, 5, 219, 0x1E);  // full block, yellow on blue
    put(3, 6, ' ', 0x4F);  // blank on red
    put(9, 9, ' ', 0x20);  // blank on green: under the pointer
    support::ResetMouse();
    support::ShowMouse();
    machine_->ReportMouse(9, 9, 0);
    machine_->PresentNow();
    EXPECT_EQ(PixelAt(3, 5), kEgaPalette[14]);
    EXPECT_EQ(PixelAt(3, 6), kEgaPalette[4]);
    EXPECT_EQ(PixelAt(9, 9), kEgaPalette[5]) << "(20 & 77) ^ 77 = 57: magenta background";
    EXPECT_EQ(machine_->videoMemory[static_cast<size_t>((8 * kColumns + 8) * 2 + 1)], 0x20);
    put(3, 5, ' ', 0x1E);
    machine_->PresentNow();
    EXPECT_EQ(PixelAt(3, 5), kEgaPalette[1]) << "a changed cell is drawn again";
}

TEST_F(WindowBackendTest, BetweenWholeFactorsTheFrameFillsTheWindowAndThePointerFollows) {
    machine_->cursor.row = 20;  // away from the cells looked at
    support::ResetMouse();
    support::ShowMouse();
    Put(1, 1, 219, 0x0E);    // full block, yellow
    Put(13, 40, ' ', 0x40);  // blank on red
    Put(25, 80, 219, 0x0A);  // full block, light green
    SDL_SetWindowSize(window_, 1000, 700);
    TakeEvents();
    machine_->PresentNow();
    ASSERT_EQ(SDL_GetWindowSurface(window_)->w, 1000);
    struct Case {
        int row, column;
        uint32_t colour;
    } cases[] = {{1, 1, kEgaPalette[14]}, {13, 40, kEgaPalette[4]}, {25, 80, kEgaPalette[10]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_EQ(PixelAt(c.row, c.column), c.colour) << "drawn where the fit puts the cell";
        Mouse(SDL_MOUSEMOTION, CellMiddle(c.row, c.column), 0);
        int16_t row = 0, column = 0, left = 0, right = 0;
        for (int poll = 0; poll < 2000 && (row != c.row || column != c.column); ++poll)
            support::PollMouse(row, column, left, right);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
    }
}

TEST_F(WindowBackendTest, F11TogglesFullScreenAndIsNoKeyOfTheProgram) {
    for (const bool full : {true, false}) {
        Key(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE);
        Key(SDL_KEYUP, SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE);
        TakeEvents();
        EXPECT_EQ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0, full);
        EXPECT_TRUE(machine_->keyBuffer.empty());
    }
}

TEST_F(WindowBackendTest, AFrameIsLaidOutForTheWindowsSizeAndModeAsTheyAreNow) {
    // A new size or mode can be in force before its events are taken, or
    // with none (the desktop putting the window back as it was after full
    // screen): each frame is drawn where the window's size puts it.
    machine_->cursor.row = 12;  // away from the cells looked at
    Put(1, 1, 219, 0x0E);       // full block, yellow
    Put(25, 80, 219, 0x0A);     // full block, light green
    backend_->Present(*machine_);
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"full screen", [&] { SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP); }},
        {"back in the window", [&] { SDL_SetWindowFullscreen(window_, 0); }},
        {"a new size", [&] { SDL_SetWindowSize(window_, 1000, 700); }},
        {"full screen again", [&] { SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN); }},
        {"and back", [&] { SDL_SetWindowFullscreen(window_, 0); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        backend_->Present(*machine_);
        EXPECT_EQ(PixelAt(1, 1), kEgaPalette[14]);
        EXPECT_EQ(PixelAt(25, 80), kEgaPalette[10]);
    }
}

TEST_F(WindowBackendTest, AClosedWindowOrAQuitIsHandedToTheProgram) {
    // The close of the last window comes with a quit after it; a quit on its
    // own is the process told to end.
    const struct {
        const char* what;
        bool close;
        bool programTakesClose;  // the program asks the user itself
        bool hooked;             // the program registered its hooks
        bool ends;
        EndRequest asked;
    } cases[] = {
        {"close, taken", true, true, true, false, EndRequest::kWindowClosed},
        {"close, not taken", true, false, true, true, EndRequest::kWindowClosed},
        {"quit alone", false, true, true, true, EndRequest::kSignal},
        {"close, no hooks", true, false, false, true, EndRequest::kWindowClosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<EndRequest> asked;
        machine_->endRequestHook = nullptr;
        if (c.hooked)
            machine_->endRequestHook = [&](EndRequest why) {
                asked.push_back(why);
                return why == EndRequest::kWindowClosed && c.programTakesClose;
            };
        SDL_Event e{};
        if (c.close) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            e.window.windowID = SDL_GetWindowID(window_);
            SDL_PushEvent(&e);
        }
        e = {};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        bool ended = false;
        try {
            for (int poll = 0; poll < 100; ++poll) machine_->Poll();
        } catch (const ProgramEnd& end) {
            ended = true;
            EXPECT_EQ(end.status, 0);
        }
        EXPECT_EQ(ended, c.ends);
        EXPECT_EQ(machine_->TakeEndRequest(), !c.ends);
        EXPECT_FALSE(machine_->TakeEndRequest());
        if (c.hooked) { EXPECT_EQ(asked, std::vector<EndRequest>{c.asked}); }
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        machine_->endRequestHook = nullptr;
    }
}

}  // namespace
}  // namespace platform::sdl
