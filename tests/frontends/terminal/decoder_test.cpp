// The input decoder, from literal byte strings: each case feeds chunks of
// bytes at given times (and lets time pass), and lists the events expected.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "machine/keyboard.h"
#include "frontends/terminal/terminal_decoder.h"

namespace {

using platform::terminal::InputDecoder;
using platform::terminal::InputEvent;

// Some cases depend on its size: alt_chord_split_in_time leaves 5 between Escape and its letter
// and must stay below it, while the pieces of the slow paste come 40 apart and must stay above it.
constexpr uint64_t kTimeout = 12;

// The word is laid out as the PC BIOS returns a key, scan code in the high byte and character in
// the low one: 0x1E61 is scan code 0x1E with 'a'. Arrows and function keys have a zero character,
// and characters from outside ASCII a zero scan code, as 0x00B0 does.
InputEvent K(uint16_t word) { return {InputEvent::kKey, word}; }
// Plain Insert also carries the togglesInsert flag. Ctrl+Insert has a different word, 0x9200, with
// the same flag, so its case spells the event out.
InputEvent Ins() { return {InputEvent::kKey, 0x5200, 0, 0, true}; }
// Alt and a key told as one event, for terminals that send no separate Alt press. Once Alt has
// been reported as held, the same letter is expected as K(0x2100) between Down and Up instead.
InputEvent Chord(uint16_t word) { return {InputEvent::kAltChord, word}; }
InputEvent Tap() { return {InputEvent::kAltTap}; }
// The bits are those of the PC shift state, 0x02 for left Shift and 0x08 for Alt.
InputEvent Down(uint16_t bits) { return {InputEvent::kShiftDown, bits}; }
// When a modifier is only known from a key's own sequence, Up follows that key at once. With the
// mouse it waits for the button's release, so a whole drag lies between Down and Up.
InputEvent Up(uint16_t bits) { return {InputEvent::kShiftUp, bits}; }
// The text stays UTF-8 and is not turned into key words. A lone CR is expected as LF while CR LF
// is kept, so "ab\rcd\r\nef\r" becomes "ab\ncd\r\nef\n".
InputEvent Paste(std::string text) { return {InputEvent::kPaste, 0, 0, 0, false, std::move(text)}; }
// Row comes first here, but the terminal reports the column first: "<0;10;5M" is Mouse(5, 10, 1).
// Buttons is the set still held after the event, 1 for left and 2 for right, so letting go of left
// while both are down leaves 2.
InputEvent Mouse(int row, int column, uint16_t buttons) {
    return {InputEvent::kMouse, buttons, row, column};
}

// `events`, then `count` more of `e`.
std::vector<InputEvent> Followed(std::vector<InputEvent> events, InputEvent e, size_t count) {
    events.insert(events.end(), count, e);
    return events;
}

// One read's worth of input. A sequence or a UTF-8 character may be cut anywhere between two
// chunks.
struct Chunk {
    std::string bytes;
    // Absolute time on the same clock as expireAtMs, not a delay since the previous chunk.
    uint64_t atMs = 0;
};

struct DecoderCase {
    // Doubles as the googletest parameter name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<Chunk> chunks;
    // Left empty, Expire is not called, and the bytes alone must settle every expected event.
    std::optional<uint64_t> expireAtMs;  // time passes with nothing new
    // The complete output in order; an empty list means the input must produce nothing.
    std::vector<InputEvent> expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DecoderCase& c, std::ostream* out) { *out << c.name; }

// Some literals are broken after "\x1b" because a hex escape takes in every hex digit that
// follows, so "\x1bf" would not be Escape and f. Broken input ends in different ways: a control
// byte inside a sequence makes the held bytes typed keys, a timeout turns a bare "\x1b[" into
// Alt+[ but drops "\x1b[1;5", and a sequence that reaches 64 bytes is dropped, so after 2 + 62
// bytes the final 'A' is a plain key.
const std::vector<DecoderCase> kCases = {
    {"text", {{"aZ1 "}}, {}, {K(0x1E61), K(0x2C5A), K(0x0231), K(0x3920)}},
    {"enter_tab_backspace_both_forms",
     {{"\r\t\x7f\x08"}},
     {},
     {K(0x1C0D), K(0x0F09), K(0x0E08), K(0x0E08)}},
    {"ctrl_letters", {{"\x01\x18\x1a\x03"}}, {}, {K(0x1E01), K(0x2D18), K(0x2C1A), K(0x2E03)}},
    {"arrows_csi",
     {{"\x1b[A\x1b[B\x1b[C\x1b[D"}},
     {},
     {K(0x4800), K(0x5000), K(0x4D00), K(0x4B00)}},
    {"arrows_ss3", {{"\x1bOA\x1bOD"}}, {}, {K(0x4800), K(0x4B00)}},
    {"home_end_every_form",
     {{"\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH\x1bOF\x1b[7~\x1b[8~"}},
     {},
     {K(0x4700), K(0x4F00), K(0x4700), K(0x4F00), K(0x4700), K(0x4F00), K(0x4700), K(0x4F00)}},
    {"pages_insert_delete",
     {{"\x1b[5~\x1b[6~\x1b[2~\x1b[3~"}},
     {},
     {K(0x4900), K(0x5100), Ins(), K(0x5300)}},
    // The Edit menu's keys: Ctrl+Insert, Shift+Insert, Shift+Delete, Ctrl-V.
    {"editing_keys",
     {{"\x1b[2;5~\x1b[2;2~\x1b[3;2~\x16"}},
     {},
     {{InputEvent::kKey, 0x9200, 0, 0, true},
      Down(0x02),
      Ins(),
      Up(0x02),
      Down(0x02),
      K(0x5300),
      Up(0x02),
      K(0x2F16)}},
    {"f1_to_f4",
     {{"\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[11~"}},
     {},
     {K(0x3B00), K(0x3C00), K(0x3D00), K(0x3E00), K(0x3B00)}},
    {"f5_to_f12",
     {{"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[23~\x1b[24~"}},
     {},
     {K(0x3F00), K(0x4000), K(0x4100), K(0x4200), K(0x4300), K(0x8500), K(0x8600)}},
    {"linux_console_f1", {{"\x1b[[A\x1b[[E"}}, {}, {K(0x3B00), K(0x3F00)}},
    {"f10_is_a_tap_of_alt", {{"\x1b[21~"}}, {}, {Tap()}},
    {"shift_f10_is_a_key", {{"\x1b[21;2~"}}, {}, {Down(0x02), K(0x5D00), Up(0x02)}},
    {"shift_tab", {{"\x1b[Z"}}, {}, {K(0x0F00)}},
    {"ctrl_end_and_ctrl_left", {{"\x1b[1;5F\x1b[1;5D"}}, {}, {K(0x7500), K(0x7300)}},
    {"shift_f1", {{"\x1b[1;2P"}}, {}, {Down(0x02), K(0x5400), Up(0x02)}},
    // Shift with an arrow is the arrow read with Shift held, as on the PC.
    {"shift_arrows_hold_shift",
     {{"\x1b[1;2C\x1b[1;2B"}},
     {},
     {Down(0x02), K(0x4D00), Up(0x02), Down(0x02), K(0x5000), Up(0x02)}},
    {"alt_arrow_holds_alt", {{"\x1b[1;3A"}}, {}, {Chord(0x9800)}},
    {"alt_letters_any_case",
     {{"\x1b"
       "f\x1b"
       "F\x1bx"}},
     {},
     {Chord(0x2100), Chord(0x2100), Chord(0x2D00)}},
    {"alt_digits_and_signs",
     {{"\x1b"
       "1\x1b"
       "0\x1b-\x1b="}},
     {},
     {Chord(0x7800), Chord(0x8100), Chord(0x8200), Chord(0x8300)}},
    {"alt_chord_split_in_time", {{"\x1b", 0}, {"f", 5}}, {}, {Chord(0x2100)}},
    {"lone_escape_after_timeout", {{"\x1b", 0}}, kTimeout, {K(0x011B)}},
    {"escape_held_before_timeout", {{"\x1b", 0}}, kTimeout - 1, {}},
    {"escape_then_late_key", {{"\x1b", 0}, {"f", kTimeout + 8}}, {}, {K(0x011B), K(0x2166)}},
    {"escape_twice", {{"\x1b\x1b", 0}}, kTimeout, {K(0x011B), K(0x011B)}},
    {"csi_split_across_reads", {{"\x1b[", 0}, {"1;5", 1}, {"F", 2}}, {}, {K(0x7500)}},
    {"alt_bracket_alone", {{"\x1b[", 0}}, kTimeout, {Chord(0x1A00)}},
    {"alt_o_alone", {{"\x1bO", 0}}, kTimeout, {Chord(0x1800)}},
    {"cut_off_sequence_is_never_typed", {{"\x1b[1;5", 0}}, kTimeout, {}},
    {"utf8_to_code_page", {{"é░·\xc2\xa0"}}, {}, {K(0x0082), K(0x00B0), K(0x00FA), K(0x00FF)}},
    {"characters_without_a_form_dropped", {{"€a\xc2\x85"}}, {}, {K(0x1E61)}},
    {"stray_continuation_bytes_dropped",
     {{"\x80"
       "a\xbf\xc3"}},
     kTimeout,
     {K(0x1E61)}},
    {"bad_lead_byte_dropped",
     {{"\xff\xf8"
       "b"}},
     {},
     {K(0x3062)}},
    {"control_byte_cancels_a_sequence",
     {{"\x1b[1;\x01"}},
     {},
     {K(0x011B), K(0x1A5B), K(0x0231), K(0x273B), K(0x1E01)}},
    // The bytes after the one that broke a sequence are read afresh, however
    // many there are in the same read.
    {"control_byte_cancels_a_sequence_in_a_long_read",
     {{"\x1b[1;\x01" + std::string(60, 'a')}},
     {},
     Followed({K(0x011B), K(0x1A5B), K(0x0231), K(0x273B), K(0x1E01)}, K(0x1E61), 60)},
    {"sequence_over_64_bytes_is_noise", {{"\x1b[" + std::string(62, '1') + "A"}}, {}, {K(0x1E41)}},
    {"utf8_split_across_reads", {{"\xe2\x96", 0}, {"\x91", 1}}, {}, {K(0x00B0)}},
    {"query_answers_ignored", {{"\x1b[?27u\x1b[?1;2c\x1b[>1;2c"}}, {}, {}},
    {"mouse_left_drag",
     {{"\x1b[<0;10;5M\x1b[<32;11;6M\x1b[<0;11;6m"}},
     {},
     {Mouse(5, 10, 1), Mouse(6, 11, 1), Mouse(6, 11, 0)}},
    // A bracketed paste is its text, however slowly it comes, Escapes and
    // line ends and all; the key after it is a key again.
    {"bracketed_paste",
     {{"\x1b[200~Hi there\r\n╔═╗\x1b[201~x"}},
     {},
     {Paste("Hi there\r\n╔═╗"), K(0x2D78)}},
    // Its lines as the terminal ends them, with the Enter key's CR.
    {"bracketed_paste_line_ends_as_the_terminal_sends_them",
     {{"\x1b[200~ab\rcd\r\nef\r\x1b[201~"}},
     {},
     {Paste("ab\ncd\r\nef\n")}},
    {"bracketed_paste_in_slow_pieces",
     {{"\x1b[200~ab", 0}, {"\x1b[A\x1b", 40}, {"[20", 80}, {"1~", 120}},
     300,
     {Paste("ab\x1b[A")}},
    // Alt with a click, told by the meta bit: Alt held from press to release.
    {"mouse_alt_click",
     {{"\x1b[<8;10;5M\x1b[<8;10;5m"}},
     {},
     {Down(0x08), Mouse(5, 10, 1), Mouse(5, 10, 0), Up(0x08)}},
    // Shift with a drag, as Shade Mode steps down with it.
    {"mouse_shift_drag",
     {{"\x1b[<4;10;5M\x1b[<36;11;5M\x1b[<4;11;5m"}},
     {},
     {Down(platform::kLeftShift), Mouse(5, 10, 1), Mouse(5, 11, 1), Mouse(5, 11, 0),
      Up(platform::kLeftShift)}},
    // Shift the terminal tells as a key of its own is not let go by a click.
    {"mouse_shift_click_while_the_shift_key_is_held",
     {{"\x1b[57441u\x1b[<4;10;5M\x1b[<4;10;5m\x1b[57441;2:3u"}},
     {},
     {Down(platform::kLeftShift), Mouse(5, 10, 1), Mouse(5, 10, 0), Up(platform::kLeftShift)}},
    {"mouse_right_click", {{"\x1b[<2;3;4M\x1b[<2;3;4m"}}, {}, {Mouse(4, 3, 2), Mouse(4, 3, 0)}},
    {"mouse_both_buttons",
     {{"\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<0;1;1m"}},
     {},
     {Mouse(1, 1, 1), Mouse(1, 1, 3), Mouse(1, 1, 2)}},
    {"mouse_move_without_buttons", {{"\x1b[<35;7;8M"}}, {}, {Mouse(8, 7, 0)}},
    {"mouse_wheel_ignored", {{"\x1b[<64;1;1M\x1b[<65;1;1M"}}, {}, {}},
    {"mouse_extra_buttons_ignored",
     {{"\x1b[<128;1;1M\x1b[<160;2;1M\x1b[<128;2;1m\x1b[<129;1;1M"}},
     {},
     {}},
    {"mouse_old_form_never_typed",
     {{"\x1b[M !!\x1b[M@\"!\x1b[M#\"!"}},
     {},
     {Mouse(1, 1, 1), Mouse(1, 2, 1), Mouse(1, 2, 0)}},
    {"mouse_old_form_with_a_byte_below_its_offset_is_no_report",
     {{"\x1b[M\t!!a"}},
     {},
     {K(0x1E61)}},
    {"mouse_report_split", {{"\x1b[<0;1", 0}, {"0;5M", 1}}, {}, {Mouse(5, 10, 1)}},
    {"kitty_bare_alt",
     {{"\x1b[57443u\x1b[57443;3:3u"}},
     {},
     {Down(platform::kAlt), Up(platform::kAlt)}},
    {"kitty_alt_letter_while_held",
     {{"\x1b[57443u\x1b[102;3u\x1b[102;3:3u\x1b[57443;3:3u"}},
     {},
     {Down(platform::kAlt), K(0x2100), Up(platform::kAlt)}},
    {"kitty_alt_letter_without_press_event", {{"\x1b[102;3u"}}, {}, {Chord(0x2100)}},
    {"kitty_text_and_shift",
     {{"\x1b[97;;97u\x1b[97;2;65u\x1b[49;2;33u"}},
     {},
     {K(0x1E61), K(0x1E41), K(0x0221)}},
    {"kitty_shift_without_text", {{"\x1b[97;2u"}}, {}, {K(0x1E41)}},
    {"kitty_releases_ignored", {{"\x1b[97;1:3u\x1b[1;1:3A\x1b[13;1:3u"}}, {}, {}},
    {"kitty_repeat_is_a_press", {{"\x1b[1;1:2A"}}, {}, {K(0x4800)}},
    {"kitty_ctrl_letter", {{"\x1b[120;5u"}}, {}, {K(0x2D18)}},
    {"kitty_named_keys",
     {{"\x1b[13u\x1b[27u\x1b[9u\x1b[9;2u\x1b[127u"}},
     {},
     {K(0x1C0D), K(0x011B), K(0x0F09), K(0x0F00), K(0x0E08)}},
    {"kitty_shift_keys",
     {{"\x1b[57441u\x1b[57442;2u\x1b[57442;6:3u\x1b[57441;2:3u"}},
     {},
     {Down(platform::kLeftShift), Down(platform::kCtrl), Up(platform::kCtrl),
      Up(platform::kLeftShift)}},
    {"kitty_caps_lock_bit_ignored", {{"\x1b[1;65A"}}, {}, {K(0x4800)}},
    {"kitty_keypad_keys",
     {{"\x1b[57400;;49u\x1b[57413;;43u\x1b[57409u\x1b[57410;1:3u\x1b[57414u"}},
     {},
     {K(0x0231), K(0x0D2B), K(0x342E), K(0x1C0D)}},
};

class DecoderTest : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(DecoderTest, DecodesBytesIntoEvents) {
    const DecoderCase& c = GetParam();
    // The decoder remembers held modifiers, buttons and unfinished sequences, so each case starts
    // with a new one.
    InputDecoder decoder(kTimeout);
    std::vector<InputEvent> events;
    // Feed must also notice time that has passed: in escape_then_late_key the second chunk comes
    // at 20, beyond the timeout, and the Escape has to come out as a key before the f.
    for (const auto& chunk : c.chunks) decoder.Feed(chunk.bytes, chunk.atMs, events);
    if (c.expireAtMs) decoder.Expire(*c.expireAtMs, events);
    // Stops the test on a mismatch, since the loop below indexes both lists by the same count.
    ASSERT_EQ(events.size(), c.expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        // Fields are compared one at a time so a failure names the field and the event. A field
        // added to InputEvent goes unchecked until it gets a line here.
        EXPECT_EQ(events[i].kind, c.expected[i].kind) << "event " << i;
        EXPECT_EQ(events[i].word, c.expected[i].word)
            << "event " << i << std::hex << " got " << events[i].word;
        // Helpers other than Mouse leave the position at its default, so this also catches a key
        // that carries one.
        EXPECT_EQ(events[i].row, c.expected[i].row) << "event " << i;
        EXPECT_EQ(events[i].column, c.expected[i].column) << "event " << i;
        EXPECT_EQ(events[i].togglesInsert, c.expected[i].togglesInsert) << "event " << i;
        EXPECT_EQ(events[i].text, c.expected[i].text) << "event " << i;
    }
}

// The lambda replaces googletest's numeric suffixes, so a case can be picked by name with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Bytes, DecoderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whoever waits for input needs to know when to call Expire; this follows the deadline from absent
// to set and back.
TEST(DecoderDeadline, HeldEscapeGivesTheWaitItsDeadline) {
    InputDecoder decoder(kTimeout);
    std::vector<InputEvent> events;
    EXPECT_FALSE(decoder.Deadline());
    // Starting at 100 and not 0 shows that the deadline is counted from the chunk's time: 100 + 12
    // = 112.
    decoder.Feed("\x1b", 100, events);
    // Must be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(decoder.Deadline());
    EXPECT_EQ(*decoder.Deadline(), 100 + kTimeout);
    // The deadline itself already counts as expired, matching the cases that expire at kTimeout
    // and at kTimeout - 1.
    decoder.Expire(100 + kTimeout, events);
    // A deadline left behind would keep waking a caller with nothing to settle.
    EXPECT_FALSE(decoder.Deadline());
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
