/*
 * Converts a design between its fields in memory and the fixed bytes of a design file. For a full
 * record Bytes and Fill undo each other, both keeping the order signature, name, screen, font.
 * Fill takes any length, so DecodeDesign checks the exact size before it and the signature after
 * it.
 */
#include "formats/design_record.h"

#include <algorithm>
#include <cstring>

namespace formats {

namespace {

// The fields start at bytes 0, 43, 55 and 4059, and the two font bytes end the record at 4061.
constexpr size_t kNameOffset = kSignatureSize;
constexpr size_t kScreenOffset = kNameOffset + kRecordNameSize;
constexpr size_t kFontOffset = kScreenOffset + kScreenImageSize;
static_assert(kFontOffset + 2 == kDesignRecordSize);
static_assert(kDesignSignature.size() == kSignatureSize);

}  // namespace

std::string DesignRecord::Bytes() const {
    std::string out;
    out.reserve(kDesignRecordSize);
    out.append(signature.data(), signature.size());
    out.append(name.data(), name.size());
    out.append(screen.data(), screen.size());
    // Going through uint16_t keeps both bytes of a negative number: -2 is written as FE FF.
    out += static_cast<char>(static_cast<uint16_t>(font) & 0xFF);
    out += static_cast<char>(static_cast<uint16_t>(font) >> 8);
    return out;
}

void DesignRecord::Fill(std::string_view bytes) {
    std::string full(bytes.substr(0, kDesignRecordSize));
    full.resize(kDesignRecordSize, '\0');
    std::memcpy(signature.data(), full.data(), kSignatureSize);
    std::memcpy(name.data(), full.data() + kNameOffset, kRecordNameSize);
    std::memcpy(screen.data(), full.data() + kScreenOffset, kScreenImageSize);
    font = static_cast<int16_t>(static_cast<uint8_t>(full[kFontOffset]) |
                                static_cast<uint8_t>(full[kFontOffset + 1]) << 8);
}

bool DesignRecord::HasSignature() const {
    return std::string_view(signature.data(), signature.size()) == kDesignSignature;
}

std::array<uint8_t, kScreenCellBytes> DesignRecord::Cells() const {
    std::array<uint8_t, kScreenCellBytes> cells;
    // Skips the two size bytes in front; the two fillers behind the cells are left out as well.
    std::memcpy(cells.data(), screen.data() + 2, cells.size());
    return cells;
}

DecodedDesign DecodeDesign(std::string_view bytes) {
    DecodedDesign out;
    if (bytes.size() != kDesignRecordSize) {
        out.error = "it holds " + std::to_string(bytes.size()) + " bytes; a design file holds " +
                    std::to_string(kDesignRecordSize);
        return out;
    }
    out.record.Fill(bytes);
    // The record is filled even when the signature is wrong, so callers must look at the error
    // first.
    if (!out.record.HasSignature()) out.error = "it does not begin with the design signature";
    return out;
}

DesignRecord MakeDesignRecord(std::string_view name, std::string_view cells, int16_t font) {
    DesignRecord record;
    std::memcpy(record.signature.data(), kDesignSignature.data(), kSignatureSize);
    record.name.fill(' ');
    std::memcpy(record.name.data(), name.data(), std::min(name.size(), kRecordNameSize));
    // Cells that `cells` is too short for stay blanks, character and attribute alike, and so do
    // the fillers.
    record.screen.fill(' ');
    record.screen[0] = 79;
    record.screen[1] = 24;
    std::memcpy(record.screen.data() + 2, cells.data(), std::min(cells.size(), kScreenCellBytes));
    record.font = font;
    return record;
}

}  // namespace formats
