// The font builder: makes the machine's power-on code page 437 font, the
// standard face, from the system's console fonts, and the font file of ten
// screen fonts from those and other free fonts.
//
//   fontbuild [--reject FILE=HEX[,HEX...]]... OUTPUT.cpp FONT.psf[.gz]...
//   fontbuild --font-file OUTPUT.FNT [--reject ...]... [--source NAME=PATH]...
//             FONT.psf[.gz]...
//
// The console fonts named last make the standard face: the first gives the
// look; each further one only fills characters the fonts before it lack.
// --reject names code points (hex) not to take from the font whose file name
// is FILE. A character that no font has fails the build. --source gives the
// file of each source font the ten fonts' recipes name.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formats/font_files.h"
#include "tools/fontbuild/cp437_mapping.h"
#include "tools/fontbuild/font_set.h"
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

// The standard face from the console fonts; nullopt (the user told) when a
// character is in none of them.
std::optional<fontbuild::Cp437Glyphs> StandardFace(const std::vector<std::string>& fontPaths,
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
        return std::nullopt;
    }
    return mapped.glyphs;
}

// Writes the output aside and renames it, so a failed run never leaves a
// half file that the build would take for up to date.
int WriteOutput(const std::string& output, const std::function<void(std::ostream&)>& write) {
    const std::string partial = output + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        write(out);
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

int BuildPowerOnSource(const std::string& output, const std::vector<std::string>& fontPaths,
                       const Rejections& rejections) {
    const auto standard = StandardFace(fontPaths, rejections);
    if (!standard) return 1;
    return WriteOutput(output,
                       [&](std::ostream& out) { fontbuild::WritePowerOnSource(out, *standard); });
}

int BuildFontFile(const std::string& output, const std::vector<std::string>& fontPaths,
                  const Rejections& rejections, const fontbuild::FontSources& sources) {
    const auto standard = StandardFace(fontPaths, rejections);
    if (!standard) return 1;
    const auto fonts = fontbuild::BuildFontSet(sources, *standard);
    return WriteOutput(output, [&](std::ostream& out) {
        for (const auto& font : fonts) out << formats::FontRecord(font);
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        std::string fontFile;
        Rejections rejections;
        fontbuild::FontSources sources;
        while (args.size() >= 2 && args[0].starts_with("--")) {
            if (args[0] == "--font-file") {
                fontFile = args[1];
            } else if (args[0] == "--reject") {
                ParseRejection(args[1], rejections);
            } else if (args[0] == "--source" && args[1].find('=') != std::string::npos) {
                const auto equals = args[1].find('=');
                sources[args[1].substr(0, equals)] = args[1].substr(equals + 1);
            } else {
                break;
            }
            args.erase(args.begin(), args.begin() + 2);
        }
        if (fontFile.empty() ? args.size() < 2 : args.empty()) {
            std::fprintf(stderr,
                         "usage: fontbuild [--reject FILE=HEX[,HEX...]]... OUTPUT.cpp "
                         "FONT.psf[.gz]...\n"
                         "       fontbuild --font-file OUTPUT.FNT [--reject ...]... "
                         "[--source NAME=PATH]... FONT.psf[.gz]...\n");
            return 2;
        }
        if (!fontFile.empty()) return BuildFontFile(fontFile, args, rejections, sources);
        return BuildPowerOnSource(args[0], std::vector<std::string>(args.begin() + 1, args.end()),
                                  rejections);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontbuild: %s\n", e.what());
        return 1;
    }
}
