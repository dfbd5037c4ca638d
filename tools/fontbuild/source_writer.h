// Writing a code page 437 font out as C++ source for the machine to compile in.
#pragma once

#include <ostream>

#include "tools/fontbuild/cp437_mapping.h"

namespace fontbuild {

// Writes a translation unit defining platform::PowerOnGlyphs() over a
// constant table of the given glyphs.
void WritePowerOnSource(std::ostream& out, const Cp437Glyphs& glyphs);

}  // namespace fontbuild
