// The output side of the terminal backend: turns a frame of the machine
// (video memory, cursor, pointer) into the bytes that bring an
// xterm-compatible terminal from what was last sent to that frame: only the
// cells that changed, cursor moves only where needed and as short as they
// come, colours only when the attribute changes. Pure: it returns the bytes
// and keeps what it sent.
//
// Written here rather than through ncurses: ncurses draws from a screen copy
// of its own, takes the terminal, its signals and its input over, and gives
// 24-bit colour only for terminal types that declare it, not from COLORTERM.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/codepage437.h"
#include "machine/machine.h"

namespace platform::terminal {

enum class ColourMode { kAnsi16, kTrueColour };

// What the terminal is to show.
struct Frame {
    std::array<uint8_t, kVideoBytes> cells{};  // character, attribute per cell
    Cursor cursor;
    bool pointerShown = false;
    int pointerRow = 1, pointerColumn = 1;  // 1-based
};

// The UTF-8 form in which the terminal shows a code page 437 code: 0 as a
// blank, the control codes as their glyphs, 255 as a no-break space. No
// entry holds a control byte, so a design cannot send escape sequences.
struct Utf8Glyph {
    char bytes[4]{};
    uint8_t size = 0;
    constexpr std::string_view view() const { return {bytes, size}; }
};

constexpr Utf8Glyph EncodeGlyph(char32_t cp) {
    Utf8Glyph g;
    auto put = [&g](unsigned v) { g.bytes[g.size++] = static_cast<char>(v); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
    return g;
}

inline constexpr std::array<Utf8Glyph, 256> kGlyphs = [] {
    std::array<Utf8Glyph, 256> t{};
    for (size_t i = 0; i < 256; ++i) t[i] = EncodeGlyph(i == 0 ? U' ' : cp437::kToUnicode[i]);
    return t;
}();

// The control sequence (OSC 52) that puts UTF-8 text on the clipboard of a
// terminal that takes it; others ignore it.
std::string ClipboardSequence(std::string_view utf8);

class TerminalWriter {
public:
    explicit TerminalWriter(ColourMode mode) : mode_(mode) { Invalidate(); }

    // The bytes that bring the terminal from what was last sent to `frame`.
    std::string Update(const Frame& frame);
    // Forgets what the terminal shows: the next update clears and draws whole.
    void Invalidate();

private:
    static constexpr uint32_t kUnknown = 0xFFFFFFFF;  // no cell: a cell is at most 0xFFFF
    // Blank runs at least this long are erased (ESC [ n X) rather than written.
    static constexpr int kMinErase = 8;
    // Line-drawing runs at least this long go through the terminal's line
    // drawing set, one byte a character, rather than three of UTF-8.
    static constexpr int kMinLineRun = 4;
    // A move left this short goes by backspaces, a byte a column.
    static constexpr int kMaxBackspaces = 3;
    // The longest run at a row's end that may wait for the end of the frame.
    static constexpr int kMaxDeferredRun = 4;
    // Which parts of an attribute a cell shows: a blank no foreground (nor
    // blink), a full block without blink no background.
    enum class Shows { kAll, kBackground, kForeground };
    static Shows PartsShown(uint8_t ch, uint8_t attr);
    // Whether two sent forms of one cell look alike (kUnknown never does).
    static bool SameLook(uint32_t sent, uint32_t cell);
    static uint8_t ShownAttribute(const Frame& frame, int row, int column);
    int BlankRun(const Frame& frame, int row, int column, uint8_t attr) const;
    int LineRun(const Frame& frame, int row, int column, uint8_t attr) const;
    std::string Compose(const Frame& frame, bool deferLastRuns);
    bool Changed(const Frame& frame, int row, int column) const;
    int DeferredRun(const Frame& frame, int row, int column, uint8_t attr) const;
    int ColoursAhead(const Frame& frame, int row, int column, uint8_t attr) const;
    void WriteCell(std::string& out, const Frame& frame, int row, int column);
    void MoveTo(std::string& out, int row, int column);
    void SetAttribute(std::string& out, uint8_t attr, Shows shows = Shows::kAll);
    void Advance(int column);
    void AppendColour(std::string& out, int colour, bool background) const;

    ColourMode mode_;
    bool valid_ = false;
    std::array<uint32_t, kRows * kColumns> sent_{};  // character x 256 + attribute, or kUnknown
    int attr_ = -1;                                  // the terminal's current SGR state, -1 unknown
    int row_ = -1, column_ = -1;                     // the terminal's cursor, 0-based; -1 unknown
    int cursorVisible_ = -1;                         // -1 unknown
    int cursorShape_ = -1;                           // DECSCUSR number sent, -1 unknown
    int deferred_ = 0;                               // rows whose last run the last frame put off
};

}  // namespace platform::terminal
