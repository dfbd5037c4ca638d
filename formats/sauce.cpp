// Reading and writing SAUCE records.
#include "formats/sauce.h"

namespace formats {

namespace {

// The version digits are part of the match, and the seven bytes put the title at offset 7.
constexpr std::string_view kSauceId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr size_t kCommentLineSize = 64;
constexpr char kEndOfFile = 0x1A;

// Low byte first. The casts matter where char is signed: a byte such as D0h would otherwise extend
// its sign over the high byte.
uint16_t Word(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                   << 8);
}

std::string Text(std::string_view b, size_t at, size_t size) {
    std::string_view t = b.substr(at, size);
    // The explicit length 2 keeps the zero byte in the set; as a plain C string it would end after
    // the blank, and zero padding would stay in the text.
    const size_t end = t.find_last_not_of(std::string_view(" \0", 2));
    return std::string(end == std::string_view::npos ? std::string_view{} : t.substr(0, end + 1));
}

void PutText(std::string& out, std::string_view text, size_t size, char pad) {
    std::string field(text.substr(0, size));
    field.resize(size, pad);
    out += field;
}

void PutWord(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// The returned content is a view into `file`, so it must not outlive those bytes; the record's
// texts are copies.
SauceSplit SplitSauce(std::string_view file) {
    SauceSplit split{std::nullopt, file};
    if (file.size() < kSauceSize) return split;
    const std::string_view record = file.substr(file.size() - kSauceSize);
    if (record.substr(0, kSauceId.size()) != kSauceId) return split;

    Sauce s;
    s.title = Text(record, 7, 35);
    s.author = Text(record, 42, 20);
    s.group = Text(record, 62, 20);
    s.date = Text(record, 82, 8);
    s.fileSize = Word(record, 90) | static_cast<uint32_t>(Word(record, 92)) << 16;
    s.dataType = static_cast<uint8_t>(record[94]);
    s.fileType = static_cast<uint8_t>(record[95]);
    s.info1 = Word(record, 96);
    s.info2 = Word(record, 98);
    s.info3 = Word(record, 100);
    s.info4 = Word(record, 102);
    s.comments = static_cast<uint8_t>(record[104]);
    s.flags = static_cast<uint8_t>(record[105]);
    s.fontName = Text(record, 106, 22);

    std::string_view content = file.substr(0, file.size() - kSauceSize);
    // The comment block is cut only where it really stands: a record that
    // claims more lines than the file holds keeps the content whole.
    const size_t block = kCommentId.size() + kCommentLineSize * s.comments;
    // The size test guards the subtraction after it. Two comment lines make a block of 5 + 2 * 64
    // = 133 bytes.
    if (s.comments > 0 && content.size() >= block &&
        content.substr(content.size() - block, kCommentId.size()) == kCommentId)
        content = content.substr(0, content.size() - block);
    // Done after the comment block is cut, since this byte stands before it. Just one is removed,
    // so content that itself ends in 1Ah survives a round trip through WithSauce.
    if (!content.empty() && content.back() == kEndOfFile) content.remove_suffix(1);
    split.sauce = std::move(s);
    split.content = content;
    return split;
}

// The order and widths must match the offsets SplitSauce reads: the numbers start at 90, the font
// name at 106, and the total is 128.
std::string SauceBytes(const Sauce& s) {
    std::string out(kSauceId);
    PutText(out, s.title, 35, ' ');
    PutText(out, s.author, 20, ' ');
    PutText(out, s.group, 20, ' ');
    PutText(out, s.date, 8, ' ');
    PutWord(out, s.fileSize, 4);
    out += static_cast<char>(s.dataType);
    out += static_cast<char>(s.fileType);
    PutWord(out, s.info1, 2);
    PutWord(out, s.info2, 2);
    PutWord(out, s.info3, 2);
    PutWord(out, s.info4, 2);
    out += static_cast<char>(s.comments);
    out += static_cast<char>(s.flags);
    PutText(out, s.fontName, 22, '\0');
    return out;
}

std::string WithSauce(std::string_view content, Sauce sauce) {
    sauce.fileSize = static_cast<uint32_t>(content.size());
    // No comment block is written here, so a count left over from a record read earlier would
    // claim lines that do not exist.
    sauce.comments = 0;
    std::string out(content);
    out += kEndOfFile;
    out += SauceBytes(sauce);
    return out;
}

}  // namespace formats
