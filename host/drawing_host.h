// The drawing host: the program's mode without a screen that holds one
// design for the designers joined to it over WebSocket. It orders their
// changes, applies them to its copy, writes them to its journal, then sends
// them to everyone; it folds the journal into the design file when changes
// pause and at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

struct HostOptions {
    std::string file;                  // the design, made when missing
    std::string listen = "127.0.0.1";  // loopback unless told otherwise
    uint16_t port = 8025;              // 0: any free port
    std::string tokenFile;             // the secret to use; empty: a random one
    bool viewToken = false;            // also an address that may only watch
};

// What the host allows each connection.
struct HostLimits {
    size_t designers = 32;
    double changesPerSecond = 200;
    double otherMessagesPerSecond = 400;  // pointer moves, syncs
    double slowedSecondsBeforeClose = 2;  // over the rate this long: closed
    // A reader is dropped when this much waits for it and none of it has
    // gone for a while, or when more than the most waits at all.
    size_t stalledBytes = 256 * 1024;
    double stalledSeconds = 1;
    size_t mostQueuedBytes = 8 * 1024 * 1024;
    int foldPauseMs = 2000;               // changes pausing this long are saved
    // Groups go to disk (and then to everyone) at most this often, so each
    // reader gets several changes in one write and the disk one flush for
    // them: on loopback the host's time is nearly all in the writes.
    int groupIntervalMs = 8;
};

// Runs the host until SIGINT or SIGTERM; the exit status. Its first line
// of standard output is the address to join (with --view-token, the second
// is the address to watch).
int RunHost(const HostOptions& options, const HostLimits& limits = {});

// `vitrano --serve FILE [--port N] [--listen ADDR] [--token-file F]
// [--view-token]`: argv holds what follows --serve.
int ServeMain(int argc, char** argv);

// Whether two secrets are equal, in time that depends on their lengths
// only, so a guesser learns nothing from how fast a wrong one is refused.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace host
