// The font builder: makes the machine's power-on code page 437 font from the
// system's console fonts.
//
//   fontbuild [--reject FILE=HEX[,HEX...]]... OUTPUT.cpp FONT.psf[.gz]...
//
// The first font gives the look; each further one only fills characters the
// fonts before it lack. --reject names code points (hex) not to take from
// the font whose file name is FILE. A character that no font has fails the
// build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fontbuild/cp437_mapping.h"
#include "tools/fontbuild/psf_file.h"
#include "tools/fontbuild/source_writer.h"

namespace {

// FILE=HEX,HEX... -> rejected code points per font file name.
using Rejections = std::map<std::string, std::set<char32_t>>;

void ParseRejection(const std::string& rejection, Rejections& rejections) {
    const auto equals = rejection.find('=');
    if (equals == std::string::npos || equals == 0)
        throw fontbuild::FontError("--reject wants FILE=HEX[,HEX...], not " + rejection);
    auto& codes = rejections[rejection.substr(0, equals)];
    std::istringstream list(rejection.substr(equals + 1));
    for (std::string hex; std::getline(list, hex, ',');) {
        size_t used = 0;
        unsigned long cp = 0;
        try {
            cp = std::stoul(hex, &used, 16);
        } catch (const std::exception&) { used = 0; }
        if (used == 0 || used != hex.size() || cp > 0x10FFFF)
            throw fontbuild::FontError("--reject: bad code point " + hex);
        codes.insert(static_cast<char32_t>(cp));
    }
}

int Build(const std::string& output, const std::vector<std::string>& fontPaths,
          const Rejections& rejections) {
    std::vector<fontbuild::PsfFont> fonts;
    std::vector<std::set<char32_t>> rejected;
    for (const auto& path : fontPaths) {
        fonts.push_back(fontbuild::ReadPsfFile(path));
        const auto it = rejections.find(std::filesystem::path(path).filename().string());
        rejected.push_back(it == rejections.end() ? std::set<char32_t>{} : it->second);
    }
    const auto mapped = fontbuild::MapToCp437(fonts, rejected);
    if (!mapped.missing.empty()) {
        std::string codes;
        for (int code : mapped.missing) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, " %02X", code);
            codes += buffer;
        }
        std::fprintf(stderr,
                     "fontbuild: no font has a glyph for the code page 437 codes (hex):%s\n",
                     codes.c_str());
        return 1;
    }
    // Written aside and renamed, so a failed run never leaves a half file
    // that the build would take for up to date.
    const std::string partial = output + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        fontbuild::WritePowerOnSource(out, mapped.glyphs);
        out.close();
        if (!out) {
            std::fprintf(stderr, "fontbuild: cannot write %s\n", partial.c_str());
            std::filesystem::remove(partial);
            return 1;
        }
    }
    std::filesystem::rename(partial, output);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        Rejections rejections;
        while (args.size() >= 2 && args[0] == "--reject") {
            ParseRejection(args[1], rejections);
            args.erase(args.begin(), args.begin() + 2);
        }
        if (args.size() < 2) {
            std::fprintf(
                stderr,
                "usage: fontbuild [--reject FILE=HEX[,HEX...]]... OUTPUT.cpp FONT.psf[.gz]...\n");
            return 2;
        }
        return Build(args[0], std::vector<std::string>(args.begin() + 1, args.end()), rejections);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontbuild: %s\n", e.what());
        return 1;
    }
}
