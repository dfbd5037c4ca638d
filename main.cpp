// Vitrano: picks a backend, builds the machine and starts the designer.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "designer/designer.h"
#include "designer/sharing.h"
#include "base/codepage437.h"
#include "base/shown_names.h"
#include "frontends/backends.h"
#include "machine/crash_rescue.h"
#include "machine/machine.h"
#include "support/hardware.h"
#ifndef __EMSCRIPTEN__
#include "frontends/network/native_channel.h"
#include "host/drawing_host.h"
#endif

namespace {

void PrintUsage() {
    std::printf(
        "Usage: vitrano [--window | --terminal] [--join ws://HOST:PORT/TOKEN [--name NAME]]\n"
        "       vitrano --serve FILE.VTD [--port N] [--listen ADDR] [--token-file F] [--view-token]\n"
        "An interactive designer for whole text-mode screens.\n\n"
        "  --window     show the designer in its own window\n"
        "  --terminal   run the designer in this terminal\n"
        "  --help       show this help and exit\n"
        "  --version    show the version and exit\n"
        "  --join       draw together on the design a host holds (its address)\n"
        "  --name       the name the others see (default: your user name)\n"
        "  --serve      hold FILE.VTD for drawing together; prints the address to join\n\n"
        "Without --window or --terminal the window is used when a display is there.\n");
}

// Says what is wrong with the command line, naming the option as given;
// returns the status for it.
int RefuseOption(const char* what, const char* option) {
    std::fprintf(stderr, "vitrano: %s '%s'\nTry 'vitrano --help'.\n", what,
                 platform::ShownName(option, platform::ShownOn::kTerminal).c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    enum class Choice { kAuto, kWindow, kTerminal } choice = Choice::kAuto;
    std::string joinAddress, joinName;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            PrintUsage();
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("vitrano %s\n", VITRANO_VERSION);
            return 0;
        }
#ifndef __EMSCRIPTEN__
        // The host has no screen: the rest of the line is its own.
        if (!std::strcmp(argv[i], "--serve")) return host::ServeMain(argc - i - 1, argv + i + 1);
#endif
        const bool join = !std::strcmp(argv[i], "--join"), name = !std::strcmp(argv[i], "--name");
        if (join || name) {
            // Its value follows it: given last, it has none.
            if (i + 1 == argc)
                return RefuseOption(join ? "an address is needed after" : "a name is needed after", argv[i]);
            (join ? joinAddress : joinName) = argv[++i];
            continue;
        }
        if (!std::strcmp(argv[i], "--window")) {
            choice = Choice::kWindow;
            continue;
        }
        if (!std::strcmp(argv[i], "--terminal")) {
            choice = Choice::kTerminal;
            continue;
        }
        return RefuseOption("unknown option", argv[i]);
    }

    std::string error;
    std::unique_ptr<platform::Backend> backend;
#ifndef __EMSCRIPTEN__
    // First, so that a front end's own handlers (the terminal given back)
    // run before the rescue's.
    platform::InstallCrashRescue();
#endif
#ifdef __EMSCRIPTEN__
    // A page has one display: its own.
    backend = platform::MakeWebBackend(error);
    (void)choice;
#else
    if (choice == Choice::kWindow || (choice == Choice::kAuto && platform::DisplayAvailable())) {
        backend = platform::MakeWindowBackend(error);
        if (!backend && choice == Choice::kAuto) {
            std::string why = error;
            backend = platform::MakeTerminalBackend(error);
            if (!backend) error = why + "; " + error;
        }
    } else {
        backend = platform::MakeTerminalBackend(error);
    }
#endif
    if (!backend) {
        std::fprintf(stderr, "vitrano: %s\n", error.c_str());
        return 1;
    }

    int status = 0;
    std::string reason, note;
    {
        platform::Machine machine(*backend);
#ifdef __EMSCRIPTEN__
        machine.channel.SetTransport(platform::MakeWebChannelTransport());
#else
        machine.channel.SetTransport(platform::MakeNativeChannelTransport());
#endif
        support::AttachMachine(machine);
        if (!joinAddress.empty())
            designer::JoinDrawingAtStart(joinAddress, joinName.empty() ? designer::DefaultDrawingName() : joinName);
        try {
            designer::StartDesigner();
        } catch (const platform::ProgramEnd& end) {
            status = end.status;
            reason = end.reason;
        }
        machine.PresentNow();
        note = machine.endNote;
    }
    backend.reset();  // gives the terminal back or closes the window
    // A screen that ended the program may be gone with the window or the
    // terminal's alternate screen: say it once more where it stays.
    if (status != 0 && !reason.empty())
        std::fprintf(stderr, "vitrano: %s\n", cp437::ToUtf8(reason).c_str());
    if (!note.empty())  // it names files, whose names may hold any byte
        std::fprintf(stderr, "vitrano: %s\n",
                     platform::ShownName(note, platform::ShownOn::kTerminal).c_str());
    return status;
}
