// The terminal backend: the machine shown in an xterm-compatible terminal,
// with keyboard and mouse taken from it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <poll.h>

#include "frontends/backends.h"
#include "frontends/terminal/terminal_backend.h"
#include "frontends/terminal/terminal_decoder.h"
#include "frontends/terminal/terminal_input.h"
#include "frontends/terminal/terminal_lifecycle.h"
#include "frontends/terminal/terminal_writer.h"

namespace platform {
namespace terminal {
namespace {

// Terminals send Alt+key as Escape and the key in one write, so a short
// wait tells a lone Escape apart without making Escape feel slow.
constexpr uint64_t kEscapeTimeoutMs = 12;

ColourMode ColourModeFromEnvironment() {
    const char* c = std::getenv("COLORTERM");
    if (c && (!std::strcmp(c, "truecolor") || !std::strcmp(c, "24bit")))
        return ColourMode::kTrueColour;
    return ColourMode::kAnsi16;
}

class TerminalBackend final : public Backend {
public:
    TerminalBackend() : decoder_(kEscapeTimeoutMs), writer_(ColourModeFromEnvironment()) {}

    bool Start(std::string& error) {
        if (!session_.Open(error)) return false;
        session_.EnterProgramMode();
        UpdateSize();
        return true;
    }

    void PumpEvents(Machine& machine) override {
        // Told to end, or the terminal gone: nobody is there to ask, so the
        // program keeps the work and ends.
        if (const int sig = TerminalSession::PendingTermination())
            machine.RequestEnd(EndRequest::kSignal,
                               ProgramEnd{128 + sig, "ended by signal " + std::to_string(sig)});
        if (TerminalSession::TakeResize()) {
            UpdateSize();
            if (!tooSmall_) Present(machine);
        }
        char buffer[4096];
        const int n = session_.ReadAvailable(buffer, sizeof buffer);
        if (n < 0) machine.RequestEnd(EndRequest::kSignal, ProgramEnd{1, "the terminal has gone"});
        events_.clear();
        if (n > 0)
            decoder_.Feed(std::string_view(buffer, static_cast<size_t>(n)), NowMs(), events_);
        else
            decoder_.Expire(NowMs(), events_);
        for (const auto& e : events_) input_.Give(e, machine.input, tooSmall_);
    }

    void Present(const Machine& machine) override {
        if (tooSmall_) return;
        Frame f;
        f.cells = MarkedVideo(machine.videoMemory, machine.pointerMarks);
        f.cursor = machine.cursor;
        f.pointerShown = input_.pointerSeen() && machine.PointerShown();
        f.pointerRow = machine.PointerRow();
        f.pointerColumn = machine.PointerColumn();
        const std::string bytes = writer_.Update(f);
        if (!bytes.empty()) session_.Write(bytes);
    }

    void WaitForEvent(Machine&, std::optional<uint64_t> deadlineMs) override {
        if (auto d = decoder_.Deadline()) deadlineMs = deadlineMs ? std::min(*deadlineMs, *d) : *d;
        int timeout = -1;
        if (deadlineMs) {
            const uint64_t now = NowMs();
            timeout = *deadlineMs > now
                          ? static_cast<int>(std::min<uint64_t>(*deadlineMs - now, 60000))
                          : 0;
        }
        pollfd fds[2] = {{session_.inputFd(), POLLIN, 0}, {session_.wakeFd(), POLLIN, 0}};
        if (::poll(fds, 2, timeout) > 0 && (fds[1].revents & POLLIN)) session_.DrainWakeups();
    }

    uint64_t NowMs() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<uint64_t>(ts.tv_sec) * 1000 +
               static_cast<uint64_t>(ts.tv_nsec) / 1000000;
    }

    // At most 60 frames a second.
    uint64_t FrameIntervalMs() const override { return 17; }

    void Sound(const SpeakerEvent&) override { session_.Write("\a"); }

    // Copied text goes to the terminal's clipboard (OSC 52, where the
    // terminal takes it). The clipboard is not asked for (few terminals
    // answer, and only after a wait): what the program reads is the text
    // of the terminal's last paste, or else what it copied itself.
    void SetClipboardText(std::string_view utf8) override {
        session_.Write(ClipboardSequence(utf8));
        input_.Copied(utf8);
    }
    std::optional<std::string> ClipboardText() override { return input_.pasted(); }

    int RunShell(Machine& machine) override {
        const int status = session_.RunShell(TextLeftForShell(machine));
        writer_.Invalidate();
        UpdateSize();
        return status;
    }

private:
    void UpdateSize() {
        const auto size = session_.Size();
        const bool small = size && (size->rows < kRows || size->columns < kColumns);
        writer_.Invalidate();
        tooSmall_ = small;
        if (small) {
            std::string text;
            for (const std::string& line : TooSmallMessage(size->columns, size->rows))
                text += (text.empty() ? "" : "\r\n") + line;
            session_.Write("\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + text);
        }
    }

    TerminalSession session_;
    InputDecoder decoder_;
    TerminalWriter writer_;
    std::vector<InputEvent> events_;
    TerminalInput input_;
    bool tooSmall_ = false;
};

}  // namespace

std::string TextLeftForShell(const Machine& machine) {
    // The terminal cleared, as the program's screen was, then its rows down
    // to the cursor as plain lines, so the shell's prompt comes where the
    // cursor is and nothing of an earlier visit stands around them.
    auto rowText = [&](int r, int columns) {
        std::string line;
        for (int c = 0; c < columns; ++c) {
            const uint8_t ch = machine.videoMemory[static_cast<size_t>((r * kColumns + c) * 2)];
            line += kGlyphs[ch].view();
        }
        return line;
    };
    const int cursorRow = std::clamp(machine.cursor.row, 1, kRows) - 1;
    const int cursorColumn = std::clamp(machine.cursor.column, 1, kColumns) - 1;
    std::string out = "\x1b[0m\x1b[H\x1b[2J";
    for (int r = 0; r < cursorRow; ++r) {
        std::string line = rowText(r, kColumns);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\r\n";
    }
    out += rowText(cursorRow, cursorColumn);
    return out;
}

namespace {

// `text` in lines of at most `width`, broken at blanks where it can be.
std::vector<std::string> Wrapped(std::string_view text, size_t width) {
    std::vector<std::string> lines(1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(start, end - start);
        start = end + 1;
        while (!word.empty()) {
            std::string& line = lines.back();
            const size_t gap = line.empty() ? 0 : 1;
            if (line.size() + gap + word.size() <= width) {
                line += std::string(gap, ' ') + std::string(word);
                break;
            }
            if (!line.empty()) {
                lines.emplace_back();
                continue;
            }
            line = word.substr(0, width);  // a word wider than the line
            word.remove_prefix(line.size());
            if (!word.empty()) lines.emplace_back();
        }
    }
    return lines;
}

}  // namespace

std::vector<std::string> TooSmallMessage(int columns, int rows) {
    const auto width = static_cast<size_t>(std::max(columns, 1));
    const auto height = static_cast<size_t>(std::max(rows, 1));
    const std::string needed = std::to_string(kColumns) + " x " + std::to_string(kRows);
    const std::string texts[] = {
        "Vitrano needs a terminal of " + needed + "; this one is " + std::to_string(columns) +
            " x " + std::to_string(rows) + ". Enlarge it to go on.",
        "Vitrano needs " + needed + ".",
        "Vitrano: " + std::to_string(kColumns) + "x" + std::to_string(kRows),
    };
    std::vector<std::string> lines;
    for (const std::string& text : texts) {
        lines = Wrapped(text, width);
        if (lines.size() <= height) return lines;
    }
    lines.resize(height);
    return lines;
}

}  // namespace terminal

std::unique_ptr<Backend> MakeTerminalBackend(std::string& error) {
    auto backend = std::make_unique<terminal::TerminalBackend>();
    if (!backend->Start(error)) return nullptr;
    return backend;
}

}  // namespace platform
