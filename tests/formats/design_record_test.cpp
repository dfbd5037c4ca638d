// The design file record as bytes, and what is refused as a design.
#include "formats/design_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Fills the image after its two-byte header with the low byte of each index, so a shift by one
// byte shows up in a comparison. Cell byte k holds k + 2 modulo 256.
std::string DesignBytes(int16_t font) {
    formats::DesignRecord record;
    std::memcpy(record.signature.data(), formats::kDesignSignature.data(), formats::kSignatureSize);
    record.name.fill(' ');
    record.screen[0] = 79;
    record.screen[1] = 24;
    for (size_t i = 2; i < 4002; ++i) record.screen[i] = static_cast<char>(i);
    record.font = font;
    return record.Bytes();
}

TEST(DesignRecord, BytesAreTheFieldsInOrderAndReadBack) {
    // The two bytes of 0x0107 differ, so swapping them would be caught.
    const std::string bytes = DesignBytes(0x0107);
    ASSERT_EQ(bytes.size(), formats::kDesignRecordSize);
    EXPECT_EQ(bytes.substr(0, 43), formats::kDesignSignature);
    EXPECT_EQ(static_cast<uint8_t>(bytes[4059]), 0x07) << "font low byte first";
    EXPECT_EQ(static_cast<uint8_t>(bytes[4060]), 0x01);
    const auto decoded = formats::DecodeDesign(bytes);
    EXPECT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.record.font, 0x0107);
    const auto cells = decoded.record.Cells();
    EXPECT_EQ(cells[0], 2) << "the cells follow the image's two-byte header";
    // Cell byte 3999 is image byte 4001, whose low byte is 161. The cast wraps the expected value
    // in the same way.
    EXPECT_EQ(cells[3999], static_cast<uint8_t>(4001));
}

// A new design's record: the signature, the name padded with blanks, the
// image's header (the last column and row: 79 and 24), the cells and two
// blank fillers, the font.
TEST(DesignRecord, AMadeRecordHoldsTheNameTheScreensSizeTheCellsAndTheFont) {
    // The offsets add up as 43 signature bytes, 12 of name, 2 of image header, 4000 of cells, 2
    // fillers and 2 of font, 4061 in all. A change to one field's size moves each offset after it.
    const std::string cells(4000, 'c');
    const std::string bytes = formats::MakeDesignRecord("PIC.VTD", cells, 3).Bytes();
    ASSERT_EQ(bytes.size(), formats::kDesignRecordSize);
    EXPECT_EQ(bytes.substr(0, 43), formats::kDesignSignature);
    EXPECT_EQ(bytes.substr(43, 12), "PIC.VTD     ");
    EXPECT_EQ(static_cast<uint8_t>(bytes[55]), 79);
    EXPECT_EQ(static_cast<uint8_t>(bytes[56]), 24);
    EXPECT_EQ(bytes.substr(57, 4000), cells);
    EXPECT_EQ(bytes.substr(4057, 2), "  ");
    EXPECT_EQ(static_cast<uint8_t>(bytes[4059]), 3);
}

TEST(DesignRecord, ShortLongAndUnsignedBytesAreRefusedSayingWhy) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // The length stays right and only the first signature byte is changed, so this case passes the
    // size check and reaches the signature check.
    std::string unsigned_ = DesignBytes(1);
    unsigned_[0] = 'X';
    const Case cases[] = {
        {"short", DesignBytes(1).substr(0, 4000), "holds 4000 bytes; a design file holds 4061"},
        {"long", DesignBytes(1) + "x", "holds 4062 bytes"},
        {"empty", "", "holds 0 bytes"},
        {"garbage of the right size", unsigned_, "does not begin with the design signature"},
    };
    for (const Case& c : cases) {
        const auto decoded = formats::DecodeDesign(c.bytes);
        // The expected text is only a part of the message, so wording around it may change without
        // breaking the test.
        EXPECT_NE(decoded.error.find(c.error), std::string::npos)
            << c.what << ": " << decoded.error;
    }
}

}  // namespace
