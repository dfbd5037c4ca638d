// What the tests of drawing together share: a host run as the program runs
// it (`vitrano --serve`), a client that speaks the messages itself (a
// second person, or a hostile one), and a headless designer joined to a
// host through the native WebSocket client.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/drawing_messages.h"
#include "frontends/network/native_channel.h"
#include "machine/message_channel.h"
#include "tests/harness/temp_directory.h"

extern char** environ;

namespace drawing_tests {

using namespace std::chrono_literals;
// How long a test waits on the other programs at most: a bound that fails a
// test that would hang, never a measure of speed.
inline constexpr int kPatienceMs = 10000;

// A line of a pipe, waited for at most kPatienceMs.
inline std::optional<std::string> ReadLine(int fd) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char c;
        if (::read(fd, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return line;
        line += c;
    }
}

// `vitrano --serve FILE` in a directory of the test's, on a free port.
class HostProcess {
public:
    HostProcess(std::string directory, std::string file, std::vector<std::string> options = {})
        : directory_(std::move(directory)), file_(std::move(file)), options_(std::move(options)) {}
    ~HostProcess() {
        if (pid_ > 0) Kill();
    }

    // Starts the host; false when it printed no address.
    bool Start(uint16_t port = 0) {
        int out[2];
        if (::pipe(out) != 0) return false;
        std::vector<std::string> args = {VITRANO_PROGRAM, "--serve", directory_ + "/" + file_, "--port",
                                         std::to_string(port)};
        args.insert(args.end(), options_.begin(), options_.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            pid_ = -1;
            return false;
        }
        const auto first = ReadLine(out[0]);
        address = first.value_or("");
        if (std::find(options_.begin(), options_.end(), "--view-token") != options_.end())
            watchAddress = ReadLine(out[0]).value_or("");
        ::close(out[0]);
        return !address.empty();
    }
    // The port it listens on, to start it again there.
    uint16_t Port() const {
        const size_t colon = address.rfind(':');
        return static_cast<uint16_t>(std::stoi(address.substr(colon + 1)));
    }
    // SIGTERM and its exit status.
    int Stop() { return End(SIGTERM); }
    int Kill() { return End(SIGKILL); }

    std::string address, watchAddress;

private:
    int End(int signal) {
        if (pid_ <= 0) return -1;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string directory_, file_;
    std::vector<std::string> options_;
    pid_t pid_ = -1;
};

// A client that speaks the messages itself, keeping the design as the host
// sends it.
class Bot {
public:
    Bot() { channel.SetTransport(platform::MakeNativeChannelTransport()); }

    // Connects and sends a Hello; true once welcomed. Otherwise `reason()`
    // says why not.
    bool Join(const std::string& address, const std::string& name, uint64_t designer) {
        channel.Open(address);
        if (!WaitFor([&] { return channel.state() == platform::ChannelState::kOpen; })) return false;
        Send(formats::Hello{designer, name});
        return WaitFor([&] { return welcome.has_value(); });
    }
    void Send(const formats::DrawingMessage& m) { channel.Send(formats::EncodeDrawingMessage(m)); }
    void SendRaw(std::string bytes) { channel.Send(std::move(bytes)); }
    // Sets one cell as change `number` and waits until the host sends it back.
    bool Paint(uint32_t number, uint8_t row, uint8_t column, uint8_t character, uint8_t attribute = 0x1E) {
        Send(formats::Change{number, formats::DesignEdit{{{row, column, character, attribute}}, std::nullopt}});
        return WaitFor([&] { return acknowledged.count(number) != 0; });
    }
    bool Sync() {
        const uint32_t token = ++syncs_;
        Send(formats::Sync{token});
        return WaitFor([&] { return synced == token; });
    }
    // Takes what arrived until `done`, the connection is lost, or patience
    // runs out.
    bool WaitFor(const std::function<bool()>& done, int patienceMs = kPatienceMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
        for (;;) {
            channel.Pump();
            while (auto bytes = channel.TakeMessage()) Take(*bytes);
            if (done()) return true;
            if (channel.state() == platform::ChannelState::kLost || std::chrono::steady_clock::now() >= end)
                return false;
            channel.WaitForActivity(20);
        }
    }
    bool Lost() {
        WaitFor([&] { return channel.state() == platform::ChannelState::kLost; });
        return channel.state() == platform::ChannelState::kLost;
    }
    std::string reason() const { return channel.reason(); }
    uint8_t Char(int row, int column) const {
        return static_cast<uint8_t>(screen[static_cast<size_t>(((row - 1) * 80 + column - 1) * 2)]);
    }

    platform::MessageChannel channel;
    std::optional<formats::Welcome> welcome;
    std::string screen;  // the host's design as this client has heard it
    std::map<uint16_t, std::string> people;
    std::map<uint16_t, int> changesOf;  // Changed messages heard, by person
    std::map<uint32_t, int> acknowledged;  // own change numbers sent back
    std::vector<uint16_t> left;
    uint32_t synced = 0;

private:
    void Take(const std::string& bytes) {
        const auto decoded = formats::DecodeHostMessages(bytes);
        ASSERT_EQ(decoded.error, "");
        for (const formats::DrawingMessage& m : decoded.messages) TakeOne(m);
    }
    void TakeOne(const formats::DrawingMessage& m) {
        if (auto* w = std::get_if<formats::Welcome>(&m)) {
            welcome = *w;
            screen = w->screen;
        } else if (auto* c = std::get_if<formats::Changed>(&m)) {
            formats::ApplyEdit(c->edit, screen);
            ++changesOf[c->person];
            if (welcome && c->person == welcome->person) ++acknowledged[c->number];
        } else if (auto* j = std::get_if<formats::Joined>(&m)) {
            people[j->person] = j->name;
        } else if (auto* l = std::get_if<formats::Left>(&m)) {
            people.erase(l->person);
            left.push_back(l->person);
        } else if (auto* s = std::get_if<formats::Synced>(&m)) {
            synced = s->token;
        }
    }
    uint32_t syncs_ = 0;
};

}  // namespace drawing_tests
