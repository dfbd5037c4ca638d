// The software-interrupt call into the machine: out-of-range numbers, the
// video services, a font load from a lent buffer.
#include <gtest/gtest.h>

#include <string>

#include "support/hardware.h"
#include "tests/harness/harness.h"

using namespace support;

namespace {

class HardwareTest : public ::testing::Test {
protected:
    testing_harness::HeadlessRun run;
};

TEST_F(HardwareTest, InterruptNumberOutOfRange) {
    // `out` is filled with 9s so that any write to it would show. A refused call reports itself
    // solely by setting `number` to -1, which is why `number` is set again before the second call.
    RegisterRecord in{0x0F00, 1, 2, 3, 4, 5, 6, 0}, out{9, 9, 9, 9, 9, 9, 9, 9};
    int16_t number = 256;
    CallInterrupt(number, in, out);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(out.ax, 9);
    EXPECT_EQ(out.flags, 9);
    number = -5;
    CallInterrupt(number, in, out);
    EXPECT_EQ(number, -1);
}

TEST_F(HardwareTest, InterruptReadsVideoModeAndIgnoresUnknownServices) {
    RegisterRecord r;
    r.ax = 0x0F00;
    int16_t number = 0x10;
    // One record serves as input and output. Service 0Fh answers with the mode in the low byte of
    // AX (3) and the columns in the high byte (80).
    CallInterrupt(number, r, r);
    EXPECT_EQ(number, 0x10);
    EXPECT_EQ(r.ax & 0xFF, 3);
    EXPECT_EQ((r.ax >> 8) & 0xFF, 80);

    RegisterRecord other{0x1234, 1, 2, 3, 4, 5, 6, 0};
    RegisterRecord out;
    number = 0x21;
    // A service the machine does not know copies the input registers to the output, so the caller
    // gets its own values back.
    CallInterrupt(number, other, out);
    EXPECT_EQ(out.ax, 0x1234);
    EXPECT_EQ(out.di, 6);
}

TEST_F(HardwareTest, FontLoadThroughTheVideoServiceReplacesGlyphs) {
    std::string table(256 * 14, '\0');
    for (int c = 0; c < 256; ++c)
        for (int line = 0; line < 14; ++line)
            table[static_cast<size_t>(c * 14 + line)] = static_cast<char>(c ^ line);
    const FarAddress address = LendBuffer(table);
    RegisterRecordX r;
    // Service 11h, function 0 loads a font: BH is the bytes per character, CX the number of
    // characters and DX the first one.
    r.ax = 0x1100;
    r.bx = 14 << 8;
    r.cx = 256;
    r.dx = 0;
    r.es = static_cast<int16_t>(address.segment);
    r.bp = static_cast<int16_t>(address.offset);
    r.ds = 0x0040;  // the table is read at ES:BP, whatever DS holds
    int16_t number = 0x10;
    const auto generation = run.machine.glyphGeneration;
    CallInterruptWithSegments(number, r, r);
    EXPECT_NE(run.machine.glyphGeneration, generation);
    EXPECT_EQ(run.machine.glyphs[65][3], 65 ^ 3);
    EXPECT_EQ(run.machine.glyphs[255][13], 255 ^ 13);
}

}  // namespace
