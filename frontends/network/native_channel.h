// The message channel's transport in the terminal and the window (and in
// the tests' headless designers): a WebSocket client of the host system,
// running on a thread of its own so the machine's poll never waits on it.
#pragma once

#include <memory>
#include <string>

#include "machine/message_channel.h"

namespace platform {

std::unique_ptr<ChannelTransport> MakeNativeChannelTransport();

// A host's address taken apart: ws://HOST[:PORT][/PATH], the port 80 when
// none is given, the path "/" when none is; an IPv6 host stands in brackets
// in the address and without them here.
struct ChannelAddress {
    std::string host, port, path;
};
// False for anything that is not such an address.
bool ParseChannelAddress(const std::string& text, ChannelAddress& out);
// HOST:PORT as a request's Host field and a message give it: an IPv6 host
// in brackets again.
std::string ChannelAuthority(const ChannelAddress& address);

}  // namespace platform
