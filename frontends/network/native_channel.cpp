// A WebSocket client on Boost.Beast over Boost.Asio: one io_context on its
// own thread runs the connection; what arrives waits in a queue the
// machine's poll empties. Each Open starts a new generation, so nothing of
// an earlier connection reaches the program after it.
#include "frontends/network/native_channel.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr auto kConnectTimeout = std::chrono::seconds(10);
constexpr size_t kLargestMessage = 1 << 20;

class NativeTransport;

// One connection, alive while its handlers are.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Holds the transport by reference, so the transport must outlive every handler; its
    // destructor sees to that by joining the io thread.
    Connection(asio::io_context& io, NativeTransport& owner, uint64_t generation)
        : resolver_(io), ws_(io), owner_(owner), generation_(generation) {}
    void Start(const ChannelAddress& address);
    void Send(std::string message);
    void Close();

private:
    void Lost(beast::error_code ec, std::string why = {});
    void Read();
    void WriteNext();

    tcp::resolver resolver_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    websocket::response_type response_;
    std::deque<std::string> outbox_;
    bool open_ = false, ended_ = false;
    NativeTransport& owner_;
    uint64_t generation_;
};

// Divides the work between two threads. Open, Send and Close post to io_, and connection_ is
// touched only there; the connection answers through Report and Arrived, which add to events_
// under mutex_. Pump hands those events to the channel on the caller's thread.
class NativeTransport : public ChannelTransport {
public:
    NativeTransport() : work_(asio::make_work_guard(io_)) {}
    ~NativeTransport() override {
        if (!thread_.joinable()) return;  // never opened
        // The connection is closed on the thread that owns it. While work_ stands, run() does not
        // return even with nothing pending; dropping it lets run() end once the remaining handlers
        // are done. The join waits for that, so no handler outlives the members it uses.
        asio::post(io_, [this] {
            if (connection_) connection_->Close();
            connection_.reset();
            work_.reset();
        });
        thread_.join();
    }

    void Open(const std::string& address) override {
        // The connection's thread starts with the first connection: a
        // designer that never draws together starts no thread for it.
        if (!thread_.joinable()) thread_ = std::thread([this] { io_.run(); });
        // The number goes up before the queue is cleared. An event the old connection adds after
        // the clear still carries the old number, and Pump drops it.
        const uint64_t generation = ++generation_;
        {
            std::lock_guard lock(mutex_);
            events_.clear();
        }
        asio::post(io_, [this, address, generation] {
            if (connection_) connection_->Close();
            connection_ = std::make_shared<Connection>(io_, *this, generation);
            ChannelAddress parsed;
            // A bad address is reported as a lost connection, so the program learns of it through
            // Pump like any failed connect. The Connection made above is then not started.
            if (!ParseChannelAddress(address, parsed)) {
                Report(generation, ChannelState::kLost, "not an address of the form ws://HOST:PORT/TOKEN");
                return;
            }
            connection_->Start(parsed);
        });
    }
    void Send(std::string message) override {
        asio::post(io_, [this, m = std::move(message)]() mutable {
            // A message sent before the handshake is done waits in the connection's outbox; with
            // no connection at all it is dropped.
            if (connection_) connection_->Send(std::move(m));
        });
    }
    void Close() override {
        // Raised here rather than in the posted step, so Pump at once ignores what the closing
        // connection has queued or still queues before that step runs.
        ++generation_;
        asio::post(io_, [this] {
            if (connection_) connection_->Close();
            connection_.reset();
        });
    }
    void Pump(MessageChannel& channel) override {
        std::deque<Event> events;
        {
            std::lock_guard lock(mutex_);
            events.swap(events_);
        }
        for (Event& e : events) {
            // The number is read afresh for each event: if handling one leads to Open or Close,
            // the older events left in this batch are skipped. The lock is already released, so
            // the io thread can go on adding.
            if (e.generation != generation_) continue;
            if (e.isState)
                channel.SetState(e.state, std::move(e.bytes));
            else
                channel.Deliver(std::move(e.bytes));
        }
    }
    void Wait(int ms) override {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !events_.empty(); });
    }

    // From the connection's thread.
    void Report(uint64_t generation, ChannelState state, std::string reason = {}) {
        Push({generation, true, state, std::move(reason)});
    }
    void Arrived(uint64_t generation, std::string message) {
        Push({generation, false, ChannelState::kOpen, std::move(message)});
    }

private:
    struct Event {
        uint64_t generation;
        bool isState;
        ChannelState state;
        std::string bytes;  // the message, or the reason of a state
    };
    void Push(Event e) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(e));
        }
        arrived_.notify_all();
    }

    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::shared_ptr<Connection> connection_;  // the io thread's
    std::atomic<uint64_t> generation_{0};
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<Event> events_;
    std::thread thread_;  // from the first Open on
};

// Lookup, connect and handshake form a chain, each begun in the handler of the one before. The
// handlers hold self, so the connection lives until the last of them is done, even after the
// transport has let go of it. A failed step leaves the chain through Lost.
void Connection::Start(const ChannelAddress& address) {
    auto self = shared_from_this();
    resolver_.async_resolve(
        address.host, address.port,
        [this, self, address](beast::error_code ec, tcp::resolver::results_type results) {
            if (ec) return Lost(ec, "cannot find " + address.host + ": " + ec.message());
            beast::get_lowest_layer(ws_).expires_after(kConnectTimeout);
            beast::get_lowest_layer(ws_).async_connect(
                results, [this, self, address](beast::error_code ec, const tcp::endpoint&) {
                    if (ec) return Lost(ec, "cannot connect to " + ChannelAuthority(address) + ": " +
                                                ec.message());
                    ws_.async_handshake(
                        response_, ChannelAuthority(address), address.path,
                        [this, self](beast::error_code ec) {
                            if (ec) {
                                // A host that turns the handshake down may say why in the body of
                                // its HTTP response; that text becomes the reason, and the error's
                                // own message serves only when the body is empty.
                                const std::string body = response_.body();
                                return Lost(ec, body.empty() ? "the host refused to connect: " + ec.message()
                                                             : body);
                            }
                            // The ten seconds set before the connect cover the handshake too. They
                            // must be lifted here, or they would cut off a connection that is
                            // merely idle; the WebSocket stream's own timeouts take over.
                            beast::get_lowest_layer(ws_).expires_never();
                            ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
                            ws_.binary(true);
                            ws_.read_message_max(kLargestMessage);
                            open_ = true;
                            owner_.Report(generation_, ChannelState::kOpen);
                            Read();
                            // Sends what Send could only store while open_ was false.
                            WriteNext();
                        });
                });
        });
}

void Connection::Read() {
    auto self = shared_from_this();
    ws_.async_read(buffer_, [this, self](beast::error_code ec, size_t) {
        if (ec) return Lost(ec);
        owner_.Arrived(generation_, beast::buffers_to_string(buffer_.data()));
        buffer_.consume(buffer_.size());
        Read();
    });
}

void Connection::Send(std::string message) {
    if (ended_) return;
    outbox_.push_back(std::move(message));
    // A size of 1 means the queue was empty, so no write is under way. With more, the handler of
    // the running write goes on to the new message; starting another here would overlap two
    // writes, which the stream does not allow.
    if (open_ && outbox_.size() == 1) WriteNext();
}

void Connection::WriteNext() {
    if (outbox_.empty() || ended_) return;
    auto self = shared_from_this();
    // The write reads straight from the front string, so that string stays queued until the
    // handler runs. Adding at the back of a deque does not move it.
    ws_.async_write(asio::buffer(outbox_.front()), [this, self](beast::error_code ec, size_t) {
        if (ec) return Lost(ec);
        outbox_.pop_front();
        WriteNext();
    });
}

void Connection::Lost(beast::error_code ec, std::string why) {
    // Only the first end is reported: a read and a write may both fail when the connection goes,
    // and those that Close aborts arrive here too.
    if (ended_) return;
    ended_ = true;
    if (why.empty()) {
        const std::string reason(ws_.reason().reason.c_str());
        // A peer closes for a message too large without a reason of its own.
        if (ec == websocket::error::closed && reason.empty() && ws_.reason().code == websocket::close_code::too_big)
            why = "the host closed the connection: message too large";
        else if (ec == websocket::error::closed)
            why = reason.empty() ? "the host closed the connection" : reason;
        else
            why = "the connection failed: " + ec.message();
    }
    owner_.Report(generation_, ChannelState::kLost, std::move(why));
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
}

void Connection::Close() {
    if (ended_) return;
    // Set before the socket is touched, so the aborted handlers report nothing for an end the
    // program asked for.
    ended_ = true;
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).socket().close(ignored);
}

}  // namespace

// The parts are written to out as they are found, so after a false result it may be partly filled.
bool ParseChannelAddress(const std::string& text, ChannelAddress& out) {
    constexpr std::string_view scheme = "ws://";
    if (text.rfind(scheme, 0) != 0) return false;
    const std::string rest = text.substr(scheme.size());
    const size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    out.path = slash == std::string::npos ? "/" : rest.substr(slash);
    // An IPv6 host's own colons stand inside its brackets: the port's is
    // after the closing one.
    const size_t closing = authority.starts_with('[') ? authority.find(']') : 0;
    if (closing == std::string::npos) return false;
    size_t colon = authority.rfind(':');
    // In [::1] the last colon is at 2, before the bracket at 4, so no port is given and 80 is
    // used. In [::1]:8080 it is at 5, and the port is 8080. Without brackets closing is 0 and this
    // test changes nothing.
    if (colon != std::string::npos && colon < closing) colon = std::string::npos;
    out.host = authority.substr(0, colon);
    out.port = colon == std::string::npos ? "80" : authority.substr(colon + 1);
    if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']')
        out.host = out.host.substr(1, out.host.size() - 2);
    return !out.host.empty() && !out.port.empty();
}

std::string ChannelAuthority(const ChannelAddress& address) {
    // Only an IPv6 host has a colon of its own: ::1 and 8080 give [::1]:8080. The port is written
    // even when it is 80.
    const bool ipv6 = address.host.find(':') != std::string::npos;
    return (ipv6 ? "[" + address.host + "]" : address.host) + ":" + address.port;
}

std::unique_ptr<ChannelTransport> MakeNativeChannelTransport() { return std::make_unique<NativeTransport>(); }

}  // namespace platform
