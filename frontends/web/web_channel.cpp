// The message channel's transport in the page: the browser's own
// WebSocket. Its events wait in a queue of the page's script until the
// machine's poll takes them, and each wakes the program from its idle wait.
#include <emscripten.h>

#include <memory>
#include <string>

#include "frontends/backends.h"
#include "machine/message_channel.h"

namespace platform {
namespace {

EM_JS(void, PageChannelOpen, (const char* address), {
    const channel = Module.vitranoChannel || (Module.vitranoChannel = { events: [], socket: null });
    const wake = () => { const w = Module.vitranoWake; Module.vitranoWake = null; if (w) w(); };
    if (channel.socket) {
        const old = channel.socket;
        old.onopen = old.onmessage = old.onclose = old.onerror = null;
        try { old.close(); } catch (e) {}
    }
    channel.events = [];
    channel.socket = null;
    let socket;
    try {
        socket = new WebSocket(UTF8ToString(address));
    } catch (e) {
        channel.events.push({ kind: 3, bytes: new TextEncoder().encode('not an address of the form ws://HOST:PORT/TOKEN') });
        wake();
        return;
    }
    socket.binaryType = 'arraybuffer';
    channel.socket = socket;
    socket.onopen = () => { channel.events.push({ kind: 1, bytes: new Uint8Array(0) }); wake(); };
    socket.onmessage = (e) => {
        if (e.data instanceof ArrayBuffer) channel.events.push({ kind: 2, bytes: new Uint8Array(e.data) });
        wake();
    };
    socket.onclose = (e) => {
        const reason = e.reason || (e.code === 1009 ? 'the host closed the connection: message too large'
                                                    : 'the connection failed or the host refused it');
        channel.events.push({ kind: 3, bytes: new TextEncoder().encode(reason) });
        channel.socket = null;
        wake();
    };
});

EM_JS(void, PageChannelSend, (const char* bytes, int size), {
    const channel = Module.vitranoChannel;
    if (channel && channel.socket && channel.socket.readyState === 1)
        channel.socket.send(HEAPU8.slice(bytes, bytes + size));
});

EM_JS(void, PageChannelClose, (), {
    const channel = Module.vitranoChannel;
    if (!channel) return;
    if (channel.socket) {
        const old = channel.socket;
        old.onopen = old.onmessage = old.onclose = old.onerror = null;
        try { old.close(); } catch (e) {}
    }
    channel.socket = null;
    channel.events = [];
});

// The next event's kind (0: none; 1 open, 2 a message, 3 lost) and the
// size of its bytes; PageChannelTake copies them and drops the event.
EM_JS(int, PageChannelPeek, (int* size), {
    const channel = Module.vitranoChannel;
    if (!channel || channel.events.length === 0) return 0;
    HEAP32[size >> 2] = channel.events[0].bytes.length;
    return channel.events[0].kind;
});

EM_JS(void, PageChannelTake, (char* out), {
    const event = Module.vitranoChannel.events.shift();
    HEAPU8.set(event.bytes, out);
});

EM_ASYNC_JS(void, PageChannelWait, (double ms), {
    const channel = Module.vitranoChannel;
    if (channel && channel.events.length) return;
    await new Promise((resolve) => {
        const timer = setTimeout(() => { Module.vitranoWake = null; resolve(); }, ms);
        Module.vitranoWake = () => { clearTimeout(timer); resolve(); };
    });
});

class WebChannelTransport : public ChannelTransport {
public:
    ~WebChannelTransport() override { PageChannelClose(); }
    void Open(const std::string& address) override { PageChannelOpen(address.c_str()); }
    void Send(std::string message) override { PageChannelSend(message.data(), static_cast<int>(message.size())); }
    void Close() override { PageChannelClose(); }
    void Pump(MessageChannel& channel) override {
        for (;;) {
            int size = 0;
            const int kind = PageChannelPeek(&size);
            if (kind == 0) return;
            std::string bytes(static_cast<size_t>(size), '\0');
            PageChannelTake(bytes.data());
            if (kind == 1) channel.SetState(ChannelState::kOpen);
            if (kind == 2) channel.Deliver(std::move(bytes));
            if (kind == 3) channel.SetState(ChannelState::kLost, std::move(bytes));
        }
    }
    void Wait(int ms) override { PageChannelWait(ms); }
};

}  // namespace

std::unique_ptr<ChannelTransport> MakeWebChannelTransport() { return std::make_unique<WebChannelTransport>(); }

}  // namespace platform
