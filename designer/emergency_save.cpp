// The rescue of a changed design when the program is ended from outside.
#include "designer/emergency_save.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/dos_names.h"
#include "designer/canvas.h"
#include "designer/changes.h"
#include "designer/design_file.h"
#include "designer/designer_state.h"
#include "formats/design_record.h"
#include "machine/backend.h"
#include "machine/crash_rescue.h"
#include "machine/dos.h"
#include "menu/menu.h"
#include "support/hardware.h"
#include "support/mouse.h"
#include "window/window.h"

namespace designer {

namespace {

// The longest line of names the start-up note shows, and how many lines.
constexpr size_t kNoteNamesWidth = 56;
constexpr size_t kNoteNameLines = 4;

// The file name a path ends in.
std::string_view BaseName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The rescue file's record of the changed design, under the name given.
formats::DesignRecord RescueRecord(std::string_view name) {
    const DesignerState& s = State();
    // Inside a command the screen shows its dialogs: the design is the one
    // the main loop last held at rest. While drawing it is the screen.
    const support::ScreenImage design = s.activity == Activity::kDrawing || s.restingDesign.empty()
                                            ? DesignImage()
                                            : s.restingDesign;
    return formats::MakeDesignRecord(
        name, std::string_view(design).substr(2, formats::kScreenCellBytes), s.draw.fontNumber);
}

// The rescue file a rescue writes in the directory `prefix` names ("" for
// the current one): the one this run wrote there before, else the first
// name nothing stands at; empty when every one is taken.
std::string RescueFileIn(const std::string& prefix) {
    const DesignerState& s = State();
    platform::Dos& dos = support::Hardware().dos;
    for (int i = 0; i < kRescueFileCount; ++i) {
        const std::string name = prefix + RescueFileName(i);
        if (name == s.rescueFileWritten || !dos.NameTaken(name)) return name;
    }
    return {};
}

// Writes a rescue record to the next rescue file in the directory `prefix`
// names, the file's name in its name field; false with the reason in
// `failure`. `name` is the file tried.
bool WriteRecordIn(const std::string& prefix, std::string_view record, std::string& name,
                   std::string& failure) {
    platform::Dos& dos = support::Hardware().dos;
    // A name another program takes meanwhile (another designer rescuing
    // into the same folder) is passed over: the file is made only where
    // nothing stands, this run's own rescue file apart.
    for (int tries = 0; tries < kRescueFileCount; ++tries) {
        name = RescueFileIn(prefix);
        if (name.empty()) break;
        formats::DesignRecord named;
        named.Fill(record);
        named.name.fill(' ');
        const std::string_view base = BaseName(name);
        std::copy_n(base.begin(), std::min(base.size(), named.name.size()), named.name.begin());
        try {
            if (name == State().rescueFileWritten)
                dos.SaveRecordFile(name, named.Bytes());
            else
                dos.SaveNewFile(name, named.Bytes());
            return true;
        } catch (const platform::DosError& error) {
            failure = std::string(error.text());
            if (error.number != platform::kFileAlreadyExists) return false;
        }
    }
    name.clear();
    failure = RescueFileName(0) + " to " + RescueFileName(kRescueFileCount - 1) + " are all taken";
    return false;
}

// The changed design into the next rescue file there, or the one this run
// wrote before.
bool WriteRescueIn(const std::string& prefix, std::string& name, std::string& failure) {
    if (!WriteRecordIn(prefix, RescueRecord(kRescueFile).Bytes(), name, failure)) return false;
    State().rescueFileWritten = name;
    return true;
}

// Writes the changed design to a rescue file; what became of it goes to
// standard error once the screen is given back.
void KeepDesign() {
    if (!DesignChanged()) return;
    std::string& note = support::Hardware().endNote;
    platform::Dos& dos = support::Hardware().dos;
    std::string name, failure;
    if (WriteRescueIn("", name, failure)) {
        note = "the unsaved design was saved to " + name + " in the current directory";
        return;
    }
    note = "the unsaved design could not be saved" + (name.empty() ? "" : " to " + name);
    if (dos.homeDirectory.empty()) {
        note += (name.empty() ? " in the current directory: " : ": ") + failure;
        return;
    }
    note += " in the current directory (" + failure + ")";
    // A directory that takes no file (a read-only one, a full disk) must not
    // lose the design: it goes to the home directory instead.
    if (WriteRescueIn(dos.homeDirectory + "/", name, failure))
        note += "; it was saved to " + name;
    else
        note += ", nor to " + (name.empty() ? dos.homeDirectory : name) + " (" + failure + ")";
}

// A window closed in the main loop at rest runs Exit there, with its
// question; anywhere else, and for a signal, the design is kept now.
bool EndRequested(platform::EndRequest why) {
    if (why == platform::EndRequest::kWindowClosed && State().activity == Activity::kResting &&
        !menu::MenuRunning())
        return true;
    KeepDesign();
    return false;
}

// The rescue file's bytes for a backend that writes them itself, later.
std::string RescueRecordBytes() {
    return DesignChanged() ? RescueRecord(kRescueFile).Bytes() : std::string();
}

// Where a fault's rescue goes: the rescue files of the current directory,
// then those of the home directory, as a rescue from outside takes them.
void PrepareCrashRescue() {
    platform::Dos& dos = support::Hardware().dos;
    std::vector<platform::CrashRescueFile> files;
    const auto add = [&](const std::string& prefix, const std::string& shownPrefix,
                         std::string_view where) {
        const std::string directory = dos.HostDirectoryOf(prefix + std::string(kRescueFile));
        for (int i = 0; i < kRescueFileCount; ++i) {
            const std::string name = RescueFileName(i);
            files.push_back({directory + "/" + platform::DiskNameFromDos(name),
                             "vitrano: the program failed; the unsaved design was saved to " +
                                 shownPrefix + name + std::string(where) + "\n"});
        }
    };
    try {
        add("", "", " in the current directory");
        if (!dos.homeDirectory.empty())
            add(dos.homeDirectory + "/", dos.homeDirectory + "/", "");
    } catch (const platform::DosError&) {}  // a name the services refuse: no file there
    platform::SetCrashRescueFiles(std::move(files), formats::kSignatureSize,
                                  formats::kRecordNameSize);
}

// A record the front end kept from an earlier run goes into the next rescue
// file here, like any rescue; the front end forgets it once a file holds it.
void PlaceEarlierRescue() {
    platform::Backend& frontEnd = support::Hardware().backend();
    const std::string record = frontEnd.EarlierRescue();
    if (record.empty()) return;
    std::string name, failure;
    if (WriteRecordIn("", record, name, failure))
        frontEnd.EarlierRescueKept();
    else
        State().earlierRescueFailure = failure;
}

// Each rescue file's name in the current directory, in the order taken.
std::vector<std::string> RescueFilesHere() {
    platform::Dos& dos = support::Hardware().dos;
    std::vector<std::string> found;
    try {
        for (std::string name = dos.FirstMatch("VITRANO.S*"); !name.empty(); name = dos.NextMatch())
            if (IsRescueFile(name)) found.push_back(name);
    } catch (const platform::DosError&) { return {}; }
    const auto index = [](const std::string& name) {
        int i = 0;
        while (i < kRescueFileCount && !platform::SameFileName(name, RescueFileName(i))) ++i;
        return i;
    };
    std::sort(found.begin(), found.end(),
              [&](const std::string& a, const std::string& b) { return index(a) < index(b); });
    return found;
}

// The names, joined with commas into lines of the note; past its lines, how
// many more there are.
std::string NamesInLines(const std::vector<std::string>& names) {
    std::vector<std::string> lines(1);
    size_t shown = 0;
    for (; shown < names.size(); ++shown) {
        const std::string item = names[shown] + (shown + 1 < names.size() ? "," : ".");
        if (lines.back().size() + 1 + item.size() > kNoteNamesWidth) {
            if (lines.size() == kNoteNameLines) break;
            lines.emplace_back();
        }
        lines.back() += " " + item;
    }
    if (shown < names.size()) {
        std::string& last = lines.back();
        last.erase(last.rfind(' '));  // its last name makes room for the count
        if (last.back() == ',') last.pop_back();
        last += " and " + std::to_string(names.size() - shown + 1) + " more.";
    }
    std::string text;
    for (const std::string& line : lines) text += line + "|";
    return text;
}

}  // namespace

std::string RescueFileName(int index) {
    if (index <= 0) return std::string(kRescueFile);
    const std::string number = std::to_string(index);
    return "VITRANO.S" + std::string(number.size() == 1 ? "A" : "") + number;
}

void InstallEndRequestHook() {
    support::Hardware().endRequestHook = EndRequested;
    support::Hardware().rescueRecordHook = RescueRecordBytes;
    PlaceEarlierRescue();
}

void NoteResting() {
    DesignerState& s = State();
    s.activity = Activity::kResting;
    if (!DesignChanged()) {
        if (!s.crashRecord.empty()) platform::KeepForCrash({});
        s.crashRecord.clear();
        return;
    }
    s.restingDesign = DesignImage();
    // Kept ready, for a fault that leaves no time to build it.
    std::string record = RescueRecord(kRescueFile).Bytes();
    if (record == s.crashRecord) return;
    // Where a fault's rescue would go is worked out when there is first a
    // design to rescue, not at every start.
    if (s.crashRecord.empty()) PrepareCrashRescue();
    s.crashRecord = std::move(record);
    platform::KeepForCrash(s.crashRecord);
}

void ReportRescuedDesign() {
    if (const std::string& failure = State().earlierRescueFailure; !failure.empty())
        window::ShowNote(" The design rescued when Vitrano was last left could not|"
                         " be put into a file (" + failure + ");|"
                         " it stays kept for the next start.",
                         window::BoxText::kAsWritten);
    const std::vector<std::string> names = RescueFilesHere();
    if (names.empty()) return;
    if (names.size() == 1) {
        window::ShowNote(" A design that was not saved when Vitrano was ended|"
                         " is kept in " + names[0] + ". Open Design with the name|"
                         " " + names[0] + " brings it back.",
                         window::BoxText::kAsWritten);
        return;
    }
    window::ShowNote(" Designs that were not saved when Vitrano was ended|"
                     " are kept in|" +
                         NamesInLines(names) +
                         " Open Design with one of these names brings it back.",
                     window::BoxText::kAsWritten);
}

bool IsRescueFile(std::string_view path) {
    // The folder it lies in does not matter: a rescue moved or made in
    // another directory is still one.
    const std::string_view name = platform::FileNamePart(path);
    for (int i = 0; i < kRescueFileCount; ++i)
        if (platform::SameFileName(name, RescueFileName(i))) return true;
    return false;
}

}  // namespace designer
