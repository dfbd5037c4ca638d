// The design record loader on any bytes: a file it takes gives the same
// bytes back as a record; one it refuses says why; a short or long file
// read as the designer reads it fills exactly the record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/design_record.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const formats::DecodedDesign decoded = formats::DecodeDesign(bytes);
    if (decoded.error.empty()) {
        FUZZ_CHECK(size == formats::kDesignRecordSize);
        FUZZ_CHECK(decoded.record.HasSignature());
        FUZZ_CHECK(decoded.record.Bytes() == bytes);
    } else {
        FUZZ_CHECK(size != formats::kDesignRecordSize || !decoded.record.HasSignature());
    }

    // As the designer fills its one record from what a file held.
    formats::DesignRecord record;
    record.Fill(bytes);
    const std::string again = record.Bytes();
    FUZZ_CHECK(again.size() == formats::kDesignRecordSize);
    const size_t held = std::min(size, formats::kDesignRecordSize);
    FUZZ_CHECK(again.compare(0, held, bytes.substr(0, held)) == 0);
    for (size_t i = held; i < again.size(); ++i) FUZZ_CHECK(again[i] == '\0');
    const auto cells = record.Cells();
    FUZZ_CHECK(
        std::string_view(reinterpret_cast<const char*>(cells.data()), cells.size()) ==
        std::string_view(again).substr(formats::kSignatureSize + formats::kRecordNameSize + 2,
                                       formats::kScreenCellBytes));
    return 0;
}
