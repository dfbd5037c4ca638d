// The settings file: its text, and reading and keeping it.
#include "designer/settings.h"

#include <charconv>
#include <optional>
#include <vector>

#include "designer/designer_state.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

// Turns the user's favourites, character sets and tool options into lines of "name = value" and
// back, and keeps them in a file of the configuration folder. LoadSettings takes what the state
// holds as the defaults, reads the file over them and puts the result into the state whole, or
// leaves the state alone and notes the damage. ReportSettingsDamage shows that note, so it has to
// come after the load. KeepSettings compares the present text with settingsKept, the text last
// loaded or handed on for writing, and writes only when they differ.
constexpr size_t kLargestFile = 64 * 1024;  // far more than any settings file holds

constexpr std::string_view kHeader =
    "# Vitrano's settings, written by Vitrano whenever they change.\n"
    "# Characters are code page 437 numbers 0 to 255.\n";

// Taking off \r as well lets a file with CRLF line ends be read.
std::string_view Trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Only blanks part words. A tab between two numbers stays inside the word, and Number then refuses
// it.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    for (size_t at = 0;;) {
        at = s.find_first_not_of(' ', at);
        if (at == std::string_view::npos) return words;
        const size_t end = s.find(' ', at);
        words.push_back(s.substr(at, end - at));
        if (end == std::string_view::npos) return words;
        at = end;
    }
}

std::optional<int> Number(std::string_view word, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be the number: "12x" stops before its end and is refused, as are 300 for
    // a range of 0 to 255 and a value too large for an int.
    if (error != std::errc{} || end != word.data() + word.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// A row of characters: exactly as many numbers as the row holds.
template <size_t N>
bool ReadCharacters(std::string_view value, std::array<uint8_t, N>& into) {
    const std::vector<std::string_view> words = Words(value);
    if (words.size() != N) return false;
    // Read into a copy first, so that a bad number halfway leaves the caller's row as it was.
    std::array<uint8_t, N> read{};
    for (size_t i = 0; i < N; ++i) {
        const auto c = Number(words[i], 0, 255);
        if (!c) return false;
        read[i] = static_cast<uint8_t>(*c);
    }
    into = read;
    return true;
}

template <size_t N>
std::string CharacterNumbers(const std::array<uint8_t, N>& row) {
    std::string text;
    for (const uint8_t c : row) text += (text.empty() ? "" : " ") + std::to_string(c);
    return text;
}

// The words are matched exactly: "On" or "1" is refused and leaves the switch untouched.
bool ReadSwitch(std::string_view value, bool& into) {
    if (value != "on" && value != "off") return false;
    into = value == "on";
    return true;
}

std::string_view Switch(bool on) { return on ? "on" : "off"; }

// Sets are numbered from 1 in the file and from 0 in the array, so index 0 is "set 1".
std::string SetName(size_t n) { return "set " + std::to_string(n + 1); }

// One "name = value" line taken into the settings; false when the value
// cannot be read. A name not known is passed over.
bool ReadSetting(std::string_view name, std::string_view value, Settings& s) {
    if (name == "favorites") return ReadCharacters(value, s.favorites);
    for (size_t n = 0; n < s.charSets.sets.size(); ++n)
        if (name == SetName(n)) return ReadCharacters(value, s.charSets.sets[n]);
    if (name == "current set") {
        const auto n = Number(value, 1, kCharSetCount);
        // "current set = 3" is held as index 2; EncodeSettings adds the 1 again.
        if (n) s.charSets.current = static_cast<int16_t>(*n - 1);
        return n.has_value();
    }
    if (name == "mirror left-right") return ReadSwitch(value, s.mirrorLeftRight);
    if (name == "mirror top-bottom") return ReadSwitch(value, s.mirrorTopBottom);
    if (name == "space types a blank") return ReadSwitch(value, s.spaceTypesBlank);
    if (name == "fill ignores colours") {
        bool on = false;
        if (!ReadSwitch(value, on)) return false;
        s.fillMatch = on ? FillMatch::kCharacterOnly : FillMatch::kCharacterAndColors;
        return true;
    }
    if (name == "half-block half") {
        if (value != "upper" && value != "lower") return false;
        s.half = value == "upper" ? Half::kUpper : Half::kLower;
        return true;
    }
    // An unknown name is no damage, so one extra line does not cost the user the other settings.
    return true;
}

// A new setting has to be added here, in Hold, in EncodeSettings and in ReadSetting; left out of
// one, it is not kept or not restored.
Settings HeldSettings() {
    const DesignerState& state = State();
    Settings s;
    s.favorites = state.favorites;
    s.charSets = state.charSets;
    s.mirrorLeftRight = state.draw.mirrorLeftRight;
    s.mirrorTopBottom = state.draw.mirrorTopBottom;
    s.fillMatch = state.draw.fillMatch;
    s.half = state.draw.half;
    s.spaceTypesBlank = state.draw.spaceTypesBlank;
    return s;
}

void Hold(const Settings& s) {
    DesignerState& state = State();
    state.favorites = s.favorites;
    state.charSets = s.charSets;
    state.draw.mirrorLeftRight = s.mirrorLeftRight;
    state.draw.mirrorTopBottom = s.mirrorTopBottom;
    state.draw.fillMatch = s.fillMatch;
    state.draw.half = s.half;
    state.draw.spaceTypesBlank = s.spaceTypesBlank;
}

// An empty name means there is no configuration folder; LoadSettings and KeepSettings then leave
// the disk alone.
std::string SettingsFile() {
    const std::string& directory = support::Hardware().dos.configDirectory;
    return directory.empty() ? std::string() : directory + "/" + std::string(kSettingsFileName);
}

}  // namespace

// The names must match those in ReadSetting letter for letter. As that passes over unknown names,
// a mismatch would lose the setting without any message.
std::string EncodeSettings(const Settings& s) {
    std::string text(kHeader);
    const auto line = [&text](std::string_view name, std::string_view value) {
        text += std::string(name) + " = " + std::string(value) + "\n";
    };
    line("favorites", CharacterNumbers(s.favorites));
    for (size_t n = 0; n < s.charSets.sets.size(); ++n)
        line(SetName(n), CharacterNumbers(s.charSets.sets[n]));
    line("current set", std::to_string(s.charSets.current + 1));
    line("mirror left-right", Switch(s.mirrorLeftRight));
    line("mirror top-bottom", Switch(s.mirrorTopBottom));
    line("fill ignores colours", Switch(s.fillMatch == FillMatch::kCharacterOnly));
    line("half-block half", s.half == Half::kUpper ? "upper" : "lower");
    line("space types a blank", Switch(s.spaceTypesBlank));
    return text;
}

Settings DecodeSettings(std::string_view text, const Settings& defaults, std::string& damage) {
    damage.clear();
    if (text.size() > kLargestFile) {
        damage = "it is larger than a settings file can be";
        return defaults;
    }
    // Starts from the defaults, so a setting the file does not mention keeps its default.
    Settings s = defaults;
    int number = 0;
    for (size_t at = 0; at < text.size();) {
        // A last line without a newline ends at the end of the text; the next start then lies past
        // it and ends the loop.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = Trimmed(text.substr(at, end - at));
        at = end + 1;
        // Blank lines and comments count too, so the number in the message is the one an editor
        // shows.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos ||
            !ReadSetting(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), s)) {
            damage = "line " + std::to_string(number) + " cannot be read";
            // One bad line gives up the lines already read as well, so the result is never a
            // mixture of a damaged file and the defaults.
            return defaults;
        }
    }
    return s;
}

void LoadSettings() {
    DesignerState& state = State();
    state.settingsDamage.clear();
    const std::string file = SettingsFile();
    const Settings defaults = HeldSettings();
    // Set before any early return, so a missing or damaged file is not written over until a
    // setting really changes.
    state.settingsKept = EncodeSettings(defaults);
    if (file.empty()) return;
    std::string text;
    try {
        platform::Dos& dos = support::Hardware().dos;
        if (!dos.NameTaken(file)) return;  // a first run: the defaults
        text = dos.ReadFile(file, kLargestFile);
    } catch (const platform::DosError& error) {
        state.settingsDamage = file + "|cannot be read (" + std::string(error.text()) + ")";
        return;
    }
    std::string damage;
    const Settings read = DecodeSettings(text, defaults, damage);
    if (!damage.empty()) {
        state.settingsDamage = file + "|is damaged: " + damage;
        return;
    }
    Hold(read);
    // The settings are encoded afresh instead of keeping the file's text, so other spacing or
    // comments in the file do not count as a change. The next write drops them.
    state.settingsKept = EncodeSettings(read);
}

void ReportSettingsDamage() {
    const std::string& damage = State().settingsDamage;
    if (damage.empty()) return;
    // The damage text begins with the file's name and a |, so the name ends the note's first line.
    window::ShowNote("The settings file " + damage +
                     ".|Vitrano starts with its own settings, and writes|"
                     "the file anew when a setting changes.");
}

void KeepSettings() {
    DesignerState& state = State();
    const std::string text = EncodeSettings(HeldSettings());
    // Makes the call cheap enough to repeat after commands: without a change, nothing touches the
    // disk.
    if (text == state.settingsKept) return;
    // Said once, not after every command: the settings still hold for this run.
    state.settingsKept = text;
    const std::string file = SettingsFile();
    if (file.empty()) return;
    try {
        platform::Dos& dos = support::Hardware().dos;
        // The folder may not exist yet at the first write. A failure here is caught below like a
        // failed save.
        dos.MakeDirectories(dos.configDirectory);
        dos.SaveFile(file, text);
    } catch (const platform::DosError& error) {
        // Only the first failure is shown. Later changes still try to write, but fail without a
        // note, as nothing here clears the flag.
        if (state.settingsUnwritable) return;
        state.settingsUnwritable = true;
        support::ShowMouse();  // the note takes the pointer
        window::ShowNote("The settings could not be kept in|" + file + "|(" +
                         std::string(error.text()) + "); they hold until Vitrano is left.");
        support::HideMouse();
    }
}

}  // namespace designer
