// The Open Design and Save As dialogs, and the count of wildcard matches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace designer {

// How many names the wildcard search delivers (throws platform::DosError).
int16_t CountMatches(std::string_view fileSpec);
void OpenDesignDialog();
// The Open dialog's way to a file, for designs and other files alike: asks
// for a file specification (the field starting as `startSpec`), lists the
// matches and the folders beside them, walking into a folder chosen (".."
// the one above) to list it with the same pattern, and returns the chosen
// name with the drive and directory before the pattern. Nothing when the user gave up or was told
// why nothing could be listed. A title names the command the dialog serves. Takes the pointer as
// shown and leaves it so.
std::optional<std::string> ChooseMatchingFile(std::string_view startSpec,
                                              std::string_view title = {});
// Asks for a name and saves the design under it; Save then writes to the
// saved name (an empty submission leaves the design untitled).
void SaveAsDialog();

// The Save As dialog under a title naming a command, its field offering a
// name: the name typed, or nothing when cancelled. An empty name, or one the
// file fields do not take (base/dos_names.h: wildcards, a part too long for
// the host), is refused with "Invalid file specification." and the dialog
// opens again, offering it to be mended. The pointer is shown throughout and
// stays so.
std::optional<std::string> AskFileName(std::string_view title, std::string_view offered);

}  // namespace designer
