// Code page 437 and Unicode: the one table that maps the adapter's character
// codes to Unicode (terminal output, the shell's screen, text dumps), and a
// compile-time conversion of UTF-8 source literals into code page 437 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

// Unicode code point of every code page 437 code, with the glyphs of the
// control codes (1..31, 127) as the adapter shows them.
inline constexpr std::array<char32_t, 256> kToUnicode = {
    U'\u0000', U'☺', U'☻',  U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○',  U'◙', U'♂', U'♀', U'♪', U'♫',
    U'☼',      U'►', U'◄',  U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑',  U'↓', U'→', U'←', U'∟', U'↔',
    U'▲',      U'▼', U' ',  U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',',
    U'-',      U'.', U'/',  U'0', U'1', U'2', U'3', U'4', U'5', U'6',  U'7', U'8', U'9', U':', U';',
    U'<',      U'=', U'>',  U'?', U'@', U'A', U'B', U'C', U'D', U'E',  U'F', U'G', U'H', U'I', U'J',
    U'K',      U'L', U'M',  U'N', U'O', U'P', U'Q', U'R', U'S', U'T',  U'U', U'V', U'W', U'X', U'Y',
    U'Z',      U'[', U'\\', U']', U'^', U'_', U'`', U'a', U'b', U'c',  U'd', U'e', U'f', U'g', U'h',
    U'i',      U'j', U'k',  U'l', U'm', U'n', U'o', U'p', U'q', U'r',  U's', U't', U'u', U'v', U'w',
    U'x',      U'y', U'z',  U'{', U'|', U'}', U'~', U'⌂', U'Ç', U'ü',  U'é', U'â', U'ä', U'à', U'å',
    U'ç',      U'ê', U'ë',  U'è', U'ï', U'î', U'ì', U'Ä', U'Å', U'É',  U'æ', U'Æ', U'ô', U'ö', U'ò',
    U'û',      U'ù', U'ÿ',  U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  U'á', U'í', U'ó', U'ú', U'ñ',
    U'Ñ',      U'ª', U'º',  U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«',  U'»', U'░', U'▒', U'▓', U'│',
    U'┤',      U'╡', U'╢',  U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜',  U'╛', U'┐', U'└', U'┴', U'┬',
    U'├',      U'─', U'┼',  U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠',  U'═', U'╬', U'╧', U'╨', U'╤',
    U'╥',      U'╙', U'╘',  U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█',  U'▄', U'▌', U'▐', U'▀', U'α',
    U'ß',      U'Γ', U'π',  U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω',  U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡',      U'±', U'≥',  U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙',  U'·', U'√', U'ⁿ', U'²', U'■',
    U'\u00A0',
};

// The code page 437 code of a Unicode code point, if it has one. Besides the
// table, the ASCII control characters map to themselves and a few common
// look-alikes (Greek small mu, bullet operator) to their usual codes.
constexpr std::optional<uint8_t> FromUnicode(char32_t cp) {
    if (cp < 0x20 || cp == 0x7F) return static_cast<uint8_t>(cp);
    if (cp < 0x7F) return static_cast<uint8_t>(cp);
    for (int i = 1; i < 256; ++i)
        if (kToUnicode[static_cast<size_t>(i)] == cp) return static_cast<uint8_t>(i);
    if (cp == U'\u03BC') return uint8_t{0xE6};  // Greek mu
    if (cp == U'\u2219') return uint8_t{0xF9};  // bullet operator
    if (cp == U'\u03B2') return uint8_t{0xE1};  // Greek beta
    return std::nullopt;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Malformed bytes decode as
// U+FFFD one byte at a time.
constexpr char32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
        ++i;
        return U'\uFFFD';
    }
    char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(len);
    return cp;
}

// Appends the UTF-8 form of a code point.
inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Code page 437 bytes shown as UTF-8 (code 0 as a blank): for dumps and logs.
inline std::string ToUtf8(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) AppendUtf8(out, c == 0 ? U' ' : kToUnicode[c]);
    return out;
}

// UTF-8 text converted to code page 437; characters without a form are dropped.
inline std::string FromUtf8(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        if (auto c = FromUnicode(DecodeUtf8(utf8, i))) out += static_cast<char>(*c);
    }
    return out;
}

// A UTF-8 literal converted at compile time: "┌─┐"_cp is the 3-byte text DA C4 BF.
template <size_t N>
struct Utf8Literal {
    char text[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

template <size_t N>
struct Cp437Text {
    std::array<char, N> bytes{};
    size_t size = 0;
    constexpr std::string_view view() const { return {bytes.data(), size}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }
};

template <size_t N>
consteval Cp437Text<N> ConvertLiteral(const Utf8Literal<N>& lit) {
    Cp437Text<N> out;
    std::string_view s(lit.text, N - 1);
    for (size_t i = 0; i < s.size();) {
        const char32_t cp = DecodeUtf8(s, i);
        const auto c = FromUnicode(cp);
        if (!c) throw "character without a code page 437 form";
        out.bytes[out.size++] = static_cast<char>(*c);
    }
    return out;
}

}  // namespace cp437

template <cp437::Utf8Literal L>
consteval auto operator""_cp() {
    return cp437::ConvertLiteral(L);
}
