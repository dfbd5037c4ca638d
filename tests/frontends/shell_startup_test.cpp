// The start-up text a shell of the sh family is given: the user's ENV comes
// back as it was, whatever its name holds, and their start-up file is read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontends/shell_startup.h"

namespace {

// What /bin/sh prints after reading the start-up text as its ENV file.
std::string RunStartup(const std::filesystem::path& folder, const std::string& text) {
    const std::filesystem::path file = folder / "startup.sh";
    std::ofstream(file) << text;
    const std::string command =
        "/bin/sh -c '. \"" + file.string() + "\"; printf \"%s\\n\" \"$ENV\"' 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

TEST(ShellStartup, TheUsersEnvFileIsReadAndItsNameComesBackAsItWas) {
    char pattern[] = "/tmp/vitrano-shell-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    for (const char* name :
         {"plain.sh", "it's.sh", "two words.sh", "back\\slash.sh", "quo\"te.sh", "tick`.sh"}) {
        SCOPED_TRACE(name);
        const std::string path = (folder / name).string();
        std::ofstream(path) << "echo read\n";
        const platform::ShellCommand plan =
            platform::PlanShellStart("/bin/sh", {"HOME=/nowhere", "ENV=" + path}, true);
        int envs = 0;
        for (const std::string& entry : plan.environment) envs += entry.starts_with("ENV=");
        EXPECT_EQ(envs, 1) << "one ENV, the start-up file's";
        EXPECT_EQ(RunStartup(folder, plan.startupText), "read\n" + path + "\n");
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
