// The drawing host on Boost.Beast over Boost.Asio, on one thread: every
// handler runs in turn, so the design and the sessions need no lock.
// Accepted changes wait in the journal's group, which a thread of its own
// writes and flushes to disk (once the handlers ready then have run, the
// group before is on disk and a few milliseconds have passed since it went)
// while the host goes on reading; everything the host sends waits behind the
// group before it, so nobody hears of a change before it is on disk, and each
// connection hears things in the host's order, a flushed group's all in one
// write.
#include "host/drawing_host.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "base/shown_names.h"
#include "formats/design_record.h"
#include "formats/drawing_messages.h"
#include "host/journal.h"
#include "machine/dos.h"

namespace host {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Bytes = std::shared_ptr<const std::string>;

// A peer that has not sent its whole HTTP request by then has its read fail, which ends the
// session.
constexpr auto kRequestTimeout = std::chrono::seconds(10);
constexpr size_t kTokenBytes = 16;  // 128 random bits, written as hex
constexpr int kSendBufferBytes = 64 * 1024;

// Messages of one kind at most `rate` a second, with a second's worth at
// once.
struct RateBucket {
    // The bucket starts full. `tokens` may fall below zero: that is a debt, paid off by the time
    // that passes before the next message.
    double rate = 0, tokens = 0;
    Clock::time_point last = Clock::now();
    explicit RateBucket(double r) : rate(r), tokens(r) {}
    // How long until one more message may go: zero when it may now.
    Clock::duration Take() {
        const Clock::time_point now = Clock::now();
        // Time refills the bucket but never above `rate`, so a long silence earns no more than one
        // second's messages: at a rate of 20, five idle minutes still leave 20 tokens.
        tokens = std::min(rate, tokens + std::chrono::duration<double>(now - last).count() * rate);
        last = now;
        if (tokens >= 1) {
            tokens -= 1;
            return Clock::duration::zero();
        }
        // The message that finds too few tokens is still handled; its cost is taken as debt and
        // the caller delays the next read. At a rate of 10 with 0.5 tokens left the wait is 0.05 s
        // and the count goes to -0.5, which those 0.05 s bring back to 0.
        const double wait = (1 - tokens) / rate;
        tokens -= 1;
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
    }
    // Half a bucket is enough here. ReadAfter takes it as the sign that a peer has calmed down.
    bool Full() const { return tokens >= rate / 2; }
};

class Host;

// One connection, from the plain HTTP request to the end of its WebSocket. Reading is a loop with
// one step open at a time: Read, Handle, ReadAfter and Read again. Writing runs beside it from the
// outbox. The handlers hold a shared pointer to the session, so it outlives its removal from the
// host's map until the last of them has run.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, Host& host, uint16_t person);
    void Start() { ReadRequest(); }
    void Send(const Bytes& message) {
        Queue(message);
        WriteNext();
    }
    // Queues a message to go with the next write (WriteNext starts it).
    void Queue(const Bytes& message);
    // Writes what waits, as one batch where there is more than one.
    void WriteNext();
    // Ends the connection with a reason the peer is shown.
    void CloseWith(const std::string& reason);
    // Ends it at once, without a word (a peer that does not read).
    void Drop(const std::string& why);
    // Dropped when much waits for it and nothing went for a while.
    void CheckStalled();

    // The host's number for this connection, its key in the host's map; a reconnect gets a new
    // one.
    uint16_t person;
    // Comes from the Hello and stays the same over reconnects as far as the client keeps it; the
    // numbers of accepted changes are remembered under it, not under `person`.
    uint64_t designer = 0;
    std::string name;
    // Set from the token in the request's path before the WebSocket is accepted, so Handle can
    // rely on it.
    formats::DrawingRole role = formats::DrawingRole::kDraw;
    bool greeted = false;  // its Hello came and was answered
    // Set once, by Ended. Handlers that complete later find it and do nothing more.
    bool ended = false;

private:
    void ReadRequest();
    void Refuse(http::status status, const std::string& why);
    void Accept();
    void Read();
    // Reads on, after `wait` when the peer is over its rate.
    void ReadAfter(Clock::duration wait);
    void Handle(const std::string& bytes);
    void SendClose();
    void Ended();

    websocket::stream<beast::tcp_stream> ws_;
    Host& host_;
    beast::flat_buffer buffer_;
    http::request<http::empty_body> request_;
    // Shared strings, so a message to everyone is encoded once. Those being written stay at the
    // front until the write completes, because the write reads their bytes.
    std::deque<Bytes> outbox_;
    // What the write on its way holds: one message, or a batch of the
    // first `writtenMessages_` of the outbox.
    std::string batch_;
    // What the completed write takes off the outbox and off `queued_`. Messages queued meanwhile
    // go to the back and are not counted here.
    size_t writtenMessages_ = 0, writtenBytes_ = 0;
    // Bytes in the outbox, those of the write on its way included; it falls only when a write
    // completes.
    size_t queued_ = 0;
    Clock::time_point lastWritten_ = Clock::now();
    // `writing_` keeps writes to one at a time, as a WebSocket stream requires. `closing_` stops
    // further queuing and reading. `accepted_` tells that the handshake is done, before which no
    // close frame can be sent.
    bool writing_ = false, closing_ = false, accepted_ = false;
    std::string closeReason_;
    // Changes have a bucket of their own; the Hello, pointer moves and syncs share the other, so a
    // busy pointer does not use up the allowance for drawing.
    RateBucket changes_, others_;
    // When the peer first went over a rate, kept until a message needs no wait and the changes'
    // bucket is at least half full.
    std::optional<Clock::time_point> slowedSince_;
    asio::steady_timer pause_;
};

// Holds the one design, its journal and the sessions. An accepted change is applied to the screen
// in memory at once, its record joins the collecting group, and the message about it waits in the
// same group until FlushDone sends it. Separately, Fold writes the whole design to its file after
// a pause and starts the journal afresh.
class Host {
public:
    Host(asio::io_context& io, const HostOptions& options, const HostLimits& limits)
        : io_(io),
          options_(options),
          limits_(limits),
          acceptor_(io),
          fold_(io),
          group_(io),
          readers_(io),
          signals_(io, SIGINT, SIGTERM) {}

    int Run();

    // --- for the sessions ---
    const HostLimits& limits() const { return limits_; }
    // The role a request's path gives, or none.
    std::optional<formats::DrawingRole> RoleOf(std::string_view target) const;
    bool Full() const;
    void Greet(Session& session);
    void Accept(Session& session, const formats::Change& change);
    void PointerMoved(Session& session, const formats::Pointer& pointer);
    void Synced(Session& session, uint32_t token);
    void Gone(Session& session);
    // Goes to stderr, so stdout carries nothing but the addresses Run prints.
    void Note(const std::string& line) { std::fprintf(stderr, "vitrano host: %s\n", line.c_str()); }

private:
    // Zero can mean "everyone" and "nobody" because AcceptNext never gives a session the number 0.
    struct Outgoing {
        Bytes message;
        uint16_t to = 0;      // one person, or 0 for everyone
        uint16_t except = 0;  // nobody when 0
    };
    bool Load(std::string& error);
    bool MakeTokens(std::string& error);
    void AcceptNext();
    void Deliver(Outgoing out);
    void SendNow(const Outgoing& out);
    // Sends messages in order, each reader's all in one write.
    void SendAll(const std::vector<Outgoing>& outgoing);
    // The collecting group goes to the journal's thread once the handlers
    // ready now have run (they may add to it), the group before is on disk
    // and the interval since it started has passed.
    void ScheduleFlush();
    void StartFlush();
    void FlushDone(bool written, const std::string& error);
    void FinishStop();
    void ScheduleFold();
    void WatchReaders();
    bool Fold();
    void Stop();

    asio::io_context& io_;
    HostOptions options_;
    HostLimits limits_;
    tcp::acceptor acceptor_;
    asio::steady_timer fold_, group_, readers_;
    // The signals are caught from construction on. One that comes while the design is still
    // loading is kept until Run waits for it.
    asio::signal_set signals_;

    // Already holds accepted changes that are not yet on disk, so a message made from it must go
    // through Deliver.
    std::string screen_ = formats::BlankScreen();
    int16_t font_ = 0;
    std::string designName_;
    // The watch token is made on every run but opens the drawing only when `viewToken` is set.
    std::string drawToken_, watchToken_;
    // By person number, and with connections that have not sent their Hello yet; check `greeted`
    // before counting or telling them anything.
    std::map<uint16_t, std::shared_ptr<Session>> sessions_;
    uint16_t nextPerson_ = 1;
    // The highest change number taken from each designer. It is kept in the journal too, so a
    // change sent again is recognised even after the host was restarted.
    std::map<uint64_t, uint32_t> lastAccepted_;
    platform::Dos dos_;
    Journal journal_;
    // Records not yet on disk, and what waits to be sent behind them.
    struct Group {
        std::string records;
        std::vector<Outgoing> outgoing;
    };
    Group collecting_, flight_;  // flight_: the journal's thread writes it
    // While `inFlight_` is set, `flight_` and `journal_` belong to the writer's thread and must
    // not be touched here. `groupPosted_` means a start is already posted or timed, so no second
    // one is made.
    bool inFlight_ = false, groupPosted_ = false, stopping_ = false, finished_ = false;
    Clock::time_point lastFlush_;
    // One thread, so no two appends ever run at once. Declared after the journal and the groups,
    // it is destroyed, and its thread joined, before they are.
    asio::thread_pool writer_{1};
    bool unfolded_ = false;  // changes since the design file was written
    // Set when an append to the journal failed. From then on no change is accepted, and Run
    // returns 1.
    bool failed_ = false;
};

// --- sessions ---

Session::Session(tcp::socket socket, Host& host, uint16_t p)
    : person(p),
      ws_(std::move(socket)),
      host_(host),
      changes_(host.limits().changesPerSecond),
      others_(host.limits().otherMessagesPerSecond),
      pause_(ws_.get_executor()) {}

void Session::ReadRequest() {
    auto self = shared_from_this();
    beast::get_lowest_layer(ws_).expires_after(kRequestTimeout);
    // Read on the TCP stream below the WebSocket, so the path can be checked and a refusal
    // answered in plain HTTP before any handshake.
    http::async_read(beast::get_lowest_layer(ws_), buffer_, request_, [this, self](beast::error_code ec, size_t) {
        if (ec) return Ended();
        if (!websocket::is_upgrade(request_))
            return Refuse(http::status::bad_request, "a drawing host speaks WebSocket only");
        const auto target = request_.target();
        const auto role = host_.RoleOf(std::string_view(target.data(), target.size()));
        if (!role) return Refuse(http::status::forbidden, "the address's token is wrong");
        // Connections without a Hello are not counted, so several may pass here for one free
        // place; Handle asks again when the Hello comes.
        if (host_.Full()) return Refuse(http::status::service_unavailable, "the drawing is full");
        this->role = *role;
        Accept();
    });
}

void Session::Refuse(http::status status, const std::string& why) {
    auto self = shared_from_this();
    // Shared with the handler because the write refers to the response until it completes.
    auto response = std::make_shared<http::response<http::string_body>>(status, request_.version());
    response->set(http::field::content_type, "text/plain");
    response->keep_alive(false);
    response->body() = why;
    response->prepare_payload();
    http::async_write(beast::get_lowest_layer(ws_), *response, [this, self, response](beast::error_code, size_t) {
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        Ended();
    });
}

void Session::Accept() {
    auto self = shared_from_this();
    // The WebSocket stream has timeouts of its own, set next; the request's deadline would
    // otherwise go on running and cut a healthy connection.
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeout = websocket::stream_base::timeout::suggested(beast::role_type::server);
    timeout.idle_timeout = std::chrono::seconds(60);
    // Pings keep a quiet but living peer connected; one that no longer answers runs into the idle
    // timeout of 60 seconds.
    timeout.keep_alive_pings = true;
    ws_.set_option(timeout);
    // A longer message makes the read fail with `message_too_big`, which Read turns into a reason
    // for the peer.
    ws_.read_message_max(formats::kLargestDrawingMessage);
    ws_.binary(true);
    beast::error_code ignored;
    // Small messages such as pointer moves would otherwise be held back by Nagle's algorithm.
    beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignored);
    ws_.async_accept(request_, [this, self](beast::error_code ec) {
        if (ec) return Ended();
        accepted_ = true;
        Read();
    });
}

void Session::Read() {
    auto self = shared_from_this();
    ws_.async_read(buffer_, [this, self](beast::error_code ec, size_t) {
        // Must come before the general test, which would end the session without giving a reason.
        if (ec == websocket::error::message_too_big) return CloseWith("message too large");
        if (ec) return Ended();
        if (!ws_.got_binary()) return CloseWith("text messages are not understood");
        const std::string bytes = beast::buffers_to_string(buffer_.data());
        // A read appends to the buffer; without this the next message would begin with the bytes
        // of this one.
        buffer_.consume(buffer_.size());
        Handle(bytes);
    });
}

void Session::ReadAfter(Clock::duration wait) {
    // Handling the message may already have closed or dropped this very session, for instance when
    // the answer overfilled its outbox.
    if (closing_ || ended) return;
    if (wait == Clock::duration::zero()) {
        if (changes_.Full()) slowedSince_.reset();
        return Read();
    }
    // Over the rate: read on only when it allows, and close a peer that
    // keeps it up.
    const Clock::time_point now = Clock::now();
    if (!slowedSince_) slowedSince_ = now;
    // Each slowed message is measured from the first one. With a limit of 5 seconds, a peer first
    // slowed at 0 s and slowed again at 6 s, with no recovery between, is closed.
    if (now - *slowedSince_ > std::chrono::duration<double>(host_.limits().slowedSecondsBeforeClose))
        return CloseWith("too many messages a second");
    auto self = shared_from_this();
    // While the pause runs nothing is read, so the peer's bytes pile up in the socket and TCP
    // holds it back. CloseWith and Ended cancel the timer, and its handler then starts no read.
    pause_.expires_after(wait);
    pause_.async_wait([this, self](beast::error_code ec) {
        if (!ec) Read();
    });
}

void Session::Handle(const std::string& bytes) {
    formats::DecodedDrawingMessage decoded = formats::DecodeDrawingMessage(bytes);
    if (!decoded.message) return CloseWith(decoded.error);
    formats::DrawingMessage& message = *decoded.message;
    if (!greeted) {
        const auto* hello = std::get_if<formats::Hello>(&message);
        if (!hello) return CloseWith("a Hello comes first");
        if (host_.Full()) return CloseWith("the drawing is full");
        designer = hello->designer;
        name = hello->name;
        // Set before Greet, because SendAll passes over sessions that are not greeted and the
        // Welcome would not reach this one.
        greeted = true;
        host_.Greet(*this);
        return ReadAfter(others_.Take());
    }
    if (const auto* change = std::get_if<formats::Change>(&message)) {
        if (role == formats::DrawingRole::kWatch) return CloseWith("a watcher may not change the design");
        // The change is taken even when it is over the rate; the bucket only puts off reading the
        // next message.
        host_.Accept(*this, *change);
        return ReadAfter(changes_.Take());
    }
    if (const auto* pointer = std::get_if<formats::Pointer>(&message)) {
        host_.PointerMoved(*this, *pointer);
        return ReadAfter(others_.Take());
    }
    if (const auto* sync = std::get_if<formats::Sync>(&message)) {
        host_.Synced(*this, sync->token);
        return ReadAfter(others_.Take());
    }
    CloseWith("a message only a host sends");
}

void Session::Queue(const Bytes& message) {
    // Before the handshake nothing can be sent, and after a close nothing more may be, so the
    // message is quietly left out.
    if (ended || closing_ || !accepted_) return;
    outbox_.push_back(message);
    queued_ += message->size();
    if (queued_ > host_.limits().mostQueuedBytes) return Drop("it does not read what it is sent");
}

void Session::WriteNext() {
    if (writing_ || outbox_.empty() || ended) return;
    writing_ = true;
    // One WebSocket message and one system call for all that waits (as
    // much of it as a batch holds), not one for each.
    batch_.clear();
    writtenMessages_ = 0;
    writtenBytes_ = 0;
    for (const Bytes& message : outbox_) {
        // Stops at the first message that no longer fits, which keeps the order. With five waiting
        // and room for three, this write takes three and its completion starts another for the
        // other two.
        if (!formats::AddToBatch(batch_, *message)) break;
        ++writtenMessages_;
        writtenBytes_ += message->size();
    }
    // A lone message goes as it is, without a batch around it. This also covers a first message
    // that a batch would not take, where the count is still 0.
    if (writtenMessages_ < 2) {
        writtenMessages_ = 1;
        writtenBytes_ = outbox_.front()->size();
    }
    // A reference, not a copy: the bytes stay in `batch_` or in the front of the outbox, and
    // neither is changed until the handler has run.
    const std::string& bytes = writtenMessages_ == 1 ? *outbox_.front() : batch_;
    auto self = shared_from_this();
    ws_.async_write(asio::buffer(bytes), [this, self](beast::error_code ec, size_t) {
        writing_ = false;
        if (ec) return Ended();
        queued_ -= writtenBytes_;
        outbox_.erase(outbox_.begin(), outbox_.begin() + static_cast<std::ptrdiff_t>(writtenMessages_));
        lastWritten_ = Clock::now();
        // A close asked for during the write was waiting for this moment; what is still in the
        // outbox is not sent.
        if (closing_) return SendClose();
        WriteNext();
    });
}

void Session::CloseWith(const std::string& reason) {
    // The first reason stands; later ones are ignored.
    if (ended || closing_) return;
    if (!accepted_) return Drop(reason);
    closing_ = true;
    closeReason_ = reason;
    host_.Note("closed " + (name.empty() ? "a connection" : name) + ": " + reason);
    pause_.cancel();
    // A message on its way is finished first.
    if (!writing_) SendClose();
}

void Session::SendClose() {
    auto self = shared_from_this();
    ws_.async_close(websocket::close_reason(websocket::close_code::policy_error, closeReason_),
                    [this, self](beast::error_code) { Ended(); });
}

void Session::CheckStalled() {
    const HostLimits& limits = host_.limits();
    // Both must hold. A slow reader that still takes something keeps `lastWritten_` fresh, and an
    // idle one has little queued.
    if (queued_ > limits.stalledBytes &&
        Clock::now() - lastWritten_ > std::chrono::duration<double>(limits.stalledSeconds))
        Drop("it does not read what it is sent");
}

void Session::Drop(const std::string& why) {
    if (ended) return;
    host_.Note("dropped " + (name.empty() ? "a connection" : name) + ": " + why);
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    // Closing the socket makes the reads and writes still open complete with an error. Their
    // handlers call Ended again, which by then does nothing.
    beast::get_lowest_layer(ws_).socket().close(ignored);
    Ended();
}

void Session::Ended() {
    // Failed reads, failed writes, finished closes and Drop all lead here, more than one of them
    // for the same session, but the host is told once.
    if (ended) return;
    ended = true;
    pause_.cancel();
    host_.Gone(*this);
}

// --- the host ---

std::string RandomToken() {
    std::random_device random;
    std::string token;
    static constexpr char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < kTokenBytes; ++i) {
        const auto byte = static_cast<uint8_t>(random());
        // Two hex digits a byte, the high half first: 0xA7 gives "a7". The 16 bytes make a token
        // of 32 characters.
        token += kHex[byte >> 4];
        token += kHex[byte & 15];
    }
    return token;
}

bool TokenCharacter(char c) {
    // These characters may stand in a URL's path without escaping, so the token can be printed and
    // compared as it is. The cast is needed because `isalnum` is undefined for negative values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~';
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "plans/HALL.VTD" gives "HALL.VTD"; a path without a slash is its own base name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Host::MakeTokens(std::string& error) {
    // Both are random at first. A token file replaces only the drawing token, so the watchers'
    // address differs on every run.
    drawToken_ = RandomToken();
    watchToken_ = RandomToken();
    if (options_.tokenFile.empty()) return true;
    std::ifstream in(options_.tokenFile);
    std::string token;
    // Only the first line counts; white space at its end, such as a carriage return, is taken off
    // below.
    if (!in || !std::getline(in, token)) {
        error = "cannot read the token file " + options_.tokenFile;
        return false;
    }
    while (!token.empty() && std::isspace(static_cast<unsigned char>(token.back()))) token.pop_back();
    if (token.size() < 16 || token.size() > 128 || !std::all_of(token.begin(), token.end(), TokenCharacter)) {
        error = "the token in " + options_.tokenFile +
                " must be 16 to 128 letters, digits, '-', '_', '.' or '~'";
        return false;
    }
    drawToken_ = token;
    return true;
}

bool Host::Load(std::string& error) {
    designName_ = BaseName(options_.file).substr(0, formats::kPersonNameSize);
    // Control characters and byte 255 become '_' before the name goes into the Welcome and the
    // design record.
    for (char& c : designName_)
        if (static_cast<uint8_t>(c) < 32 || static_cast<uint8_t>(c) == 255) c = '_';
    try {
        dos_.OpenInput(options_.file);
        dos_.Close();
        const std::string bytes = dos_.ReadFile(options_.file, formats::kDesignRecordSize);
        const formats::DecodedDesign design = formats::DecodeDesign(bytes);
        if (!design.error.empty()) {
            error = options_.file + " is not a design file: " + design.error;
            return false;
        }
        const auto cells = design.record.Cells();
        screen_.assign(reinterpret_cast<const char*>(cells.data()), cells.size());
        // A font number outside 0 to `kHighestFont` is read as font 0 rather than refusing the
        // file.
        font_ = design.record.font >= 0 && design.record.font <= formats::kHighestFont ? design.record.font : 0;
    } catch (const platform::DosError& e) {
        // A missing file is no error: the screen stays blank and the font 0. Any other failure
        // stops the host before it serves.
        if (e.number != platform::kFileNotFound) {
            error = "cannot read " + options_.file + ": " + std::string(e.text());
            return false;
        }
        unfolded_ = true;  // a new design: its file is written at the first fold
    }
    JournalContents contents;
    if (!journal_.Open(options_.file + ".journal", contents, error)) return false;
    // The journal holds what came after the last fold, so it is applied on top of the file, in its
    // own order: a later change to a cell wins.
    for (const JournalContents::Entry& entry : contents.changes) {
        formats::ApplyEdit(entry.change.edit, screen_);
        if (entry.change.edit.font) font_ = *entry.change.edit.font;
    }
    lastAccepted_ = contents.lastAccepted;
    if (contents.droppedBytes)
        Note("the journal's last " + std::to_string(contents.droppedBytes) +
             " bytes were no whole change (never acknowledged) and were dropped");
    if (!contents.changes.empty()) {
        Note("replayed " + std::to_string(contents.changes.size()) + " changes from the journal");
        unfolded_ = true;
    }
    // Folding before anyone connects shows that the file can be written, while giving up still
    // costs nobody a change.
    if (unfolded_ && !Fold()) {
        error = "cannot save " + options_.file;
        return false;
    }
    return true;
}

std::optional<formats::DrawingRole> Host::RoleOf(std::string_view target) const {
    if (target.empty() || target[0] != '/') return std::nullopt;
    // The path is the token and nothing else: "/abc" is compared as "abc", and "/abc?x" does not
    // match it.
    target.remove_prefix(1);
    // Both compared every time, so the time taken tells not which matched.
    const bool draw = SameSecret(target, drawToken_);
    const bool watch = options_.viewToken && SameSecret(target, watchToken_);
    if (draw) return formats::DrawingRole::kDraw;
    if (watch) return formats::DrawingRole::kWatch;
    return std::nullopt;
}

bool Host::Full() const {
    size_t present = 0;
    // Watchers take a place as well as those who draw.
    for (const auto& [person, session] : sessions_) present += session->greeted ? 1 : 0;
    return present >= limits_.designers;
}

void Host::Greet(Session& session) {
    formats::Welcome welcome;
    welcome.person = session.person;
    welcome.role = session.role;
    const auto seen = lastAccepted_.find(session.designer);
    // Tells a returning client how far its changes got, so it can send the later ones again. Zero
    // means none was ever taken from this designer.
    welcome.lastAccepted = seen == lastAccepted_.end() ? 0 : seen->second;
    welcome.font = font_;
    welcome.designName = designName_;
    welcome.screen = screen_;
    Deliver({std::make_shared<std::string>(formats::EncodeDrawingMessage(welcome)), session.person, 0});
    for (const auto& [person, other] : sessions_) {
        // The newcomer is told who is already here, without itself or those who have not said
        // Hello. The flag is false for these and true in the message the others get about the
        // newcomer.
        if (person == session.person || !other->greeted || other->ended) continue;
        Deliver({std::make_shared<std::string>(
                     formats::EncodeDrawingMessage(formats::Joined{person, other->role, false, other->name})),
                 session.person, 0});
    }
    Deliver({std::make_shared<std::string>(
                 formats::EncodeDrawingMessage(formats::Joined{session.person, session.role, true, session.name})),
             0, session.person});
    Note(session.name + " joined" + (session.role == formats::DrawingRole::kWatch ? " to watch" : ""));
}

void Host::Accept(Session& session, const formats::Change& change) {
    if (failed_) return;
    uint32_t& last = lastAccepted_[session.designer];
    // Numbers must rise for each designer, starting above 0, since a new entry in the map is 0.
    // After 7, a repeated 5, 6 or 7 is ignored and 8 is taken.
    if (change.number <= last) return;  // sent again after a reconnect: had it
    last = change.number;
    formats::ApplyEdit(change.edit, screen_);
    if (change.edit.font) font_ = *change.edit.font;
    const formats::Changed changed{session.person, change.number, change.edit};
    // Must come before Deliver below. The waiting record is what makes Deliver hold the message
    // back until the change is on disk.
    collecting_.records += JournalChangeRecord(session.designer, changed);
    unfolded_ = true;
    ScheduleFlush();
    // Sent to everyone, the sender included, for whom its own number coming back is the
    // acknowledgement.
    Deliver({std::make_shared<std::string>(formats::EncodeDrawingMessage(changed)), 0, 0});
    ScheduleFold();
}

void Host::PointerMoved(Session& session, const formats::Pointer& pointer) {
    Deliver({std::make_shared<std::string>(
                 formats::EncodeDrawingMessage(formats::PointerMoved{session.person, pointer.row, pointer.column})),
             0, session.person});
}

void Host::Synced(Session& session, uint32_t token) {
    // The answer waits behind the changes accepted before it, so when it arrives they are on disk.
    Deliver({std::make_shared<std::string>(formats::EncodeDrawingMessage(formats::Synced{token})),
             session.person, 0});
}

void Host::Gone(Session& session) {
    const auto it = sessions_.find(session.person);
    if (it == sessions_.end()) return;
    const bool greeted = session.greeted;
    const std::string name = session.name;
    const uint16_t person = session.person;
    // The session lives on in its handlers until they have run.
    sessions_.erase(it);
    // The others never heard of a connection that was not greeted, so they are not told it left.
    if (!greeted) return;
    Note(name + " left");
    Deliver({std::make_shared<std::string>(formats::EncodeDrawingMessage(formats::Left{person})), 0, 0});
}

void Host::Deliver(Outgoing out) {
    // Waits even when nothing collecting needs the disk, as long as a group is on its way. A
    // pointer move made then must not overtake the changes before it.
    if (inFlight_ || !collecting_.records.empty()) {
        collecting_.outgoing.push_back(std::move(out));
        return;
    }
    SendNow(out);
}

void Host::SendNow(const Outgoing& out) { SendAll({out}); }

void Host::SendAll(const std::vector<Outgoing>& outgoing) {
    if (outgoing.empty()) return;
    // Queuing may drop a session (a reader that does not read): go over a
    // copy.
    std::vector<std::shared_ptr<Session>> targets;
    for (const auto& [person, session] : sessions_)
        if (session->greeted) targets.push_back(session);
    // All is queued first and written after, so WriteNext finds the whole group and can send it as
    // one batch.
    for (const Outgoing& out : outgoing)
        for (const auto& session : targets)
            if ((out.to == 0 || out.to == session->person) && session->person != out.except)
                session->Queue(out.message);
    for (const auto& session : targets) session->WriteNext();
}

void Host::ScheduleFlush() {
    if (inFlight_ || groupPosted_ || collecting_.records.empty() || stopping_) return;
    groupPosted_ = true;
    const Clock::time_point due = lastFlush_ + std::chrono::milliseconds(limits_.groupIntervalMs);
    if (due <= Clock::now()) {
        // Posted, not called: handlers that are ready now run first, and their changes join this
        // group instead of waiting for the next flush.
        asio::post(io_, [this] {
            groupPosted_ = false;
            StartFlush();
        });
        return;
    }
    // With an interval of 5 ms and the last group gone at 100 ms, a change at 102 ms goes at 105
    // ms, together with those that came between; one at 110 ms takes the path above.
    group_.expires_at(due);
    group_.async_wait([this](beast::error_code ec) {
        groupPosted_ = false;
        if (!ec) StartFlush();
    });
}

void Host::StartFlush() {
    // Asked again because the host may have begun to stop, or failed, since this was scheduled.
    if (inFlight_ || collecting_.records.empty() || failed_ || stopping_) return;
    lastFlush_ = Clock::now();
    flight_ = std::move(collecting_);
    // A moved-from group has unspecified contents, so it is made empty outright before new changes
    // join it.
    collecting_ = {};
    inFlight_ = true;
    asio::post(writer_, [this] {
        std::string error;
        const bool written = journal_.Append(flight_.records, error);
        // The result goes back to the host's own thread, since FlushDone touches sessions and
        // groups that have no lock.
        asio::post(io_, [this, written, error] { FlushDone(written, error); });
    });
}

void Host::FlushDone(bool written, const std::string& error) {
    inFlight_ = false;
    if (!written) {
        // Nothing may be acknowledged that is not on disk: the host ends,
        // keeping in the design file what it can.
        Note(error);
        failed_ = true;
        flight_ = {};
        // The messages waiting behind the lost records go too, so nobody hears of them. With no
        // records left, Fold no longer refuses to save the design.
        collecting_ = {};
        if (!stopping_) return Stop();
        return FinishStop();
    }
    SendAll(flight_.outgoing);
    flight_ = {};
    if (stopping_) return FinishStop();
    // With new records waiting, their messages must wait for the next flush. Otherwise what
    // gathered, such as pointer moves, had only the order to wait for and goes now.
    if (!collecting_.records.empty()) return ScheduleFlush();
    std::vector<Outgoing> waiting;
    waiting.swap(collecting_.outgoing);
    SendAll(waiting);
}

void Host::WatchReaders() {
    readers_.expires_after(std::chrono::milliseconds(250));
    readers_.async_wait([this](beast::error_code ec) {
        if (ec) return;
        // A copy, because CheckStalled may drop a session and so erase it from the map.
        std::vector<std::shared_ptr<Session>> all;
        for (const auto& [person, session] : sessions_) all.push_back(session);
        for (const auto& session : all) session->CheckStalled();
        WatchReaders();
    });
}

void Host::ScheduleFold() {
    // Setting the timer anew cancels the wait before it, so the fold comes after a pause in the
    // drawing. With a pause of 2 s, changes at 0 s and 1.5 s give one fold at 3.5 s.
    fold_.expires_after(std::chrono::milliseconds(limits_.foldPauseMs));
    fold_.async_wait([this](beast::error_code ec) {
        if (!ec) Fold();
    });
}

bool Host::Fold() {
    if (!unfolded_) return true;
    // The journal is the writer's while a group is on its way.
    if (inFlight_ || !collecting_.records.empty()) {
        if (!stopping_) ScheduleFold();
        return false;
    }
    const formats::DesignRecord record = formats::MakeDesignRecord(designName_, screen_, font_);
    try {
        // The file is saved before the journal is restarted. If the host dies between the two, the
        // old journal is replayed over a file that already has its changes; the other order could
        // lose them.
        dos_.SaveRecordFile(options_.file, record.Bytes());
    } catch (const platform::DosError& e) {
        // The changes stay in the journal; the next pause tries again.
        Note("cannot save " + options_.file + ": " + std::string(e.text()) + "; the journal keeps the changes");
        return false;
    }
    std::string seen, error;
    // The new journal starts with each designer's last number. Without them a change sent again
    // after a restart would count as new.
    for (const auto& [designer, number] : lastAccepted_) seen += JournalSeenRecord(designer, number);
    if (!journal_.Restart(seen, error)) Note(error + "; the old journal stays (replaying it is harmless)");
    // Holds even when the journal could not be restarted, because the design file now has
    // everything.
    unfolded_ = false;
    return true;
}

void Host::AcceptNext() {
    acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
        // Stop closed the acceptor, so the loop ends here; after other errors it goes on
        // accepting.
        if (ec == asio::error::operation_aborted) return;
        if (!ec) {
            // A small send buffer, so what a reader leaves unread is
            // counted in the host's queue (and the reader dropped) soon.
            beast::error_code ignored;
            socket.set_option(asio::socket_base::send_buffer_size(kSendBufferBytes), ignored);
            auto session = std::make_shared<Session>(std::move(socket), *this, nextPerson_);
            // After 65535 the number wraps to 0, which Outgoing uses for everyone, so it moves on
            // to 1.
            if (++nextPerson_ == 0) nextPerson_ = 1;
            sessions_[session->person] = session;
            session->Start();
        }
        AcceptNext();
    });
}

void Host::Stop() {
    beast::error_code ignored;
    acceptor_.close(ignored);
    signals_.cancel(ignored);
    fold_.cancel();
    group_.cancel();
    readers_.cancel();
    // A copy, because CloseWith drops a session whose handshake is not done, which erases it from
    // the map.
    std::vector<std::shared_ptr<Session>> all;
    for (const auto& [person, session] : sessions_) all.push_back(session);
    for (const auto& session : all) session->CloseWith("the host is ending");
    stopping_ = true;
    // A group on its way finishes first (FlushDone goes on from there).
    if (!inFlight_) FinishStop();
}

void Host::FinishStop() {
    // Both Stop and FlushDone can lead here; the last save and the final timer are to happen once.
    if (finished_) return;
    finished_ = true;
    std::string error;
    if (!failed_ && !collecting_.records.empty()) {
        // Written on this thread, which is allowed because no group is with the writer by now.
        if (journal_.Append(collecting_.records, error)) {
            SendAll(collecting_.outgoing);
        } else {
            Note(error);
            failed_ = true;
        }
        collecting_ = {};
    }
    // Fold refuses while records are waiting, so the group must be empty before it is called.
    collecting_ = {};
    Fold();
    // What the closes still have to say gets a moment; then the loop ends.
    auto last = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(200));
    last->async_wait([this, last](beast::error_code) { io_.stop(); });
}

int Host::Run() {
    std::string error;
    if (!MakeTokens(error) || !Load(error)) {
        Note(error);
        return 1;
    }
    beast::error_code ec;
    const auto address = asio::ip::make_address(options_.listen, ec);
    if (ec) {
        Note("cannot listen on '" + options_.listen + "': not an address");
        return 1;
    }
    const tcp::endpoint endpoint(address, options_.port);
    acceptor_.open(endpoint.protocol(), ec);
    // Lets the host start again on the same port while old connections from its last run still
    // linger. Each step runs only if the one before succeeded, so `ec` keeps the first failure.
    if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        Note("cannot listen on " + options_.listen + " port " + std::to_string(options_.port) + ": " + ec.message());
        return 1;
    }
    // Asked of the socket, because port 0 lets the system choose one and the printed address needs
    // the real number.
    const uint16_t port = acceptor_.local_endpoint().port();
    // An IPv6 address needs brackets in a URL, or its colons would run into the port's: "::1"
    // becomes "[::1]".
    const std::string host = address.is_v6() ? "[" + options_.listen + "]" : options_.listen;
    std::printf("ws://%s:%u/%s\n", host.c_str(), port, drawToken_.c_str());
    if (options_.viewToken) std::printf("ws://%s:%u/%s\n", host.c_str(), port, watchToken_.c_str());
    // Output to a pipe is buffered, and a program waiting there for the address would not see it
    // while the host runs.
    std::fflush(stdout);
    Note("serving " + options_.file + "; Ctrl-C saves it and ends");
    signals_.async_wait([this](beast::error_code ec, int) {
        if (!ec) Stop();
    });
    AcceptNext();
    WatchReaders();
    io_.run();
    writer_.join();
    // Still set when the last fold failed, which makes the exit code 1 even if the journal was
    // written.
    if (unfolded_) {
        Note("the design could not be saved; the journal " + options_.file + ".journal keeps the changes");
        return 1;
    }
    if (!failed_) Note("saved " + options_.file);
    return failed_ ? 1 : 0;
}

}  // namespace

// Hand-written: neither the standard library nor Boost offers a comparison
// whose time does not depend on where two strings first differ.
bool SameSecret(std::string_view a, std::string_view b) {
    // A difference in length counts from the start. The shorter string is compared as if filled up
    // with zero bytes, so without this "ab" would equal "ab" followed by a zero byte.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<uint8_t>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<uint8_t>(i < b.size() ? b[i] : 0);
        // Differences are gathered and the loop never leaves early, so its length depends on the
        // longer string and not on where the two differ.
        difference |= static_cast<unsigned>(x ^ y);
    }
    return difference == 0;
}

int RunHost(const HostOptions& options, const HostLimits& limits) {
    asio::io_context io;
    Host host(io, options, limits);
    return host.Run();
}

int ServeMain(int argc, char** argv) {
    HostOptions options;
    auto usage = [] {
        std::fprintf(stderr,
                     "Usage: vitrano --serve FILE.VTD [--port N] [--listen ADDR] [--token-file F] "
                     "[--view-token]\n");
        return 2;
    };
    // Starts at 0, so `argv` is expected to begin with the host's own arguments and not with a
    // program name.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // An option that lacks its value fails this test and, since it begins with '-', falls
        // through to the usage text.
        if (arg == "--port" && hasValue) {
            char* end = nullptr;
            const char* text = argv[++i];
            const long port = std::strtol(text, &end, 10);
            // Refuses an empty value, one with anything after the digits such as "80x", and
            // numbers out of range; one too long for a `long` comes back as its limit and is
            // refused as well. Zero is allowed and leaves the choice to the system.
            if (!*text || *end || port < 0 || port > 65535) {
                std::fprintf(stderr, "vitrano host: --port takes a number from 0 to 65535, not '%s'\n",
                             platform::ShownName(text, platform::ShownOn::kTerminal).c_str());
                return usage();
            }
            options.port = static_cast<uint16_t>(port);
        } else if (arg == "--listen" && hasValue) {
            // Taken unchecked here; Run refuses what is not an address.
            options.listen = argv[++i];
        } else if (arg == "--token-file" && hasValue) {
            options.tokenFile = argv[++i];
        } else if (arg == "--view-token") {
            options.viewToken = true;
        } else if (options.file.empty() && !arg.empty() && arg[0] != '-') {
            options.file = arg;
        } else {
            return usage();
        }
    }
    if (options.file.empty()) return usage();
    return RunHost(options);
}

}  // namespace host
