// The message channel: the machine's one way to the network, as the DOS
// services are its way to files. The program opens an address, sends
// messages and takes those that arrived at the poll, as it takes keys; the
// channel says its state. How the messages travel (a WebSocket client of
// the host system, or the browser's) is the front end's: it gives the
// channel a transport.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class ChannelState : uint8_t {
    kClosed,      // never opened, or closed by the program
    kConnecting,  // opened, not yet answered
    kOpen,        // messages go both ways
    kLost,        // the connection failed or ended; the reason says why
};

class MessageChannel;

// What a front end gives the channel. Every call returns at once.
class ChannelTransport {
public:
    virtual ~ChannelTransport() = default;
    // Starts connecting to the address (ws://HOST:PORT/PATH), dropping any
    // connection there was.
    virtual void Open(const std::string& address) = 0;
    // Queues one binary message; dropped unless the connection is open.
    virtual void Send(std::string message) = 0;
    virtual void Close() = 0;
    // Moves what has arrived (messages, a change of state) into the channel.
    virtual void Pump(MessageChannel& channel) = 0;
    // Blocks until something arrives or `ms` pass.
    virtual void Wait(int ms) = 0;
};

class MessageChannel {
public:
    // --- the program's side ---
    // Whether the front end gives a channel at all.
    bool Available() const { return transport_ != nullptr; }
    void Open(const std::string& address);
    void Send(std::string message);
    void Close();
    // The oldest message that arrived and is not yet taken.
    std::optional<std::string> TakeMessage();
    ChannelState state() const { return state_; }
    // Why the channel was lost (the peer's reason when it gave one).
    const std::string& reason() const { return reason_; }
    // Blocks until a message or a change of state arrives, or `ms` pass.
    void WaitForActivity(int ms);

    // --- the machine's and the transport's side ---
    void SetTransport(std::unique_ptr<ChannelTransport> transport) { transport_ = std::move(transport); }
    // Takes what arrived; true when anything did.
    bool Pump();
    void Deliver(std::string message) { inbox_.push_back(std::move(message)); }
    void SetState(ChannelState state, std::string reason = {});
    // While open or connecting, the machine wakes this often to look.
    // (Half a frame: a change still shows within the frame it came in.)
    static constexpr uint64_t kPollIntervalMs = 8;
    bool Active() const { return state_ == ChannelState::kConnecting || state_ == ChannelState::kOpen; }

private:
    std::unique_ptr<ChannelTransport> transport_;
    std::deque<std::string> inbox_;
    ChannelState state_ = ChannelState::kClosed;
    std::string reason_;
    bool changed_ = false;
};

}  // namespace platform
