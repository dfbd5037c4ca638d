// The journal's records read back as written; what a crash cut short or
// damaged ends the reading there, every whole record before it kept.
#include "host/journal.h"

#include <gtest/gtest.h>

#include "host/drawing_host.h"
#include "tests/harness/temp_directory.h"

namespace {

// Checks that journal records written by the host read back as they were, and that reading stops
// at the first incomplete or altered one. The first test builds byte strings in memory and reads
// them with ReadJournal; the second goes through a real file, where opening, appending and
// restarting must agree with what ReadJournal then finds. A separate table at the end checks the
// comparison of secrets. Changes built here differ just in person, number and column, so two of
// them are easily told apart.
formats::Changed Cell(uint16_t person, uint32_t number, uint8_t column) {
    return {person, number, formats::DesignEdit{{{3, column, 'x', 0x1F}}, std::nullopt}};
}

TEST(Journal, RecordsReadBackUpToTheFirstOneCutOrDamaged) {
    const std::string a = host::JournalChangeRecord(7, Cell(1, 1, 1));
    const std::string b = host::JournalChangeRecord(7, Cell(1, 2, 2));
    // A seen record carries a designer and a number but no change: in the first case it sets 9 to
    // 40 while the count of changes stays at 2.
    const std::string seen = host::JournalSeenRecord(9, 40);
    std::string flipped = b;
    // One bit differs and the length stays the same, so the damage can be noticed only from the
    // record's content.
    flipped.back() ^= 1;
    const struct {
        const char* what;
        std::string bytes;
        size_t changes;
        size_t dropped;
        uint32_t lastOf7, lastOf9;
    } cases[] = {
        {"whole records", seen + a + b, 2, 0, 2, 40},
        {"the last cut short", a + b.substr(0, b.size() - 3), 1, b.size() - 3, 1, 0},
        {"only a header's start", a + b.substr(0, 5), 1, 5, 1, 0},
        {"the last damaged", a + flipped, 1, flipped.size(), 1, 0},
        {"nothing", "", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const host::JournalContents read = host::ReadJournal(c.bytes);
        EXPECT_EQ(read.changes.size(), c.changes) << c.what;
        EXPECT_EQ(read.droppedBytes, c.dropped) << c.what;
        // A designer with no entry reads as 0, which is how the cases expect 9 to be absent when
        // no seen record was read.
        const auto last = [&](uint64_t d) { return read.lastAccepted.count(d) ? read.lastAccepted.at(d) : 0u; };
        EXPECT_EQ(last(7), c.lastOf7) << c.what;
        EXPECT_EQ(last(9), c.lastOf9) << c.what;
    }
    const host::JournalContents whole = host::ReadJournal(a + b);
    ASSERT_EQ(whole.changes.size(), 2u);
    EXPECT_EQ(whole.changes[1].designer, 7u);
    EXPECT_EQ(whole.changes[1].change, Cell(1, 2, 2));
}

TEST(Journal, AFileOpenedAgainHoldsWhatWasAppendedAndLosesACutTail) {
    testing_harness::TempDirectory dir;
    const std::string path = dir.str() + "/D.VTD.journal";
    const std::string a = host::JournalChangeRecord(1, Cell(1, 1, 1));
    dir.Write("D.VTD.journal", a + a.substr(0, 4));  // a crash inside the second write
    std::string error;
    {
        // The inner scope ends this journal before the file is read back and opened again, since a
        // design admits one open journal at a time.
        host::Journal journal;
        host::JournalContents contents;
        ASSERT_TRUE(journal.Open(path, contents, error)) << error;
        EXPECT_EQ(contents.changes.size(), 1u);
        EXPECT_EQ(contents.droppedBytes, 4u);
        host::Journal second;
        EXPECT_FALSE(second.Open(path, contents, error)) << "one host to a design";
        EXPECT_NE(error.find("another host"), std::string::npos) << error;
        // The append must follow the whole record directly. Were the 4 stray bytes still in
        // between, reading would stop at them and find 1 change, not 2.
        ASSERT_TRUE(journal.Append(host::JournalChangeRecord(1, Cell(1, 2, 2)), error)) << error;
    }
    EXPECT_EQ(host::ReadJournal(dir.Read("D.VTD.journal")).changes.size(), 2u);
    {
        host::Journal journal;
        host::JournalContents contents;
        ASSERT_TRUE(journal.Open(path, contents, error)) << error;
        // Restart replaces the file's content with the given record: the two changes are gone, yet
        // designer 1 still stands at number 2.
        ASSERT_TRUE(journal.Restart(host::JournalSeenRecord(1, 2), error)) << error;
    }
    const host::JournalContents restarted = host::ReadJournal(dir.Read("D.VTD.journal"));
    EXPECT_TRUE(restarted.changes.empty());
    EXPECT_EQ(restarted.lastAccepted.at(1), 2u);
}

// The unequal pairs differ in the last character, the length or the first character, so a
// comparison that skips either end or accepts a prefix fails here.
TEST(HostSecrets, CompareWhole) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"0123456789abcdef", "0123456789abcdef", true}, {"0123456789abcdef", "0123456789abcdeF", false},
        {"0123456789abcdef", "0123456789abcde", false}, {"", "", true},
        {"", "x", false},                               {"0123456789abcdef", "x123456789abcdef", false},
    };
    for (const auto& c : cases) EXPECT_EQ(host::SameSecret(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
