// The conversions of vitrano-render:
//   vitrano-render DESIGN.VTD --to bas|c|bat|ans|bin|xb|utf8|txt OUT
//                                          exports a design
//   vitrano-render --from FOREIGN [--at ROW,COLUMN] [--dither KIND] OUT.VTD
//                                          converts a window of a picture
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace render {

// The help lines of the two conversions.
extern const char* const kConvertHelp;

// Runs a conversion when the arguments ask for one (--to or --from) and
// returns its exit status; nothing when they ask for none.
std::optional<int> RunConversion(const std::vector<std::string>& args);

}  // namespace render
