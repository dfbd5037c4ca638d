/*
 * Runs the user's shell on a pseudoterminal and shows it on the machine's text screen through
 * libvterm. A reader thread collects the shell's output in pending_ and wakes the event loop with
 * an SDL event; TakeOutput then feeds it to the emulator and copies the cells into video memory.
 * Keys go the other way: Key and Text hand them to libvterm, whose output callback writes the
 * bytes to the terminal. The reader never touches libvterm, so the emulator needs no lock. Start
 * comes before all of these, and Finish stops the reader before it closes what the reader uses.
 */
#include "frontends/sdl/vterm_shell.h"

#include <SDL_timer.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/codepage437.h"
#include "machine/keyboard.h"
#include "machine/frame_renderer.h"
#include "frontends/sdl/sdl_keys.h"
#include "frontends/shell_startup.h"

namespace platform::sdl {
namespace {

// ANSI colour order (black red green yellow blue magenta cyan white) and the
// adapter's (black blue green cyan red magenta brown white) differ by
// swapping red with blue and yellow with cyan, so one table goes both ways.
constexpr std::array<uint8_t, 8> kAnsiToText = {0, 4, 2, 6, 1, 5, 3, 7};

// VTERM_KEY_NONE tells Key that this is no special key, which is also the answer for scan code 0.
// F1 to F10 are counted from kScanF1: kScanF1 + 4 becomes function key 5.
VTermKey TerminalKeyOfScan(uint8_t scan) {
    switch (scan) {
        case kScanEnter: return VTERM_KEY_ENTER;
        case kScanTab: return VTERM_KEY_TAB;
        case kScanBackspace: return VTERM_KEY_BACKSPACE;
        case kScanEscape: return VTERM_KEY_ESCAPE;
        case kScanUp: return VTERM_KEY_UP;
        case kScanDown: return VTERM_KEY_DOWN;
        case kScanLeft: return VTERM_KEY_LEFT;
        case kScanRight: return VTERM_KEY_RIGHT;
        case kScanInsert: return VTERM_KEY_INS;
        case kScanDelete: return VTERM_KEY_DEL;
        case kScanHome: return VTERM_KEY_HOME;
        case kScanEnd: return VTERM_KEY_END;
        case kScanPageUp: return VTERM_KEY_PAGEUP;
        case kScanPageDown: return VTERM_KEY_PAGEDOWN;
        case kScanF11: return static_cast<VTermKey>(VTERM_KEY_FUNCTION(11));
        case kScanF12: return static_cast<VTermKey>(VTERM_KEY_FUNCTION(12));
        default:
            if (scan >= kScanF1 && scan <= kScanF10)
                return static_cast<VTermKey>(VTERM_KEY_FUNCTION(scan - kScanF1 + 1));
            return VTERM_KEY_NONE;
    }
}

uint8_t TextColourOf(const VTermScreen* screen, VTermColor colour, uint8_t fallback) {
    // The default flags are tested first because a default colour also carries an ordinary value,
    // which would otherwise be taken for the shell's own choice.
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return fallback;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return TextColourOfIndex(colour.indexed.idx);
    vterm_screen_convert_color_to_rgb(screen, &colour);
    return NearestTextColour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

// Escape sequences that paint the machine's screen into the terminal, so the
// shell's output goes on where the program left the screen.
std::string ScreenAsTerminalOutput(const Machine& m) {
    std::string out = "\x1b[H";
    int lastAttr = -1;
    for (int row = 0; row < kRows; ++row) {
        // Each row is addressed by itself, so nothing depends on how the terminal wraps after the
        // last column.
        out += "\x1b[" + std::to_string(row + 1) + ";1H";
        for (int col = 0; col < kColumns; ++col) {
            const size_t i = static_cast<size_t>(row * kColumns + col) * 2;
            const uint8_t ch = m.videoMemory[i], attr = m.videoMemory[i + 1];
            // Colours are sent only when they change; -1 equals no attribute byte, so the first
            // cell sends its own.
            if (attr != lastAttr) {
                const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
                // Attribute 0x1E has foreground 14 and background 1, which gives 90 + 3 and 40 +
                // 4, so "0;93;44": bright yellow on blue. The leading 0 clears the blink a
                // previous cell may have set.
                out += "\x1b[0;" + std::to_string((fg < 8 ? 30 : 90) + kAnsiToText[fg & 7]) + ";" +
                       std::to_string(40 + kAnsiToText[bg]) + ((attr & 0x80) ? ";5m" : "m");
                lastAttr = attr;
            }
            cp437::AppendUtf8(out, ch == 0 ? U' ' : cp437::kToUnicode[ch]);
        }
    }
    out +=
        "\x1b[0m\x1b[" + std::to_string(m.cursor.row) + ";" + std::to_string(m.cursor.column) + "H";
    return out;
}

// The descriptor becomes readable when the process ends, so poll can wait for that together with
// the output. On -1, from an older kernel or from headers without the call, ReadOutput checks at
// intervals instead.
int OpenPidFd(int pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

}  // namespace

// Takes an index of the 256-colour terminal palette: 0 to 15 are the named colours, 16 to 231 a
// cube of six levels per channel, 232 to 255 a ramp of greys. Any other index gives 7, light grey.
uint8_t TextColourOfIndex(int index) {
    if (index < 0) return 7;
    if (index < 8) return kAnsiToText[static_cast<size_t>(index)];
    if (index < 16) return static_cast<uint8_t>(8 + kAnsiToText[static_cast<size_t>(index - 8)]);
    if (index < 232) {
        static constexpr uint8_t kLevels[] = {0, 95, 135, 175, 215, 255};
        // Index 208 gives c = 192, whose base-6 digits are 5, 2 and 0, so the levels 255, 135 and
        // 0: an orange.
        const int c = index - 16;
        return NearestTextColour(kLevels[c / 36], kLevels[(c / 6) % 6], kLevels[c % 6]);
    }
    if (index < 256) {
        const auto grey = static_cast<uint8_t>(8 + 10 * (index - 232));
        return NearestTextColour(grey, grey, grey);
    }
    return 7;
}

// Compares squared distances in RGB over the adapter's palette. Only a smaller distance replaces
// the best, so on a tie the lower index stays.
uint8_t NearestTextColour(uint8_t red, uint8_t green, uint8_t blue) {
    uint8_t best = 0;
    long bestDistance = LONG_MAX;
    for (size_t i = 0; i < kEgaPalette.size(); ++i) {
        const long dr = static_cast<long>((kEgaPalette[i] >> 16) & 0xFF) - red;
        const long dg = static_cast<long>((kEgaPalette[i] >> 8) & 0xFF) - green;
        const long db = static_cast<long>(kEgaPalette[i] & 0xFF) - blue;
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<uint8_t>(i);
        }
    }
    return best;
}

VtermShell::VtermShell(Uint32 wakeEvent) : wakeEvent_(wakeEvent) {}

VtermShell::~VtermShell() {
    // Finish tests each handle before using it, so it does no harm if it has already been called.
    Finish();
    if (vterm_) vterm_free(vterm_);
}

bool VtermShell::Start(Machine& m, std::string& error) {
    // Everything the child needs is made before the fork: after it, in a
    // process with threads, only async-signal-safe calls are allowed.
    std::vector<std::string> environment;
    // Inherited LINES and COLUMNS would give the shell's programs the size of another terminal in
    // place of the one set below, and TERM must name the kind emulated here.
    for (std::string& entry : CurrentEnvironment()) {
        if (entry.starts_with("TERM=") || entry.starts_with("COLUMNS=") ||
            entry.starts_with("LINES="))
            continue;
        environment.push_back(std::move(entry));
    }
    environment.emplace_back("TERM=xterm");
    ShellCommand shell = PlanShellStart(UserShell(), environment);
    const int startupFd = OpenShellStartupFile(shell.startupText);
    // Without a descriptor there is no startup file to hand over, so the command is planned again
    // with false, as it is for /bin/sh.
    if (startupFd < 0) shell = PlanShellStart(shell.path, environment, false);
    ShellCommand fallback = PlanShellStart("/bin/sh", environment, false);
    const ExecVectors exec = ExecVectorsOf(shell), fallbackExec = ExecVectorsOf(fallback);
    // The parent's copy goes once the child has its own, or on a failure.
    struct Closer {
        int fd;
        ~Closer() {
            if (fd >= 0) close(fd);
        }
    } closeStartupFile{startupFd};
    const std::string directory = m.dos.currentDirectory;
    const std::string execFailed = "vitrano: cannot run " + shell.path + "; starting /bin/sh\r\n";

    // Finish writes to this pipe to get the reader out of a poll that may have no time limit.
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) {
        error = std::string("cannot start the shell: ") + std::strerror(errno);
        return false;
    }
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    size.ws_xpixel = kFrameWidth;
    size.ws_ypixel = kFrameHeight;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
        error = std::string("cannot start the shell: ") + std::strerror(errno);
        return false;
    }
    if (pid_ == 0) {
        // The signal mask and ignored signals survive execve. Left as the program has them, they
        // could make the shell and its jobs deaf to Ctrl+C or a hangup.
        sigset_t all;
        sigemptyset(&all);
        sigprocmask(SIG_SETMASK, &all, nullptr);
        for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGCHLD, SIGHUP}) signal(sig, SIG_DFL);
        HandOverShellStartupFile(startupFd);
        // Closes the program's other descriptors, so the shell does not hold its files and sockets
        // open; the standard three stay, as does the startup file when there is one.
        close_range(startupFd >= 0 ? kShellStartupFd + 1 : 3, ~0U, 0);
        if (!directory.empty() && chdir(directory.c_str()) != 0) {
            // Stays in the program's own directory.
        }
        execve(shell.path.c_str(), exec.arguments.data(), exec.environment.data());
        // Reached only if execve failed. The message goes to the terminal and so appears as the
        // shell's first output. _exit leaves out the exit handlers and buffered output copied from
        // the parent.
        if (write(2, execFailed.data(), execFailed.size()) < 0) _exit(127);
        if (startupFd >= 0) close(kShellStartupFd);
        execve(fallback.path.c_str(), fallbackExec.arguments.data(),
               fallbackExec.environment.data());
        _exit(127);
    }
    // A later child of the program must not inherit the master: while a copy is open, closing ours
    // in Finish would not hang up the terminal.
    fcntl(master_, F_SETFD, FD_CLOEXEC);

    vterm_ = vterm_new(kRows, kColumns);
    vterm_set_utf8(vterm_, 1);
    vterm_output_set_callback(vterm_, &VtermShell::OnOutput, this);
    screen_ = vterm_obtain_screen(vterm_);
    // Static because libvterm keeps the pointer. The entries go by position: the fourth receives
    // property changes, the fifth the bell.
    static const VTermScreenCallbacks callbacks = {
        nullptr,
        nullptr,
        nullptr,
        [](VTermProp prop, VTermValue* value, void* self) {
            if (prop == VTERM_PROP_CURSORVISIBLE)
                static_cast<VtermShell*>(self)->cursorVisible_ = value->boolean;
            return 1;
        },
        [](void* self) {
            static_cast<VtermShell*>(self)->bell_ = true;
            return 1;
        },
        nullptr,
        nullptr,
        nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_reset(screen_, 1);
    // The machine's screen is fed in as if the shell had printed it, before the reader starts, so
    // the shell's own output lands after it.
    const std::string start = ScreenAsTerminalOutput(m);
    vterm_input_write(vterm_, start.data(), start.size());
    ShowScreen(m);

    reader_ = std::thread(&VtermShell::ReadOutput, this);
    return true;
}

void VtermShell::ReadOutput() {
    const int pidfd = OpenPidFd(pid_);
    auto wake = [this] {
        SDL_Event e{};
        e.type = wakeEvent_;
        SDL_PushEvent(&e);
    };
    std::array<char, 4096> buffer{};
    bool childGone = false;
    for (;;) {
        pollfd fds[3] = {{master_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}, {pidfd, POLLIN, 0}};
        // Without a pid descriptor the child's end is looked at twice a second,
        // for a shell that left a background job holding the terminal.
        const nfds_t count = pidfd >= 0 && !childGone ? 3 : 2;
        // Waits without limit while the pid descriptor can report the end. Once the child is gone
        // the timeout is 0: the loop only drains what is left and stops at the first empty poll.
        const int ready = poll(fds, count, childGone ? 0 : (pidfd >= 0 ? -1 : 500));
        if (ready < 0 && errno == EINTR) continue;
        if (fds[1].revents) break;
        // An ended process keeps its descriptor readable. Dropping it from the next poll lets
        // ready reach 0, which the exit test at the bottom needs.
        if (count == 3 && fds[2].revents) childGone = true;
        if (pidfd < 0 && ready == 0) {
            // WNOWAIT leaves the child to be reaped, so Finish can still fetch its exit code.
            // si_pid remains 0 while the child runs, since waitid then succeeds as well.
            siginfo_t info{};
            childGone =
                waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid != 0;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(master_, buffer.data(), buffer.size());
            if (n > 0) {
                bool wasEmpty;
                {
                    std::lock_guard lock(mutex_);
                    wasEmpty = pending_.empty();
                    pending_.append(buffer.data(), static_cast<size_t>(n));
                }
                // One event covers everything gathered until TakeOutput empties pending_, so a
                // flood of output does not flood the event queue.
                if (wasEmpty) wake();
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;  // end of the terminal: every process on it has let go
        }
        if (childGone && ready == 0) break;  // the shell ended and its output is all read
    }
    // Set before the wake, so whoever handles that event already sees the end.
    ended_ = true;
    wake();
    if (pidfd >= 0) close(pidfd);
}

// A terminal may take only part of the bytes, so the rest is offered again. After Finish master_
// is -1 and the bytes are dropped.
void VtermShell::Write(const char* bytes, size_t length) {
    while (length > 0 && master_ >= 0) {
        const ssize_t n = write(master_, bytes, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // the shell is gone; its keys go nowhere
        }
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

void VtermShell::OnOutput(const char* bytes, size_t length, void* self) {
    static_cast<VtermShell*>(self)->Write(bytes, length);
}

// False means the key was not used and its character is expected through Text. Going by way of the
// BIOS scan code makes the keypad follow Num Lock here as it does in the program.
bool VtermShell::Key(SDL_Scancode sc, SDL_Keycode symbol, uint8_t shift) {
    int mod = VTERM_MOD_NONE;
    if (shift & (kLeftShift | kRightShift)) mod |= VTERM_MOD_SHIFT;
    if (shift & kCtrl) mod |= VTERM_MOD_CTRL;
    if (shift & kAlt) mod |= VTERM_MOD_ALT;
    const VTermKey key = TerminalKeyOfScan(NonTextScanCode(sc, shift & kNumLock));
    if (key != VTERM_KEY_NONE) {
        vterm_keyboard_key(vterm_, key, static_cast<VTermModifier>(mod));
        return true;
    }
    if ((shift & (kCtrl | kAlt)) && symbol >= 0x20 && symbol < 0x7F) {
        // Ctrl with the symbol c gives byte 3, which the terminal normally turns into an
        // interrupt. Shift is left out; only Ctrl and Alt go along.
        vterm_keyboard_unichar(vterm_, static_cast<uint32_t>(symbol),
                               static_cast<VTermModifier>(mod & ~VTERM_MOD_SHIFT));
        return true;
    }
    return false;
}

void VtermShell::Text(std::string_view utf8) {
    // DecodeUtf8 advances i, so the loop has no step of its own.
    for (size_t i = 0; i < utf8.size();)
        vterm_keyboard_unichar(vterm_, cp437::DecodeUtf8(utf8, i), VTERM_MOD_NONE);
}

bool VtermShell::TakeOutput(Machine& m, bool& bell) {
    std::string bytes;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock and parsed after it, so the reader can go on while libvterm
        // works. Parsing may call back into this object for the bell, the cursor's visibility or a
        // reply to the shell.
        bytes.swap(pending_);
    }
    if (bytes.empty()) return false;
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    ShowScreen(m);
    bell = bell_;
    bell_ = false;
    return true;
}

void VtermShell::ShowScreen(Machine& m) {
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
            uint8_t ch = ' ';
            // A first character of 0 is an empty cell, and 0xFFFFFFFF the right half of a
            // double-width character; both stay blanks. What code page 437 lacks becomes '?'.
            if (cell.chars[0] != 0 && cell.chars[0] != 0xFFFFFFFFu)
                ch = cp437::FromUnicode(cell.chars[0]).value_or('?');
            if (ch < 0x20 || ch == 0x7F) ch = '?';  // a control code is no glyph here
            uint8_t fg = TextColourOf(screen_, cell.fg, 7), bg = TextColourOf(screen_, cell.bg, 0);
            // Bold becomes the bright colour before the swap for reverse. Bold 7 on 0, reversed,
            // is then 0 on 15; the background keeps three bits, as the top one means blink, and
            // the attribute is 0x70.
            if (cell.attrs.bold && fg < 8) fg = static_cast<uint8_t>(fg + 8);
            if (cell.attrs.reverse) std::swap(fg, bg);
            const size_t i = static_cast<size_t>(row * kColumns + col) * 2;
            m.videoMemory[i] = ch;
            m.videoMemory[i + 1] =
                static_cast<uint8_t>((cell.attrs.blink ? 0x80 : 0) | (bg & 7) << 4 | fg);
        }
    }
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    // libvterm counts from 0, the machine's cursor from 1.
    m.cursor.row = pos.row + 1;
    m.cursor.column = std::min(pos.col + 1, kColumns);
    m.cursor.visible = cursorVisible_;
    m.cursor.startLine = 6;
    m.cursor.endLine = 7;
}

// The order matters: the reader is joined before master_ is closed and before the child is reaped,
// since it uses both. A later call finds nothing left to do and returns the stored exit code.
int VtermShell::Finish() {
    if (reader_.joinable()) {
        if (!ended_ && stopPipe_[1] >= 0 && write(stopPipe_[1], "x", 1) < 0) {
            // The reader stops on the pipe's end below all the same.
        }
        reader_.join();
    }
    if (master_ >= 0) {
        close(master_);  // hangs up the terminal: what still runs on it gets SIGHUP
        master_ = -1;
    }
    if (pid_ > 0) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        // A shell still running gets one SIGHUP and about a second to leave, 100 waits of 10 ms,
        // before SIGKILL.
        for (int tries = 0; done == 0 && tries < 100; ++tries) {
            if (tries == 0) kill(pid_, SIGHUP);
            SDL_Delay(10);
            done = waitpid(pid_, &status, WNOHANG);
        }
        if (done == 0) {
            kill(pid_, SIGKILL);
            done = waitpid(pid_, &status, 0);
        }
        // A shell ended by a signal has no exit status and counts as -1.
        exitCode_ = done == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }
    for (int& fd : stopPipe_) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    return exitCode_;
}

}  // namespace platform::sdl
