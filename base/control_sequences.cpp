/*
 * Splits a control sequence into its parts, then turns its parameter text into numbers.
 * ScanSequence hands back views into the caller's bytes, which must outlive them; SplitParameters
 * copies the values into fields, and FieldAt reads those with a fallback.
 */
#include "base/control_sequences.h"

namespace platform {

ScannedSequence ScanSequence(std::string_view bytes, size_t limit) {
    ScannedSequence s;
    if (bytes.size() < 2) {
        s.length = bytes.size();
        return s;
    }
    s.introducer = bytes[1];
    size_t i = 2;
    while (i < bytes.size() && i < limit && bytes[i] >= 0x20 && bytes[i] <= 0x3F) ++i;
    s.parameters = bytes.substr(2, i - 2);
    size_t intermediates = s.parameters.size();
    while (intermediates > 0 && s.parameters[intermediates - 1] <= 0x2F) --intermediates;
    s.intermediates = s.parameters.substr(intermediates);
    s.length = i;
    // The limit is tested before the end of the bytes: with a limit of 8 and exactly 8 bytes, none
    // of them final, the sequence is broken, not awaiting more.
    if (i >= limit) {
        s.length = limit;
        s.scan = SequenceScan::kBroken;
    } else if (i == bytes.size()) {
        s.scan = SequenceScan::kNeedMore;
    } else if (const auto c = static_cast<unsigned char>(bytes[i]); c >= 0x40 && c <= 0x7E) {
        s.final = static_cast<char>(c);
        s.length = i + 1;
        s.scan = SequenceScan::kComplete;
    } else {
        s.scan = SequenceScan::kBroken;  // a control byte, or one of eight bits
    }
    return s;
}

ParameterFields SplitParameters(std::string_view parameters, size_t maxFields) {
    ParameterFields fields(1, std::vector<int>(1, -1));
    for (char c : parameters) {
        if (c == ';') {
            if (fields.size() >= maxFields) break;
            fields.emplace_back(1, -1);
        } else if (c == ':') {
            fields.back().push_back(-1);
        } else if (c >= '0' && c <= '9') {
            int& v = fields.back().back();
            // Tested before multiplying, so the int cannot overflow: the most this yields is
            // 10000000 * 10 + 9 = 100000009.
            v = v < 0 ? c - '0' : (v > kLargestParameter / 10 ? kLargestParameter : v * 10 + (c - '0'));
        }
    }
    return fields;
}

int FieldAt(const ParameterFields& f, size_t i, size_t j, int fallback) {
    return i < f.size() && j < f[i].size() && f[i][j] >= 0 ? f[i][j] : fallback;
}

}  // namespace platform
