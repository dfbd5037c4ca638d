// The settings that last from one run to the next: the favourites, the
// function keys' character sets and the tools' options (mirror drawing,
// Fill Ignores Colours, the half Half-Block Mode draws in, Space Types A
// Blank), kept in a text file in the user's configuration directory (in a
// page, in the browser's storage with its files). The file's text is a pure
// part beneath: lines of "name = value".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "designer/char_sets.h"
#include "designer/fill.h"
#include "designer/half_blocks.h"

namespace designer {

struct Settings {
    std::array<uint8_t, 6> favorites{};
    CharSets charSets;
    bool mirrorLeftRight = false, mirrorTopBottom = false;
    FillMatch fillMatch = FillMatch::kCharacterAndColors;
    Half half = Half::kUpper;
    bool spaceTypesBlank = false;
    bool operator==(const Settings&) const = default;
};

// The file's text for the settings.
std::string EncodeSettings(const Settings& settings);
// The settings a file's text holds, each one it leaves out as in `defaults`;
// a name it does not know (a later version's) is passed over. A text that
// cannot be read (a line without "=", a value out of range, too long) gives
// `defaults` and, in `damage`, where and why.
Settings DecodeSettings(std::string_view text, const Settings& defaults, std::string& damage);

// The file's name in the configuration directory.
inline constexpr std::string_view kSettingsFileName = "settings.ini";

// At start, before the menus are built: the settings as the file keeps them
// (none: the defaults). A file that cannot be read is noted for
// ReportSettingsDamage; the start goes on with the defaults.
void LoadSettings();
// After the colour question: the note about a damaged settings file, if any.
void ReportSettingsDamage();
// After a command or a key: writes the settings when they changed, replacing
// the file whole or leaving it as it was. A file that cannot be written is
// said once. Called with the pointer hidden, as commands run.
void KeepSettings();

}  // namespace designer
