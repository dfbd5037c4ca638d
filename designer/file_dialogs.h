// The Open Design and Save As dialogs, and the count of wildcard matches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace designer {

// How many names the wildcard search delivers (throws platform::DosError).
int16_t CountMatches(std::string_view fileSpec);
void OpenDesignDialog();
// Asks for a name and saves the design under it; Save then writes to the
// saved name (an empty submission leaves the design untitled).
void SaveAsDialog();

}  // namespace designer
