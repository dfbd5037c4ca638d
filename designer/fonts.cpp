// Loading a screen font from the font file through the video BIOS.
#include "designer/fonts.h"

#include <string>

#include "designer/error_recovery.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

constexpr std::string_view kFontNames[] = {
    "Computer Font", "Courior Font",     "Helvetica Font", "Letter Font",       "Old English Font",
    "OutLine Font",  "Times Roman Font", "Script Font",    "Super Script Font", "Standerd Font",
};

constexpr int kGlyphStride = 16;  // bytes per glyph in the file
constexpr int kGlyphLines = 14;   // of which the adapter takes the first 14

// Tests that the font file exists, first in the current directory and then in
// the data directories that ship with the program; returns its name. A
// directory without the file, or one that is not there, is passed over.
std::string FindFontFile(platform::Dos& dos) {
    try {
        dos.OpenInput(kFontFileName);
        dos.Close();
        return std::string(kFontFileName);
    } catch (const platform::DosError& notHere) {
        if (notHere.number != platform::kFileNotFound) throw;
        for (const std::string& dir : dos.dataDirectories) {
            const std::string name = dir + "/" + std::string(kFontFileName);
            try {
                dos.OpenInput(name);
                dos.Close();
                return name;
            } catch (const platform::DosError& e) {
                if (e.number != platform::kFileNotFound && e.number != platform::kPathNotFound)
                    throw;
            }
        }
        throw;
    }
}

// The glyph table the BIOS takes: 14 scan lines of each of the 256 glyphs.
std::string GlyphTable(const std::string& font) {
    std::string table;
    table.reserve(256 * kGlyphLines);
    for (int offset = 0; offset < kFontBytes; offset += kGlyphStride)
        table.append(font, static_cast<size_t>(offset), kGlyphLines);
    return table;
}

}  // namespace

std::string GlyphsInForce() {
    std::string glyphs;
    for (const platform::Glyph& glyph : support::Hardware().glyphs)
        glyphs.append(glyph.begin(), glyph.end());
    return glyphs;
}

void LoadCharacterSet(const std::string& glyphs, int16_t first) {
    const support::FarAddress table = support::LendBuffer(glyphs);
    support::RegisterRecordX in;
    in.ax = 0x1100;
    in.bx = 14 << 8;
    in.cx = static_cast<int16_t>(glyphs.size() / kGlyphLines);
    in.dx = first;
    in.es = static_cast<int16_t>(table.segment);
    in.bp = static_cast<int16_t>(table.offset);
    support::RegisterRecordX out;
    int16_t number = 0x10;
    support::CallInterruptWithSegments(number, in, out);
}

std::string_view FontName(int16_t font) {
    return font >= 1 && font <= 10 ? kFontNames[font - 1] : std::string_view{};
}

void SelectFont(int16_t font, bool confirm) {
    if (font < 1 || font > 10) return;
    support::HideMouse();
    platform::Dos& dos = support::Hardware().dos;
    std::string buffer(kFontBytes, '0');
    FontErrorTrap trap;
    std::string fileName;
    // The existence test creates nothing, and the binary open follows it only
    // when the file is there: no empty font file is ever made.
    trap.Guard([&] { fileName = FindFontFile(dos); });
    if (!trap.failed) trap.Guard([&] { dos.OpenBinary(fileName); });
    if (!trap.failed) trap.Guard([&] { dos.ReadBytes((font - 1) * kFontBytes + 1, buffer); });
    dos.Close();
    if (trap.failed) {
        ShowMessage(trap.message);  // the trap has shown the pointer again
        return;
    }
    LoadCharacterSet(GlyphTable(buffer));
    support::ShowMouse();
    if (confirm) { window::ShowNote("You've Selected the " + std::string(FontName(font))); }
}

}  // namespace designer
