// The Open Design and Save As dialogs, and the count of wildcard matches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/general.h"

namespace designer {

// How many names the wildcard search delivers (throws platform::DosError).
int16_t CountMatches(std::string_view fileSpec);
void OpenDesignDialog();
// Asks for a name and saves the design under it; the name variable takes the
// saved name (an empty submission empties it).
void SaveAsDialog(std::string& name, support::ScreenImage& topRowImage,
                  support::ScreenImage& menuRowImage);

}  // namespace designer
