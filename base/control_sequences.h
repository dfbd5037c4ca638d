// Control sequences as terminals send them and ANSI art stores them: ESC and
// an introducer, '[' (CSI) or 'O' (SS3), then parameter bytes (0x30-0x3F)
// and intermediate bytes (0x20-0x2F), taken in any order as senders mix
// them, and one final byte (0x40-0x7E). The scanner
// only splits: a sequence is complete, needs more bytes, or is broken; what a
// complete one means is for its reader to say (the terminal's input decoder,
// the ANSI art reader).
//
// Written here rather than taken from a terminal library: the readers need
// only this split, with their own answer to a broken or cut-off sequence.
// libvterm's parser, the one here that splits sequences, is linked by the
// window's module alone (the codecs, the fuzz build and the page cannot
// have it), and it keeps a cut-off sequence to itself where the terminal's
// decoder must know that more bytes are awaited to time a lone Escape.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char kEscapeByte = '\x1b';

enum class SequenceScan {
    kComplete,  // `length` bytes, from the ESC to the final byte
    kNeedMore,  // the bytes end before the final byte
    kBroken,    // a byte that cannot stand in one, at `length`, or `length` reached the limit
};

struct ScannedSequence {
    SequenceScan scan = SequenceScan::kNeedMore;
    size_t length = 0;
    char introducer = 0;  // '[' or 'O'
    std::string_view parameters;     // every byte between the introducer and the final byte
    std::string_view intermediates;  // the run of intermediate bytes that ends them
    char final = 0;
};

// Scans the sequence at the front of `bytes`, which start with ESC and an
// introducer. A sequence that reaches `limit` bytes without a final byte is
// broken there.
ScannedSequence ScanSequence(std::string_view bytes, size_t limit = std::string_view::npos);

// Parameters such as "1;2:3" as fields of sub-values, at most `maxFields`
// fields (the rest are dropped). An empty value is -1; a value stops
// growing past kLargestParameter.
using ParameterFields = std::vector<std::vector<int>>;
inline constexpr int kLargestParameter = 100000000;
ParameterFields SplitParameters(std::string_view parameters, size_t maxFields);
// Sub-value `j` of field `i`, or `fallback` where it is absent or empty.
int FieldAt(const ParameterFields& fields, size_t i, size_t j, int fallback);

}  // namespace platform
