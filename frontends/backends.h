// The real backends, for main.cpp to choose from.
#pragma once

#include <memory>
#include <string>

#include "machine/backend.h"
#include "machine/message_channel.h"

namespace platform {

// Whether a desktop display is there for a window.
bool DisplayAvailable();

// Each returns nullptr and says why in `error` when it cannot start.
std::unique_ptr<Backend> MakeTerminalBackend(std::string& error);
std::unique_ptr<Backend> MakeWindowBackend(std::string& error);
// The browser page's, in the page's build (platform/web).
std::unique_ptr<Backend> MakeWebBackend(std::string& error);
// The page's message channel: the browser's WebSocket.
std::unique_ptr<ChannelTransport> MakeWebChannelTransport();

}  // namespace platform
