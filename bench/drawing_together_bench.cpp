// Drawing together under load: 32 designers on loopback, each sending 20
// changes a second to a host run as the program runs it (`vitrano --serve`),
// and how long each change takes to reach every other designer (median and
// 99th percentile), with the host's CPU and memory meanwhile.
//
//   build/bench/drawing_together_bench [SECONDS]
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/drawing_messages.h"
#include "frontends/network/native_channel.h"
#include "machine/message_channel.h"

// POSIX leaves this declaration to the program; the spawn passes it on, so the host inherits this
// environment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDesigners = 32;
constexpr int kChangesPerSecond = 20;

// One simulated designer. `person` comes from the host's Welcome and, with the running number in
// `sent`, identifies a change when it arrives elsewhere.
struct Designer {
    platform::MessageChannel channel;
    uint16_t person = 0;
    bool helloSent = false, welcomed = false;
    uint32_t sent = 0;
    Clock::time_point nextSend;
};

// Host CPU seconds (user + system) from /proc.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold blanks or ")", so fields are
    // counted from the last one. Skipping it and the blank after it leaves field 3 first, which is
    // why the loop starts at 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) {
            stime = std::stoul(field);
            break;
        }
    }
    // The kernel counts in clock ticks: at 100 a second, 250 ticks are 2.5 s.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// `key` is given with its colon; the one character after it, a tab, is skipped too. "?" stands for
// a line that was not found.
std::string StatusLine(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size() + 1);
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is no number reads as 0 and is raised to one second.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    // A writable array, since mkdtemp puts the real name over the X's.
    char directory[] = "/tmp/vitrano-bench-XXXXXX";
    if (!mkdtemp(directory)) return 1;
    const std::string file = std::string(directory) + "/BENCH.VTD";

    int out[2];
    if (pipe(out) != 0) return 1;
    std::vector<std::string> args = {VITRANO_PROGRAM, "--serve", file, "--port", "0"};
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn;
    // the null ends the list.
    std::vector<char*> argvHost;
    for (std::string& a : args) argvHost.push_back(a.data());
    argvHost.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t host = 0;
    if (posix_spawn(&host, argvHost[0], &actions, nullptr, argvHost.data(), environ) != 0) return 1;
    // With this copy of the write end closed, the read below meets the end of the pipe if the host
    // dies without printing its line, instead of waiting forever.
    close(out[1]);
    std::string address;
    for (char c; read(out[0], &c, 1) == 1 && c != '\n';) address += c;

    // Held by pointer so that a designer keeps its address while the vector grows; that address is
    // also the identity its Hello carries.
    std::vector<std::unique_ptr<Designer>> designers;
    for (int i = 0; i < kDesigners; ++i) {
        auto d = std::make_unique<Designer>();
        d->channel.SetTransport(platform::MakeNativeChannelTransport());
        d->channel.Open(address);
        designers.push_back(std::move(d));
    }
    // Send times by (person, number), and the latencies to each other designer.
    std::map<std::pair<uint16_t, uint32_t>, Clock::time_point> sentAt;
    std::vector<double> latenciesMs;
    // One turn of a designer: moves its channel on, says Hello once when the channel opens, and
    // takes every waiting message. It never waits, so one thread can serve all designers and
    // `sentAt` needs no lock.
    auto pump = [&](Designer& d) {
        d.channel.Pump();
        if (d.channel.state() == platform::ChannelState::kOpen && !d.helloSent) {
            d.helloSent = true;
            d.channel.Send(formats::EncodeDrawingMessage(formats::Hello{reinterpret_cast<uintptr_t>(&d), "bench"}));
        }
        while (auto bytes = d.channel.TakeMessage()) {
            // Taken before decoding, so that decoding is not counted in the latency.
            const auto arrived = Clock::now();
            for (const formats::DrawingMessage& message : formats::DecodeHostMessages(*bytes).messages) {
                if (auto* w = std::get_if<formats::Welcome>(&message)) {
                    d.person = w->person;
                    d.welcomed = true;
                } else if (auto* c = std::get_if<formats::Changed>(&message)) {
                    // A designer's own change coming back is no delivery to another screen.
                    if (c->person == d.person) continue;
                    const auto it = sentAt.find({c->person, c->number});
                    if (it != sentAt.end())
                        latenciesMs.push_back(std::chrono::duration<double, std::milli>(arrived - it->second).count());
                }
            }
        }
    };
    // Sending waits for the welcomes because the person number is part of the key in `sentAt`. The
    // wait lasts ten seconds at most.
    const auto joinBy = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < joinBy &&
           !std::all_of(designers.begin(), designers.end(), [](const auto& d) { return d->welcomed; })) {
        for (auto& d : designers) pump(*d);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto start = Clock::now();
    // Read after the joining, whose cost is thus left out.
    const double cpuBefore = CpuSeconds(host);
    // Spreads the first sends over one 50 ms interval, so that the designers do not all send at
    // once: designer 1 starts at 1 ms, designer 31 at 48 ms.
    for (int i = 0; i < kDesigners; ++i)
        designers[static_cast<size_t>(i)]->nextSend = start + std::chrono::milliseconds(i * 1000 / kChangesPerSecond / kDesigners);
    const auto interval = std::chrono::microseconds(1000000 / kChangesPerSecond);
    const auto end = start + std::chrono::seconds(seconds);
    // A fixed seed gives the same sequence of cells in each run.
    std::mt19937 random(7);
    while (Clock::now() < end) {
        for (auto& d : designers) {
            pump(*d);
            if (Clock::now() < d->nextSend) continue;
            // Counted from the time due, not from now, so a late send does not lower the rate; a
            // designer that fell behind catches up by one change a pass.
            d->nextSend += interval;
            const uint32_t number = ++d->sent;
            // Rows 2 to 25 and columns 1 to 80.
            const auto row = static_cast<uint8_t>(2 + random() % 24), column = static_cast<uint8_t>(1 + random() % 80);
            // Noted before the send, so encoding and sending belong to the latency.
            sentAt[{d->person, number}] = Clock::now();
            d->channel.Send(formats::EncodeDrawingMessage(
                formats::Change{number, formats::DesignEdit{{{row, column, static_cast<uint8_t>('a' + number % 26), 0x1F}}, std::nullopt}}));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // Read before the drain, so that CPU and wall time cover the same span.
    const double cpu = CpuSeconds(host) - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    // What is still on its way arrives.
    const auto drainBy = Clock::now() + std::chrono::milliseconds(500);
    // Nothing new is sent here, but late arrivals still add their latencies.
    while (Clock::now() < drainBy) {
        for (auto& d : designers) pump(*d);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Read while the host lives: its entry in /proc goes once it is reaped.
    const std::string rss = StatusLine(host, "VmRSS:"), peak = StatusLine(host, "VmHWM:");
    designers.clear();
    kill(host, SIGTERM);
    // Waits for the host's end, so that the directory is not removed while it may still write
    // there.
    waitpid(host, nullptr, 0);
    std::filesystem::remove_all(directory);

    std::sort(latenciesMs.begin(), latenciesMs.end());
    const size_t n = latenciesMs.size();
    // Each change should reach the 31 others: 32 * 31 * 20 * 10 = 198400 deliveries in ten
    // seconds.
    const size_t expected = static_cast<size_t>(kDesigners) * (kDesigners - 1) * kChangesPerSecond * seconds;
    // The indexing below needs at least one latency; from there on n * 99 / 100 stays below n, as
    // 198 does for 200.
    if (n == 0) {
        std::fprintf(stderr, "no change arrived\n");
        return 1;
    }
    std::printf("designers %d, %d changes a second each, %d s\n", kDesigners, kChangesPerSecond, seconds);
    std::printf("deliveries %zu of %zu\n", n, expected);
    std::printf("change to another screen: median %.2f ms, 99th percentile %.2f ms, most %.2f ms\n",
                latenciesMs[n / 2], latenciesMs[n * 99 / 100], latenciesMs.back());
    // Can pass 100% when the host keeps more than one core busy.
    std::printf("host CPU %.1f%% of a core; memory %s (peak %s)\n", 100 * cpu / wall, rss.c_str(), peak.c_str());
    return 0;
}
