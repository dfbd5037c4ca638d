// The message channel's transport in the terminal and the window (and in
// the tests' headless designers): a WebSocket client of the host system,
// running on a thread of its own so the machine's poll never waits on it.
#pragma once

#include <memory>

#include "machine/message_channel.h"

namespace platform {

std::unique_ptr<ChannelTransport> MakeNativeChannelTransport();

}  // namespace platform
