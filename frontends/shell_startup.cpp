#include "frontends/shell_startup.h"

#include <algorithm>
#include <cstdlib>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// The path the shell opens to read its start-up file: the descriptor itself.
constexpr std::string_view kStartupPath = "/dev/fd/3";
static_assert(kShellStartupFd == 3);

// The shells that read ENV when they run interactively.
constexpr std::string_view kEnvShells[] = {"sh", "dash", "ash", "ksh", "ksh93", "mksh", "posh"};

// What every start-up text begins with: the descriptor it came through is
// not left to the shell's commands, and the two spellings of the way back.
constexpr std::string_view kWayBack = R"(exec 3<&-
Exit() { exit "$@"; }
EXIT() { exit "$@"; }
)";

// A value as one word of shell text, in single quotes.
std::string Quoted(std::string_view value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// A value as one word of shell text in double quotes, as a shell expands
// ENV: its parameters expanded, every other character as it stands (a quote,
// a backslash or a backquote in a file's name among them).
std::string Expanded(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\' || c == '`') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string_view NameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

std::string UserShell() {
    const char* shell = std::getenv("SHELL");
    return shell && *shell ? shell : "/bin/sh";
}

std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> entries;
    for (char** e = environ; e && *e; ++e) entries.emplace_back(*e);
    return entries;
}

ShellCommand PlanShellStart(std::string_view path, std::vector<std::string> environment,
                            bool withStartupFile) {
    ShellCommand command;
    command.path = std::string(path);
    const std::string_view name = NameOf(path);
    command.arguments = {std::string(name)};
    const bool envShell =
        std::find(std::begin(kEnvShells), std::end(kEnvShells), name) != std::end(kEnvShells);
    if (withStartupFile && name == "bash") {
        // Instead of ~/.bashrc, which the file then reads; the system's
        // bashrc still comes first, as bash reads it whatever the file.
        command.arguments.insert(command.arguments.end(), {"--rcfile", std::string(kStartupPath)});
        command.startupText = std::string(kWayBack) + "if [ -f ~/.bashrc ]; then . ~/.bashrc; fi\n";
    } else if (withStartupFile && envShell) {
        // ENV is put back as it was (its children see the user's own), and
        // the file it named is read as the shell reads it: the name after
        // parameter expansion, when that file exists.
        const auto userEnv =
            std::find_if(environment.begin(), environment.end(),
                         [](const std::string& e) { return e.starts_with("ENV="); });
        std::string text(kWayBack);
        if (userEnv == environment.end() || userEnv->size() == 4) {
            text += "unset ENV\n";
        } else {
            const std::string_view value = std::string_view(*userEnv).substr(4);
            text += "ENV=" + Quoted(value) + "; export ENV\n";
            const std::string expanded = Expanded(value);
            text += "vitrano_env=" + expanded + "\n";
            text += "if [ -r \"$vitrano_env\" ]; then unset vitrano_env; . " + expanded + "\n";
            text += "else unset vitrano_env; fi\n";
        }
        if (userEnv != environment.end()) environment.erase(userEnv);
        environment.push_back("ENV=" + std::string(kStartupPath));
        command.startupText = std::move(text);
    }
    command.environment = std::move(environment);
    return command;
}

int OpenShellStartupFile(const std::string& text) {
    if (text.empty()) return -1;
    const int fd = ::memfd_create("shell-startup", MFD_CLOEXEC);
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return fd;
}

void HandOverShellStartupFile(int fd) {
    if (fd < 0) return;
    if (fd == kShellStartupFd)
        ::fcntl(fd, F_SETFD, 0);
    else
        ::dup2(fd, kShellStartupFd);  // the copy is open across the exec
}

ExecVectors ExecVectorsOf(ShellCommand& command) {
    ExecVectors v;
    for (auto& a : command.arguments) v.arguments.push_back(a.data());
    v.arguments.push_back(nullptr);
    for (auto& e : command.environment) v.environment.push_back(e.data());
    v.environment.push_back(nullptr);
    return v;
}

}  // namespace platform
