// Reading a console font file from disk, gzip-compressed or not.
#pragma once

#include <string>

#include "formats/psf_font.h"

namespace fontbuild {

using formats::FontError;
using formats::ParsePsf;
using formats::PsfFont;

// Reads a PSF file, gzip-compressed or not, and parses it; the path appears
// in error messages.
PsfFont ReadPsfFile(const std::string& path);

}  // namespace fontbuild
