// The control sequence scanner, from literal bytes: where a sequence ends,
// what its parts are, and when it needs more bytes or is broken.
#include <gtest/gtest.h>

#include <string>

#include "base/control_sequences.h"

namespace {

using platform::ScannedSequence;
using platform::ScanSequence;
using platform::SequenceScan;

// A row of the scan table: the bytes and limit given to ScanSequence, then what each field of its
// ScannedSequence must hold. The rows go through a parameterised suite, so each one runs and fails
// as a test under its own name. A second, plain test takes the next stage, splitting a parameter
// string into numbers and reading them back with a fallback.
struct ScanCase {
    const char* name;
    std::string bytes;
    size_t limit;
    SequenceScan scan;
    size_t length;
    std::string parameters, intermediates;
    // Stays 0 in the rows that end in kNeedMore or kBroken, as no final byte was reached.
    char final;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages in
// place of the struct's raw bytes.
void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

// The largest size_t, so no row that uses it can run into the limit.
constexpr size_t kNoLimit = std::string_view::npos;

// The length counts the final byte of a complete sequence but not the byte that breaks one: in ESC
// [ 1 ; 0x01 it is 4. With a limit of 8, ESC [ and five digits leave room for the final A, while a
// sixth digit fills the limit and the scan is broken. The parameters keep the intermediates too,
// so "0 " goes with " ". A literal is split after \x01 because the A behind it would be read as
// another hex digit.
const ScanCase kCases[] = {
    {"csi_with_parameters", "\x1b[1;5Fx", kNoLimit, SequenceScan::kComplete, 6, "1;5", "", 'F'},
    {"csi_without_parameters", "\x1b[A", kNoLimit, SequenceScan::kComplete, 3, "", "", 'A'},
    {"ss3", "\x1bOP", kNoLimit, SequenceScan::kComplete, 3, "", "", 'P'},
    {"private_marker_and_sub_values", "\x1b[<0;10;5M", kNoLimit, SequenceScan::kComplete, 10,
     "<0;10;5", "", 'M'},
    {"intermediates_end_the_parameters", "\x1b[0 q", kNoLimit, SequenceScan::kComplete, 5, "0 ",
     " ", 'q'},
    {"cut_off", "\x1b[1;5", kNoLimit, SequenceScan::kNeedMore, 5, "1;5", "", 0},
    {"introducer_alone", "\x1b[", kNoLimit, SequenceScan::kNeedMore, 2, "", "", 0},
    {"escape_alone", "\x1b", kNoLimit, SequenceScan::kNeedMore, 1, "", "", 0},
    {"broken_by_a_control_byte", "\x1b[1;\x01" "A", kNoLimit, SequenceScan::kBroken, 4, "1;", "",
     0},
    {"broken_by_an_eight_bit_byte", "\x1b[2\xc3\xa9", kNoLimit, SequenceScan::kBroken, 3, "2", "",
     0},
    {"broken_at_the_limit", "\x1b[" + std::string(10, '1') + "A", 8, SequenceScan::kBroken, 8,
     "111111", "", 0},
    {"final_byte_just_inside_the_limit", "\x1b[11111A", 8, SequenceScan::kComplete, 8, "11111",
     "", 'A'},
};

class SequenceScanner : public ::testing::TestWithParam<ScanCase> {};

TEST_P(SequenceScanner, SplitsTheSequenceAtTheFront) {
    const ScanCase& c = GetParam();
    const ScannedSequence s = ScanSequence(c.bytes, c.limit);
    EXPECT_EQ(s.scan, c.scan);
    EXPECT_EQ(s.length, c.length);
    EXPECT_EQ(s.parameters, c.parameters);
    EXPECT_EQ(s.intermediates, c.intermediates);
    EXPECT_EQ(s.final, c.final);
}

// GoogleTest needs these names unique and made of letters, digits and underscores, so a new row's
// name must keep to that.
INSTANTIATE_TEST_SUITE_P(Bytes, SequenceScanner, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SequenceParameters, FieldsOfSubValuesWithEmptyOnesAbsentAndACap) {
    const auto f = platform::SplitParameters("97:65;;1:3;999999999999", 16);
    ASSERT_EQ(f.size(), 4u);
    // The fallback of -1 differs from each value expected with it, so a number wrongly taken as
    // absent shows up.
    EXPECT_EQ(platform::FieldAt(f, 0, 0, -1), 97);
    EXPECT_EQ(platform::FieldAt(f, 0, 1, -1), 65);
    EXPECT_EQ(platform::FieldAt(f, 1, 0, 7), 7) << "an empty field takes the fallback";
    EXPECT_EQ(platform::FieldAt(f, 2, 1, -1), 3);
    EXPECT_EQ(platform::FieldAt(f, 3, 0, -1), platform::kLargestParameter);
    EXPECT_EQ(platform::FieldAt(platform::SplitParameters("1000000009", 16), 0, 0, -1),
              platform::kLargestParameter)
        << "a number a digit past the largest stops at it";
    EXPECT_EQ(platform::FieldAt(f, 9, 0, 5), 5) << "a field that is not there";
    // A thousand semicolons part 1001 empty fields; the second argument stops the list at 16.
    EXPECT_EQ(platform::SplitParameters(std::string(1000, ';'), 16).size(), 16u);
}

}  // namespace
