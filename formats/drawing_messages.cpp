#include "formats/drawing_messages.h"

#include <algorithm>
#include <type_traits>

namespace formats {

namespace {

enum Kind : uint8_t {
    kHello = 1,
    kWelcome,
    kChange,
    kChanged,
    kPointer,
    kPointerMoved,
    kJoined,
    kLeft,
    kSync,
    kSynced,
    kBatch,
};

// An edit's first byte.
enum EditFlags : uint8_t { kHasFont = 1, kMasked = 2 };
// A list of more cells than this goes as a mask of the screen's cells and
// their values in screen order, so no edit is larger than a whole screen's.
constexpr size_t kMostListedCells = kScreenCells / 2;

constexpr size_t kLargestEdit = 1 + 1 + kCellMaskBytes + kScreenBytes;

class Writer {
public:
    explicit Writer(Kind kind) { out_ += static_cast<char>(kind); }
    Writer& U8(uint8_t v) {
        out_ += static_cast<char>(v);
        return *this;
    }
    Writer& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
    Writer& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Writer& U64(uint64_t v) { return U32(v & 0xFFFFFFFFu).U32(v >> 32); }
    Writer& Text(std::string_view text) {
        text = text.substr(0, kPersonNameSize);
        U8(static_cast<uint8_t>(text.size()));
        out_.append(text);
        return *this;
    }
    Writer& Bytes(std::string_view bytes) {
        out_.append(bytes);
        return *this;
    }
    Writer& Edit(const DesignEdit& edit);
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

Writer& Writer::Edit(const DesignEdit& edit) {
    const bool masked = edit.cells.size() > kMostListedCells;
    U8(static_cast<uint8_t>((edit.font ? kHasFont : 0) | (masked ? kMasked : 0)));
    if (edit.font) U8(static_cast<uint8_t>(*edit.font));
    if (!masked) {
        U16(static_cast<uint16_t>(edit.cells.size()));
        for (const SharedCell& c : edit.cells) U8(c.row).U8(c.column).U8(c.character).U8(c.attribute);
        return *this;
    }
    // The last value of each cell set, in screen order.
    std::string mask(kCellMaskBytes, '\0');
    std::array<std::array<uint8_t, 2>, kScreenCells> values{};
    for (const SharedCell& c : edit.cells) {
        const size_t i = static_cast<size_t>((c.row - 1) * kColumns + c.column - 1);
        if (i >= kScreenCells) continue;
        mask[i / 8] = static_cast<char>(mask[i / 8] | 1 << (i % 8));
        values[i] = {c.character, c.attribute};
    }
    Bytes(mask);
    for (size_t i = 0; i < kScreenCells; ++i)
        if (mask[i / 8] & 1 << (i % 8)) U8(values[i][0]).U8(values[i][1]);
    return *this;
}

bool ValidText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<uint8_t>(c);
        return b >= 32 && b != 255;
    });
}

// Reads fields off the bytes; the first fault is kept and every read
// after it gives zeros, so a decoder reads straight through and asks once.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    uint8_t U8() {
        if (!Have(1)) return 0;
        return static_cast<uint8_t>(bytes_[at_++]);
    }
    uint16_t U16() {
        const uint16_t low = U8();
        return static_cast<uint16_t>(low | U8() << 8);
    }
    uint32_t U32() {
        const uint32_t low = U16();
        return low | static_cast<uint32_t>(U16()) << 16;
    }
    uint64_t U64() {
        const uint64_t low = U32();
        return low | static_cast<uint64_t>(U32()) << 32;
    }
    std::string Bytes(size_t n) {
        if (!Have(n)) return {};
        std::string out(bytes_.substr(at_, n));
        at_ += n;
        return out;
    }
    std::string Text(std::string_view what) {
        const size_t n = U8();
        if (n > kPersonNameSize) Fail(std::string(what) + " longer than 24 characters");
        std::string text = Bytes(n);
        if (!ValidText(text)) Fail(std::string(what) + " holds a control character");
        return text;
    }
    DrawingRole Role() {
        const uint8_t role = U8();
        if (role > static_cast<uint8_t>(DrawingRole::kWatch)) Fail("unknown role " + std::to_string(role));
        return static_cast<DrawingRole>(role);
    }
    int16_t Font() {
        const uint8_t font = U8();
        if (font > kHighestFont) Fail("font " + std::to_string(font) + " out of range");
        return font;
    }
    // A pointer cell: on the design, or row 0 column 0 for off it.
    void PointerCell(uint8_t& row, uint8_t& column) {
        row = U8();
        column = U8();
        if (row || column) Cell(row, column);
    }
    bool Cell(uint8_t row, uint8_t column) {
        if (row < 1 || row > kRows) return Fail("row " + std::to_string(row) + " out of range");
        if (column < 1 || column > kColumns)
            return Fail("column " + std::to_string(column) + " out of range");
        return true;
    }
    DesignEdit Edit();

    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        at_ = bytes_.size();
        return false;
    }
    // The error, once every field has been read: bytes left are one too.
    std::string Finish() {
        if (error_.empty() && at_ != bytes_.size()) error_ = "bytes after the message's end";
        return error_;
    }

    const std::string& Error() const { return error_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    bool Have(size_t n) {
        if (error_.empty() && bytes_.size() - at_ >= n) return true;
        Fail("message cut short");
        return false;
    }
    std::string_view bytes_;
    size_t at_ = 0;
    std::string error_;
};

DesignEdit Reader::Edit() {
    DesignEdit edit;
    const uint8_t flags = U8();
    if (flags & ~(kHasFont | kMasked)) Fail("unknown change flags");
    if (flags & kHasFont) edit.font = Font();
    if (flags & kMasked) {
        const std::string mask = Bytes(kCellMaskBytes);
        if (!error_.empty()) return edit;
        for (size_t i = 0; i < kScreenCells; ++i) {
            if (!(mask[i / 8] & 1 << (i % 8))) continue;
            SharedCell c;
            c.row = static_cast<uint8_t>(i / kColumns + 1);
            c.column = static_cast<uint8_t>(i % kColumns + 1);
            c.character = U8();
            c.attribute = U8();
            edit.cells.push_back(c);
        }
        return edit;
    }
    const size_t count = U16();
    if (count > kMostListedCells) Fail("change lists too many cells");
    for (size_t i = 0; i < count && error_.empty(); ++i) {
        SharedCell c;
        c.row = U8();
        c.column = U8();
        c.character = U8();
        c.attribute = U8();
        if (error_.empty() && !Cell(c.row, c.column)) break;
        edit.cells.push_back(c);
    }
    return edit;
}

}  // namespace

const size_t kLargestDrawingMessage = 1 + 2 + 4 + kLargestEdit;

std::string EncodeDrawingMessage(const DrawingMessage& message) {
    return std::visit(
        [](const auto& m) -> std::string {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Hello>) {
                return Writer(kHello).U8(kDrawingProtocol).U64(m.designer).Text(m.name).Take();
            } else if constexpr (std::is_same_v<M, Welcome>) {
                std::string screen = m.screen;
                screen.resize(kScreenBytes, '\0');
                return Writer(kWelcome)
                    .U16(m.person)
                    .U8(static_cast<uint8_t>(m.role))
                    .U32(m.lastAccepted)
                    .U8(static_cast<uint8_t>(m.font))
                    .Text(m.designName)
                    .Bytes(screen)
                    .Take();
            } else if constexpr (std::is_same_v<M, Change>) {
                return Writer(kChange).U32(m.number).Edit(m.edit).Take();
            } else if constexpr (std::is_same_v<M, Changed>) {
                return Writer(kChanged).U16(m.person).U32(m.number).Edit(m.edit).Take();
            } else if constexpr (std::is_same_v<M, Pointer>) {
                return Writer(kPointer).U8(m.row).U8(m.column).Take();
            } else if constexpr (std::is_same_v<M, PointerMoved>) {
                return Writer(kPointerMoved).U16(m.person).U8(m.row).U8(m.column).Take();
            } else if constexpr (std::is_same_v<M, Joined>) {
                return Writer(kJoined)
                    .U16(m.person)
                    .U8(static_cast<uint8_t>(m.role))
                    .U8(m.arriving ? 1 : 0)
                    .Text(m.name)
                    .Take();
            } else if constexpr (std::is_same_v<M, Left>) {
                return Writer(kLeft).U16(m.person).Take();
            } else if constexpr (std::is_same_v<M, Sync>) {
                return Writer(kSync).U32(m.token).Take();
            } else {
                static_assert(std::is_same_v<M, Synced>);
                return Writer(kSynced).U32(m.token).Take();
            }
        },
        message);
}

DecodedDrawingMessage DecodeDrawingMessage(std::string_view bytes) {
    if (bytes.size() > kLargestDrawingMessage) return {std::nullopt, "message too large"};
    if (bytes.empty()) return {std::nullopt, "empty message"};
    Reader in(bytes.substr(1));
    DrawingMessage message;
    switch (static_cast<uint8_t>(bytes[0])) {
    case kHello: {
        Hello m;
        if (const uint8_t version = in.U8(); version != kDrawingProtocol)
            in.Fail("protocol " + std::to_string(version) + " is not this host's");
        m.designer = in.U64();
        m.name = in.Text("name");
        message = m;
        break;
    }
    case kWelcome: {
        Welcome m;
        m.person = in.U16();
        m.role = in.Role();
        m.lastAccepted = in.U32();
        m.font = in.Font();
        m.designName = in.Text("design name");
        m.screen = in.Bytes(kScreenBytes);
        message = m;
        break;
    }
    case kChange: {
        Change m;
        m.number = in.U32();
        m.edit = in.Edit();
        message = m;
        break;
    }
    case kChanged: {
        Changed m;
        m.person = in.U16();
        m.number = in.U32();
        m.edit = in.Edit();
        message = m;
        break;
    }
    case kPointer: {
        Pointer m;
        in.PointerCell(m.row, m.column);
        message = m;
        break;
    }
    case kPointerMoved: {
        PointerMoved m;
        m.person = in.U16();
        in.PointerCell(m.row, m.column);
        message = m;
        break;
    }
    case kJoined: {
        Joined m;
        m.person = in.U16();
        m.role = in.Role();
        const uint8_t arriving = in.U8();
        if (arriving > 1) in.Fail("unknown arrival " + std::to_string(arriving));
        m.arriving = arriving == 1;
        m.name = in.Text("name");
        message = m;
        break;
    }
    case kLeft:
        message = Left{in.U16()};
        break;
    case kSync:
        message = Sync{in.U32()};
        break;
    case kSynced:
        message = Synced{in.U32()};
        break;
    case kBatch:
        return {std::nullopt, "several messages where one was expected"};
    default:
        return {std::nullopt, "unknown message kind " + std::to_string(static_cast<uint8_t>(bytes[0]))};
    }
    std::string error = in.Finish();
    if (!error.empty()) return {std::nullopt, std::move(error)};
    return {std::move(message), {}};
}

bool AddToBatch(std::string& batch, std::string_view message) {
    const size_t size = (batch.empty() ? 1 : batch.size()) + 2 + message.size();
    if (size > kLargestDrawingMessage) return false;
    if (batch.empty()) batch += static_cast<char>(kBatch);
    batch += static_cast<char>(message.size() & 0xFF);
    batch += static_cast<char>(message.size() >> 8);
    batch.append(message);
    return true;
}

DecodedDrawingMessages DecodeHostMessages(std::string_view bytes) {
    DecodedDrawingMessages out;
    if (bytes.empty() || static_cast<uint8_t>(bytes[0]) != kBatch) {
        DecodedDrawingMessage one = DecodeDrawingMessage(bytes);
        if (one.message) out.messages.push_back(std::move(*one.message));
        out.error = std::move(one.error);
        return out;
    }
    if (bytes.size() > kLargestDrawingMessage) return {{}, "message too large"};
    Reader in(bytes.substr(1));
    std::string error;
    do {
        const std::string inner = in.Bytes(in.U16());
        error = in.Error();
        if (!error.empty()) break;
        if (!inner.empty() && static_cast<uint8_t>(inner[0]) == kBatch) {
            error = "a batch inside a batch";
            break;
        }
        DecodedDrawingMessage one = DecodeDrawingMessage(inner);
        if (!one.message) {
            error = std::move(one.error);
            break;
        }
        out.messages.push_back(std::move(*one.message));
    } while (!in.AtEnd());
    if (error.empty() && out.messages.size() < 2) error = "a batch of fewer than two messages";
    if (!error.empty()) return {{}, std::move(error)};
    return out;
}

DesignEdit WholeScreenEdit(std::string_view screen) {
    DesignEdit edit;
    edit.cells.reserve(kScreenCells);
    for (size_t i = 0; i < kScreenCells && 2 * i + 1 < screen.size(); ++i)
        edit.cells.push_back({static_cast<uint8_t>(i / kColumns + 1),
                              static_cast<uint8_t>(i % kColumns + 1),
                              static_cast<uint8_t>(screen[2 * i]),
                              static_cast<uint8_t>(screen[2 * i + 1])});
    return edit;
}

void ApplyEdit(const DesignEdit& edit, std::string& screen) {
    screen.resize(kScreenBytes, '\0');
    for (const SharedCell& c : edit.cells) {
        if (c.row < 1 || c.row > kRows || c.column < 1 || c.column > kColumns) continue;
        const size_t at = static_cast<size_t>(((c.row - 1) * kColumns + c.column - 1) * 2);
        screen[at] = static_cast<char>(c.character);
        screen[at + 1] = static_cast<char>(c.attribute);
    }
}

}  // namespace formats
