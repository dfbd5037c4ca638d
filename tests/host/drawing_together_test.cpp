// Drawing together end to end on loopback: the host as the program runs
// it, headless designers joined through the native WebSocket client, and
// clients that speak the messages themselves.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket.hpp>

#include <cstdio>
#include <memory>
#include <random>
#include <thread>

#include "designer/canvas.h"
#include "designer/designer.h"
#include "designer/sharing.h"
#include "formats/design_record.h"
#include "support/hardware.h"
#include "support/screen.h"
#include "testing/headless.h"
#include "tests/harness/harness.h"
#include "tests/host/drawing_fixture.h"
#include "tests/host/tcp_relay.h"

namespace drawing_tests {
namespace {

using platform::Key;
using testing_harness::TempDirectory;

constexpr uint8_t kBlock = 219;
constexpr uint8_t kDrawAttribute = 0x17;  // light grey on blue, as a designer starts in colour

// A headless designer in this process, with the native WebSocket client.
struct Designer {
    Designer() {
        run.machine.dos.currentDirectory = dir.str();
        run.machine.dos.dataDirectories.clear();
        run.machine.channel.SetTransport(platform::MakeNativeChannelTransport());
        run.script().Press(Key::kEnter);  // colour
    }
    platform::Script& script() { return run.script(); }
    platform::Script& Join(const std::string& address, const std::string& name = "Ann") {
        return script().Then([address, name] {
            std::string error;
            ASSERT_TRUE(designer::JoinDrawing(address, name, error)) << error;
        });
    }
    platform::Script& Sync() {
        return script().Then([] { ASSERT_TRUE(designer::SyncWithHost(kPatienceMs)); });
    }
    platform::ProgramEnd Run() { return run.Run([] { designer::StartDesigner(); }); }
    static uint8_t Char(int row, int column) {
        return static_cast<uint8_t>(designer::DesignCells()[static_cast<size_t>(((row - 1) * 80 + column - 1) * 2)]);
    }

    TempDirectory dir;
    testing_harness::HeadlessRun run;
};

// The cells of a saved design.
std::string SavedCells(const TempDirectory& dir, const std::string& file) {
    const formats::DecodedDesign design = formats::DecodeDesign(dir.Read(file));
    EXPECT_EQ(design.error, "");
    const auto cells = design.record.Cells();
    return std::string(reinterpret_cast<const char*>(cells.data()), cells.size());
}

// Seeded random strokes over the design, with a typed word now and then.
void RandomStrokes(platform::Script& script, unsigned seed, int strokes) {
    std::mt19937 random(seed);
    auto row = [&] { return static_cast<int>(2 + random() % 24); };
    auto column = [&] { return static_cast<int>(1 + random() % 80); };
    for (int i = 0; i < strokes; ++i) {
        std::vector<std::pair<int, int>> through;
        for (int j = 0; j < 3; ++j) through.emplace_back(row(), column());
        script.Drag(row(), column(), through);
        if (i % 4 == 0) script.MoveTo(row(), column()).Click(row(), column()).Type("ab");
    }
}

TEST(DrawingTogether, ThreeDesignersDrawingAtOnceEndWithTheHostsScreen) {
    TempDirectory dir;
    HostProcess host(dir.str(), "SHARED.VTD");
    ASSERT_TRUE(host.Start());
    // Each designer in a process of its own (the designer is one per
    // process); they draw at once, then each says it is done and waits
    // until all are, then catches up with the host and hands back its design.
    struct Child {
        pid_t pid;
        int toParent, fromParent;
    };
    std::vector<Child> children;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        int up[2], down[2];
        ASSERT_EQ(::pipe(up), 0);
        ASSERT_EQ(::pipe(down), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            int status = 1;
            {
                Designer d;
                d.script().Then([&] {
                    std::string error;
                    if (!designer::JoinDrawing(host.address, "D" + std::to_string(seed), error)) ::_exit(3);
                });
                RandomStrokes(d.script(), seed, 30);
                d.script().Then([&] {
                    if (!designer::SyncWithHost(kPatienceMs)) ::_exit(4);
                    if (::write(up[1], "done\n", 5) != 5) ::_exit(5);
                    if (!ReadLine(down[0])) ::_exit(6);
                    if (!designer::SyncWithHost(kPatienceMs)) ::_exit(7);
                    const std::string cells = designer::DesignCells();
                    if (::write(up[1], cells.data(), cells.size()) != static_cast<ssize_t>(cells.size())) ::_exit(8);
                    status = 0;
                });
                d.Run();
            }
            ::_exit(status);
        }
        ::close(up[1]);
        ::close(down[0]);
        children.push_back({pid, up[0], down[1]});
    }
    for (const Child& c : children) ASSERT_EQ(ReadLine(c.toParent), "done");
    for (const Child& c : children) ASSERT_EQ(::write(c.fromParent, "go\n", 3), 3);
    std::vector<std::string> screens;
    for (const Child& c : children) {
        std::string cells;
        char buffer[4096];
        for (ssize_t n; (n = ::read(c.toParent, buffer, sizeof buffer)) > 0;) cells.append(buffer, static_cast<size_t>(n));
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "designer ended with " << status;
        screens.push_back(cells);
        ::close(c.toParent);
        ::close(c.fromParent);
    }
    EXPECT_EQ(host.Stop(), 0);
    const std::string truth = SavedCells(dir, "SHARED.VTD");
    size_t drawn = 0;
    for (size_t i = 0; i < truth.size(); i += 2) drawn += static_cast<uint8_t>(truth[i]) == kBlock;
    EXPECT_GT(drawn, 100u) << "the strokes drew onto the shared design";
    for (size_t i = 0; i < screens.size(); ++i) EXPECT_TRUE(screens[i] == truth) << "designer " << i + 1;
}

// The user's undo takes back the user's own cells only: each case paints
// a stroke over (5,10) and (5,11); the other person paints a cell before or
// after it; then undo, then redo.
TEST(DrawingTogether, UndoTakesBackOnlyTheUsersOwnCells) {
    struct Paint {
        uint8_t row, column;
    };
    const struct {
        const char* what;
        std::optional<Paint> before, after;
        std::array<uint8_t, 2> undone, redone;  // (5,10) and (5,11)
    } cases[] = {
        {"nobody else", {}, {}, {' ', ' '}, {kBlock, kBlock}},
        {"yours over mine stays", {}, Paint{5, 11}, {' ', 'Y'}, {kBlock, 'Y'}},
        {"yours elsewhere is no matter", {}, Paint{7, 7}, {' ', ' '}, {kBlock, kBlock}},
        {"mine over yours goes back to yours", Paint{5, 11}, {}, {' ', 'Y'}, {kBlock, kBlock}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory dir;
        HostProcess host(dir.str(), "U.VTD");
        ASSERT_TRUE(host.Start());
        Bot you;
        ASSERT_TRUE(you.Join(host.address, "You", 2));
        uint32_t number = 0;
        Designer me;
        me.Join(host.address);
        if (c.before) me.script().Then([&] { ASSERT_TRUE(you.Paint(++number, c.before->row, c.before->column, 'Y')); });
        me.Sync();
        me.script().Drag(5, 10, {{5, 11}});
        me.Sync();
        if (c.after) me.script().Then([&] { ASSERT_TRUE(you.Paint(++number, c.after->row, c.after->column, 'Y')); });
        me.Sync();
        me.script().Ctrl('z');
        me.Sync().Then([&] {
            EXPECT_EQ(Designer::Char(5, 10), c.undone[0]);
            EXPECT_EQ(Designer::Char(5, 11), c.undone[1]);
            if (c.after && c.after->row == 7) {
                EXPECT_EQ(Designer::Char(7, 7), 'Y') << "another's cell is no step of mine";
            }
            ASSERT_TRUE(you.Sync());
            EXPECT_EQ(you.screen, designer::DesignCells()) << "the host holds what the designer shows";
        });
        me.script().Ctrl('y');
        me.Sync().Then([&] {
            EXPECT_EQ(Designer::Char(5, 10), c.redone[0]);
            EXPECT_EQ(Designer::Char(5, 11), c.redone[1]);
            ASSERT_TRUE(you.Sync());
            EXPECT_EQ(you.screen, designer::DesignCells());
        });
        // Undone again, then a new stroke: nothing is left to redo.
        me.script().Ctrl('z');
        me.Sync();
        me.script().Drag(9, 30, {{9, 31}});
        me.Sync();
        me.script().Ctrl('y');
        me.Sync().Then([&] {
            EXPECT_EQ(Designer::Char(5, 10), c.undone[0]);
            EXPECT_EQ(Designer::Char(9, 30), kBlock);
        });
        me.Run();
    }
}

// A selection stands while another's change comes into it: the change is
// the design's, shown selected, and the design holds it as it came.
TEST(DrawingTogether, AnothersChangeInsideASelectionIsKeptAsItCame) {
    TempDirectory dir;
    HostProcess host(dir.str(), "S.VTD");
    ASSERT_TRUE(host.Start());
    Bot you;
    ASSERT_TRUE(you.Join(host.address, "You", 2));
    Designer me;
    me.Join(host.address);
    me.Sync();
    me.script().Alt('M').Type("B").Drag(5, 10, {{6, 14}});
    me.script().Then([&] { ASSERT_TRUE(you.Paint(1, 5, 12, 'Y', 0x1E)); });
    me.Sync().Then([&] {
        const std::string cells = designer::DesignCells();
        const size_t at = platform::CellOffset(5, 12);
        EXPECT_EQ(cells.substr(at, 2), std::string("Y\x1E"));
        EXPECT_EQ(platform::CellAttr(me.run.machine, 5, 12), 0x69) << "1E shown selected";
        ASSERT_TRUE(you.Sync());
        EXPECT_EQ(you.screen, cells) << "the host holds what the designer shows";
    });
    me.Run();
}

// A cell changed twice in one step (its upper pixel, then its lower one) is
// undone to what it was before the step, not to its look in between.
TEST(DrawingTogether, UndoOfACellDrawnTwiceInAStrokeBringsBackWhatWasThere) {
    TempDirectory dir;
    HostProcess host(dir.str(), "U.VTD");
    ASSERT_TRUE(host.Start());
    Designer me;
    me.Join(host.address);
    me.Sync();
    me.script().Alt('M').Type("H");  // Half-Block Mode
    me.script().MoveToPixel(9, 10).ButtonDown(platform::kLeftButton).Then([&] {
        EXPECT_EQ(Designer::Char(5, 10), 0xDF);  // ▀
    });
    me.script().MoveToPixel(10, 10).ButtonUp(platform::kLeftButton);
    me.Sync().Then([&] { EXPECT_NE(Designer::Char(5, 10), 0xDF); });
    me.script().Ctrl('z');
    me.Sync().Then([&] {
        // As the untouched cell beside it: a blank in the design's colours.
        const std::string cells = designer::DesignCells();
        const size_t at = (4 * 80 + 9) * 2;
        EXPECT_EQ(cells.substr(at, 2), cells.substr(at + 2, 2));
    });
    me.Run();
}

TEST(DrawingTogether, ADesignerCutOffDrawsOnAndConvergesAfter) {
    TempDirectory dir;
    HostProcess host(dir.str(), "CUT.VTD");
    ASSERT_TRUE(host.Start());
    TcpRelay relay(host.Port());
    Bot you;
    ASSERT_TRUE(you.Join(host.address, "You", 2));
    Designer me;
    me.Join("ws://127.0.0.1:" + std::to_string(relay.port()) + host.address.substr(host.address.rfind('/')));
    me.script().Drag(3, 1, {{3, 2}, {3, 3}});
    me.Sync().Then([&] {
        relay.Cut();
        // The designer hears of the cut at its next pass.
        ASSERT_FALSE(designer::SyncWithHost(200));
        EXPECT_NE(designer::DrawingConnection().find("connection lost"), std::string::npos)
            << designer::DrawingConnection();
        ASSERT_TRUE(you.Paint(1, 10, 10, 'Y'));
    });
    me.script().Drag(4, 1, {{4, 2}, {4, 3}});  // drawn while cut off
    me.script().Ctrl('z');             // and undone, and redone, while cut off
    me.script().Ctrl('y');
    me.script().Then([&] {
        EXPECT_EQ(Designer::Char(4, 3), kBlock);
        relay.Resume();
    });
    me.Sync().Then([&] {
        ASSERT_TRUE(you.Sync());
        EXPECT_EQ(Designer::Char(10, 10), 'Y') << "what the other drew meanwhile";
        EXPECT_EQ(you.Char(4, 3), kBlock) << "what was drawn meanwhile reached the host";
        EXPECT_EQ(you.screen, designer::DesignCells());
        EXPECT_NE(designer::DrawingConnection().find("drawing together"), std::string::npos);
    });
    me.Run();
}

// The native client, noting the first message sent on each connection.
class FirstMessageTransport : public platform::ChannelTransport {
public:
    void Open(const std::string& address) override {
        first.reset();
        inner_->Open(address);
    }
    void Send(std::string message) override {
        if (!first) first = message;
        inner_->Send(std::move(message));
    }
    void Close() override { inner_->Close(); }
    void Pump(platform::MessageChannel& channel) override { inner_->Pump(channel); }
    void Wait(int ms) override { inner_->Wait(ms); }
    std::optional<std::string> first;

private:
    std::unique_ptr<platform::ChannelTransport> inner_ = platform::MakeNativeChannelTransport();
};

// Work drawn after a connection opens but before the designer has greeted
// the host waits for the host's welcome: the host hears the Hello first
// (anything else first is refused, and the connection lost again).
TEST(DrawingTogether, WorkDrawnAsAConnectionOpensWaitsForTheWelcome) {
    TempDirectory dir;
    HostProcess host(dir.str(), "OPEN.VTD");
    ASSERT_TRUE(host.Start());
    TcpRelay relay(host.Port());
    const std::string address =
        "ws://127.0.0.1:" + std::to_string(relay.port()) + host.address.substr(host.address.rfind('/'));
    Designer me;
    auto transport = std::make_unique<FirstMessageTransport>();
    FirstMessageTransport& seen = *transport;
    me.run.machine.channel.SetTransport(std::move(transport));
    me.Join(address);
    me.Sync().Then([&] {
        relay.Cut();
        ASSERT_FALSE(designer::SyncWithHost(200));
        relay.Resume();
        // The connection opens again between two of the designer's passes.
        platform::MessageChannel& channel = me.run.machine.channel;
        channel.Open(address);
        for (int i = 0; i < 500 && channel.state() != platform::ChannelState::kOpen; ++i) {
            // A loaded machine may refuse an attempt while the relay listens
            // anew: it is made again, still within this one pass.
            if (channel.state() == platform::ChannelState::kLost) channel.Open(address);
            channel.WaitForActivity(20);
            channel.Pump();
        }
        ASSERT_EQ(channel.state(), platform::ChannelState::kOpen);
        // A cell drawn in that same moment, before the designer's next pass.
        support::Locate(3, 1);
        support::PrintText("X");
    });
    me.Sync().Then([&] {
        EXPECT_EQ(Designer::Char(3, 1), 'X');
        ASSERT_TRUE(seen.first);
        const formats::DecodedDrawingMessage m = formats::DecodeDrawingMessage(*seen.first);
        ASSERT_TRUE(m.message) << m.error;
        EXPECT_TRUE(std::holds_alternative<formats::Hello>(*m.message));
        EXPECT_NE(designer::DrawingConnection().find("drawing together"), std::string::npos)
            << designer::DrawingConnection();
    });
    me.Run();
}

// A host that cannot start says why, on standard error, and ends.
TEST(DrawingTogether, AHostThatCannotStartSaysWhy) {
    TempDirectory dir;
    dir.Write("SHORT.VTD", "garbage");
    const struct {
        std::string arguments;
        std::string said;
    } cases[] = {
        {dir.str() + "/SHORT.VTD", "SHORT.VTD is not a design file: it holds 7 bytes"},
        {dir.str() + "/SHORT.VTD --port 99999", "--port takes a number from 0 to 65535, not '99999'"},
    };
    for (const auto& c : cases) {
        const std::string command = std::string("'") + VITRANO_PROGRAM + "' --serve " + c.arguments + " 2>&1";
        FILE* out = ::popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string said;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, out)) said += buffer;
        EXPECT_NE(::pclose(out), 0) << c.arguments;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
}

TEST(DrawingTogether, AHostKilledAndStartedAgainKeepsEveryAcknowledgedChange) {
    TempDirectory dir;
    HostProcess host(dir.str(), "KILL.VTD");
    ASSERT_TRUE(host.Start());
    std::map<uint32_t, int> acknowledged;
    {
        Bot writer;
        ASSERT_TRUE(writer.Join(host.address, "W", 5));
        constexpr uint32_t kChanges = 180;
        for (uint32_t n = 1; n <= kChanges; ++n)
            writer.Send(formats::Change{n, formats::DesignEdit{{{static_cast<uint8_t>(2 + (n - 1) / 80),
                                                                  static_cast<uint8_t>(1 + (n - 1) % 80),
                                                                  static_cast<uint8_t>('a' + n % 26), 0x1F}},
                                                                std::nullopt}});
        ASSERT_TRUE(writer.WaitFor([&] { return writer.acknowledged.size() >= 40; }));
        EXPECT_EQ(host.Kill(), 128 + SIGKILL);
        writer.WaitFor([] { return false; }, 50);  // what had arrived before the kill
        acknowledged = writer.acknowledged;
    }
    HostProcess again(dir.str(), "KILL.VTD");
    ASSERT_TRUE(again.Start());
    Bot reader;
    ASSERT_TRUE(reader.Join(again.address, "W", 5));
    ASSERT_GE(reader.welcome->lastAccepted, acknowledged.rbegin()->first);
    for (const auto& [n, times] : acknowledged) {
        EXPECT_EQ(times, 1) << "change " << n << " acknowledged once";
        EXPECT_EQ(reader.Char(static_cast<int>(2 + (n - 1) / 80), static_cast<int>(1 + (n - 1) % 80)), 'a' + n % 26)
            << "change " << n;
    }
    // A change the host had already is not taken twice, the last it took
    // as little as any before it.
    const formats::DesignEdit over{{{2, 1, 'Z', 0x1F}}, std::nullopt};
    reader.Send(formats::Change{1, over});
    reader.Send(formats::Change{reader.welcome->lastAccepted, over});
    ASSERT_TRUE(reader.Sync());
    EXPECT_EQ(reader.Char(2, 1), 'a' + 1);
    EXPECT_EQ(again.Stop(), 0);
}

}  // namespace
}  // namespace drawing_tests

namespace drawing_tests {
namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;

std::string Token(const std::string& address) { return address.substr(address.rfind('/') + 1); }

// A client joined that never reads: the host must drop it rather than
// keep what it sends it.
struct Sleeper {
    explicit Sleeper(const HostProcess& host) : socket(io), ws(io) {
        asio::ip::tcp::socket s(io);
        s.open(asio::ip::tcp::v4());
        s.set_option(asio::socket_base::receive_buffer_size(4096));
        s.connect({asio::ip::make_address("127.0.0.1"), host.Port()});
        ws.next_layer() = std::move(s);
        ws.handshake("127.0.0.1", "/" + Token(host.address));
        ws.binary(true);
        ws.write(asio::buffer(formats::EncodeDrawingMessage(formats::Hello{77, "Sleeper"})));
    }
    asio::io_context io;
    asio::ip::tcp::socket socket;
    websocket::stream<asio::ip::tcp::socket> ws;
};

// What a hostile client did, as the test saw it end: the reason it was
// given, or "closed" for a connection ended without one.
using Hostility = std::function<std::string(const HostProcess&, Bot& good)>;

std::string Joined(const std::string& address, const std::function<void(Bot&)>& then) {
    Bot bad;
    if (!bad.Join(address, "Bad", 666)) return "no join: " + bad.reason();
    then(bad);
    return bad.Lost() ? bad.reason() : "still connected";
}

TEST(DrawingTogether, HostileClientsLeaveTheOthersDrawing) {
    TempDirectory dir;
    HostProcess host(dir.str(), "H.VTD", {"--view-token"});
    ASSERT_TRUE(host.Start());
    Bot good;
    ASSERT_TRUE(good.Join(host.address, "Good", 1));
    const std::string base = host.address.substr(0, host.address.rfind('/') + 1);
    uint32_t number = 0;  // the good client's changes
    std::string wrong = Token(host.address);
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    const struct {
        const char* what;
        Hostility act;
        const char* reason;
    } cases[] = {
        {"no token", [&](auto&, auto&) { Bot b; b.Join(base, "B", 9); return b.reason(); }, "token is wrong"},
        {"a wrong token", [&](auto&, auto&) { Bot b; b.Join(base + wrong, "B", 9); return b.reason(); },
         "token is wrong"},
        {"garbage instead of a request",
         [&](const HostProcess& h, auto&) -> std::string {
             asio::io_context io;
             asio::ip::tcp::socket s(io);
             s.connect({asio::ip::make_address("127.0.0.1"), h.Port()});
             asio::write(s, asio::buffer(std::string("\x16\x03\x01\xff garbage\r\n\r\n")));
             char c;
             boost::system::error_code ec;
             while (s.read_some(asio::buffer(&c, 1), ec) && !ec) {
             }
             return ec == asio::error::eof || ec == asio::error::connection_reset ? "closed" : ec.message();
         },
         "closed"},
        {"a frame larger than any message",
         [&](auto& h, auto&) { return Joined(h.address, [](Bot& b) { b.SendRaw(std::string(formats::kLargestDrawingMessage + 1, '\x03')); }); },
         "message too large"},
        {"a cell out of range",
         [&](auto& h, auto&) {
             return Joined(h.address, [](Bot& b) { b.SendRaw(std::string("\x03\x01\x00\x00\x00\x00\x01\x00\x1a\x01xx", 12)); });
         },
         "row 26 out of range"},
        {"a font out of range",
         [&](auto& h, auto&) { return Joined(h.address, [](Bot& b) { b.Send(formats::Change{1, {{}, 99}}); }); },
         "font 99 out of range"},
        {"an unknown kind", [&](auto& h, auto&) { return Joined(h.address, [](Bot& b) { b.SendRaw("\x63"); }); },
         "unknown message kind 99"},
        {"a change before its Hello",
         [&](const HostProcess& h, auto&) {
             Bot b;
             b.channel.Open(h.address);
             b.WaitFor([&] { return b.channel.state() == platform::ChannelState::kOpen; });
             b.Send(formats::Change{1, {}});
             return b.Lost() ? b.reason() : "still connected";
         },
         "a Hello comes first"},
        {"a watcher's change",
         [&](const HostProcess& h, auto&) { return Joined(h.watchAddress, [](Bot& b) { b.Send(formats::Change{1, {}}); }); },
         "a watcher may not change the design"},
        {"a flood of changes",
         [&](auto& h, auto&) {
             return Joined(h.address, [](Bot& b) {
                 for (uint32_t n = 1; n <= 1500; ++n) b.Send(formats::Change{n, {{{2, 2, 'f', 7}}, std::nullopt}});
             });
         },
         "too many messages a second"},
        {"a reader that never reads",
         [&](const HostProcess& h, Bot& g) -> std::string {
             Sleeper sleeper(h);
             uint16_t person = 0;
             if (!g.WaitFor([&] {
                     for (const auto& [p, name] : g.people)
                         if (name == "Sleeper") person = p;
                     return person != 0;
                 }))
                 return "never joined";
             // Whole screens, each another, until the host lets it go.
             for (int i = 0; i < 150; ++i) {
                 std::string screen = formats::BlankScreen(static_cast<uint8_t>(i));
                 g.Send(formats::Change{++number, formats::WholeScreenEdit(screen)});
             }
             return g.WaitFor([&] { return std::find(g.left.begin(), g.left.end(), person) != g.left.end(); })
                        ? "dropped"
                        : "kept";
         },
         "dropped"},
    };
    uint8_t column = 0;
    for (const auto& c : cases) {
        const std::string got = c.act(host, good);
        EXPECT_NE(got.find(c.reason), std::string::npos) << c.what << ": " << got;
        // The others draw on.
        ASSERT_TRUE(good.Paint(++number, 20, ++column, 'g')) << "after " << c.what << ": " << good.reason();
    }
    ASSERT_TRUE(good.Sync());
    EXPECT_EQ(good.Char(2, 2), ' ') << "the flood's and the watcher's changes: none but what the host took";
    EXPECT_EQ(host.Stop(), 0);
}

}  // namespace
}  // namespace drawing_tests

namespace drawing_tests {
namespace {

std::string Row(int row) { return platform::ScreenRowText(support::Hardware(), row); }
std::string ScreenText() { return platform::ScreenText(support::Hardware()); }

// The Share menu: Join Drawing... with an address and a name, the others'
// pointers marked on the frame, someone coming told on the bar, Who Is
// Drawing..., and Leave Drawing keeping the design as a copy.
TEST(DrawingTogether, TheShareMenuJoinsShowsWhoIsThereAndLeaves) {
    TempDirectory dir;
    HostProcess host(dir.str(), "MENU.VTD");
    ASSERT_TRUE(host.Start());
    Bot bo;
    ASSERT_TRUE(bo.Join(host.address, "Bo", 2));
    ASSERT_TRUE(bo.Paint(1, 6, 6, 'B'));
    Bot cy;
    Designer me;
    me.script().Alt('S').Type("J").Type(host.address).Press(Key::kTab).Type("Ann").Press(Key::kEnter);
    me.Sync().Then([&] {
        ASSERT_TRUE(designer::DrawingShared());
        EXPECT_EQ(Designer::Char(6, 6), 'B') << "the host's design replaced the one on screen";
        EXPECT_NE(Row(1).find("(\u2248MENU.VTD)"), std::string::npos) << Row(1);
        bo.Send(formats::Pointer{10, 20});
        ASSERT_TRUE(cy.Join(host.address, "Cy", 3));
        ASSERT_TRUE(bo.Sync());
    });
    me.Sync().Then([] {});  // a pass of the main loop shows what came
    me.script().Then([&] {
        const auto& marks = support::Hardware().pointerMarks;
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0].row, 10);
        EXPECT_EQ(marks[0].column, 20);
        EXPECT_EQ(platform::CellAttr(support::Hardware(), 10, 20), 0x07) << "the mark is no part of the design";
        EXPECT_NE(Row(1).find("(+CY)"), std::string::npos) << Row(1);
    });
    me.script().Alt('S').Type("W").Then([&] {
        const std::string screen = ScreenText();
        for (const char* name : {"You", "Bo", "Cy", "drawing together at"})
            EXPECT_NE(screen.find(name), std::string::npos) << name << "\n" << screen;
    });
    me.script().Press(Key::kEnter).Alt('S').Type("L").Then([&] {
        EXPECT_FALSE(designer::DrawingShared());
        EXPECT_NE(ScreenText().find("You left the drawing"), std::string::npos);
        ASSERT_TRUE(bo.WaitFor([&] { return bo.people.size() == 1; })) << "Bo heard that Ann left";
    });
    me.script().Press(Key::kEnter).Then([&] {
        EXPECT_EQ(Designer::Char(6, 6), 'B') << "the design stays as a copy";
        EXPECT_NE(Row(1).find("(MENU.VTD)"), std::string::npos) << Row(1);
        EXPECT_TRUE(support::Hardware().pointerMarks.empty());
    });
    me.Run();
}

// `vitrano --join ADDRESS`: shared from the start, or a note saying why not.
TEST(DrawingTogether, JoiningAtStartSharesTheDesignOrSaysWhyNot) {
    TempDirectory dir;
    HostProcess host(dir.str(), "START.VTD");
    ASSERT_TRUE(host.Start());
    const struct {
        std::string address;
        bool shared;
        const char* note;
    } cases[] = {
        {host.address, true, ""},
        {host.address + "x", false, "token is wrong"},
        {"http://nowhere", false, "not an address of the form ws://HOST:PORT/TOKEN"},
        // An IPv6 host is named without its brackets and shown with them
        // before a port, as an address writes it.
        {"ws://[::1]:1/T", false, "cannot connect to [::1]:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        designer::JoinDrawingAtStart(c.address, "Ann");
        Designer me;
        me.script().Then([&] {
            EXPECT_EQ(designer::DrawingShared(), c.shared);
            const std::string screen = ScreenText();
            if (*c.note) {
                EXPECT_NE(screen.find("Could not join the drawing"), std::string::npos) << screen;
                EXPECT_NE(screen.find(c.note), std::string::npos) << screen;
            }
        });
        me.Run();
    }
    designer::JoinDrawingAtStart("", "");
}

}  // namespace
}  // namespace drawing_tests

namespace drawing_tests {
namespace {

// A command that changes the whole design acts on the shared one, and is
// one step of the user's own to undo: File, New after a stroke, then Ctrl-Z.
TEST(DrawingTogether, NewActsOnTheSharedDesignAndUndoesAsOneStep) {
    TempDirectory dir;
    HostProcess host(dir.str(), "NEW.VTD");
    ASSERT_TRUE(host.Start());
    Bot you;
    ASSERT_TRUE(you.Join(host.address, "You", 2));
    ASSERT_TRUE(you.Paint(1, 9, 9, 'Y'));
    Designer me;
    me.Join(host.address);
    me.script().Drag(5, 5, {{5, 6}, {5, 7}});
    me.Sync().Then([&] {
        ASSERT_TRUE(you.Sync());
        EXPECT_EQ(you.Char(5, 6), kBlock);
    });
    // Save changes first? No.
    me.script().Alt('F').Type("N").Press(Key::kTab).Press(Key::kEnter);
    me.Sync().Then([&] {
        ASSERT_TRUE(you.Sync());
        EXPECT_EQ(you.Char(5, 6), ' ');
        EXPECT_EQ(you.Char(9, 9), ' ') << "New cleared the whole shared design";
        EXPECT_EQ(you.screen, designer::DesignCells());
    });
    me.script().Ctrl('z');
    me.Sync().Then([&] {
        ASSERT_TRUE(you.Sync());
        EXPECT_EQ(you.Char(5, 6), kBlock);
        EXPECT_EQ(you.Char(9, 9), 'Y') << "undoing New brings back what it cleared";
        EXPECT_EQ(you.screen, designer::DesignCells());
    });
    me.Run();
}

// A designer joined with the watching address sees the drawing and cannot
// change it: what it draws goes back, and the host never hears of it.
TEST(DrawingTogether, AWatcherSeesTheDrawingAndCannotChangeIt) {
    TempDirectory dir;
    HostProcess host(dir.str(), "WATCH.VTD", {"--view-token"});
    ASSERT_TRUE(host.Start());
    Bot you;
    ASSERT_TRUE(you.Join(host.address, "You", 2));
    ASSERT_TRUE(you.Paint(1, 9, 9, 'Y'));
    Designer me;
    me.Join(host.watchAddress);
    me.script().Drag(5, 5, {{5, 6}});
    me.Sync().Then([&] {
        EXPECT_TRUE(designer::WatchingDrawing());
        EXPECT_EQ(Designer::Char(9, 9), 'Y');
        EXPECT_EQ(Designer::Char(5, 5), ' ') << "the stroke went back";
        ASSERT_TRUE(you.Sync());
        EXPECT_EQ(you.Char(5, 5), ' ');
        EXPECT_EQ(you.people.size(), 1u) << "the watcher stays joined";
    });
    me.script().Alt('S').Type("W").Then([&] {
        EXPECT_NE(ScreenText().find("You (watching)"), std::string::npos) << ScreenText();
    });
    me.script().Press(Key::kEnter);
    me.Run();
}

// At most 32 people draw at once: one more is refused, saying why, and
// joins once someone has left.
TEST(DrawingTogether, TheThirtyThirdIsRefusedUntilSomeoneLeaves) {
    TempDirectory dir;
    HostProcess host(dir.str(), "FULL.VTD");
    ASSERT_TRUE(host.Start());
    std::vector<std::unique_ptr<Bot>> bots;
    for (uint64_t i = 1; i <= 32; ++i) {
        bots.push_back(std::make_unique<Bot>());
        ASSERT_TRUE(bots.back()->Join(host.address, "B" + std::to_string(i), i)) << i << ": " << bots.back()->reason();
    }
    Bot late;
    EXPECT_FALSE(late.Join(host.address, "Late", 99));
    EXPECT_NE(late.reason().find("the drawing is full"), std::string::npos) << late.reason();
    bots.front()->channel.Close();
    ASSERT_TRUE(bots.back()->WaitFor([&] { return !bots.back()->left.empty(); }));
    Bot again;
    EXPECT_TRUE(again.Join(host.address, "Late", 99)) << again.reason();
}

}  // namespace
}  // namespace drawing_tests
