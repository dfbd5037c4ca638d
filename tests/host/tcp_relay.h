// A relay on loopback between a designer and its host, which a test cuts
// (every connection closed, new ones closed as they come) and lets through
// again: a network that fails and comes back, made in the test itself.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace drawing_tests {

// Forwards bytes both ways between each accepted connection and a matching one it opens to the
// target port on loopback. A single background thread polls the listener and the connected pairs,
// while the test's thread calls Cut and Resume; the mutex guards the pairs and the cut flag they
// share. Destruction stops and joins the thread before it closes the sockets, so the loop never
// polls a closed listener.
class TcpRelay {
public:
    explicit TcpRelay(uint16_t target) : target_(target) {
        // Listening comes before the thread starts, so port() is already settled when the
        // constructor returns and is not written again.
        Listen();
        thread_ = std::thread([this] { Loop(); });
    }
    ~TcpRelay() {
        stop_ = true;
        thread_.join();
        std::lock_guard lock(mutex_);
        CloseAll();
        if (listener_ >= 0) ::close(listener_);
    }
    uint16_t port() const { return port_; }
    // The listener stays: a port let go could be taken meanwhile by any
    // connection the machine makes, and the relay not get it back.
    void Cut() {
        std::lock_guard lock(mutex_);
        // Closing the pairs and setting the flag happen under one lock, so the loop cannot add a
        // pair between the two steps.
        CloseAll();
        cut_ = true;
    }
    // Connections closed by Cut do not come back; both ends have to connect anew through the same
    // port.
    void Resume() {
        std::lock_guard lock(mutex_);
        cut_ = false;
    }

private:
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    void Listen() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a = Loopback(0);  // a port of the kernel's choosing
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 8);
        // Asking the socket for its address is the way to learn which port was given, as the bind
        // asked for port 0.
        socklen_t length = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
    }
    void CloseAll() {
        for (auto [a, b] : pairs_) {
            ::close(a);
            ::close(b);
        }
        pairs_.clear();
    }
    void Loop() {
        while (!stop_) {
            std::vector<pollfd> fds;
            {
                // The lock covers just the building of the list and is free during the poll, so
                // Cut need not wait for traffic. The 10 ms timeout bounds how long a stop request
                // goes unnoticed while idle.
                std::lock_guard lock(mutex_);
                if (listener_ >= 0) fds.push_back({listener_, POLLIN, 0});
                for (auto [a, b] : pairs_) {
                    fds.push_back({a, POLLIN, 0});
                    fds.push_back({b, POLLIN, 0});
                }
            }
            ::poll(fds.data(), fds.size(), 10);
            std::lock_guard lock(mutex_);
            for (const pollfd& p : fds) {
                // Hang-ups and errors pass through too: the read below then returns 0 or less, and
                // the pair is closed.
                if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
                if (p.fd == listener_) {
                    // Accepting goes on during a cut, so a client sees its connection open and
                    // then close, not a refusal.
                    const int in = ::accept(listener_, nullptr, nullptr);
                    if (cut_) {
                        ::close(in);
                        continue;
                    }
                    const int out = ::socket(AF_INET, SOCK_STREAM, 0);
                    sockaddr_in a = Loopback(target_);
                    if (::connect(out, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                        pairs_.emplace_back(in, out);
                    } else {
                        ::close(in);
                        ::close(out);
                    }
                    continue;
                }
                // The pair is looked up afresh, because Cut or an earlier entry in this pass may
                // have removed it since the list was built; a descriptor found in no pair is
                // skipped.
                for (size_t i = 0; i < pairs_.size(); ++i) {
                    auto [a, b] = pairs_[i];
                    if (p.fd != a && p.fd != b) continue;
                    char buffer[65536];
                    const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
                    // The end of one side closes both, with no half-open state kept, and a short
                    // write counts as failure: 5 bytes read must be 5 written. Testing n first
                    // keeps a negative count from being cast to a huge size.
                    if (n <= 0 || ::write(p.fd == a ? b : a, buffer, static_cast<size_t>(n)) != n) {
                        ::close(a);
                        ::close(b);
                        pairs_.erase(pairs_.begin() + static_cast<long>(i));
                    }
                    // Leaving the search here also means that i and the pair are not used after
                    // the erase.
                    break;
                }
            }
        }
    }

    uint16_t target_, port_ = 0;
    int listener_ = -1;
    bool cut_ = false;
    std::vector<std::pair<int, int>> pairs_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace drawing_tests
