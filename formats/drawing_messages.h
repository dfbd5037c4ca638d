// The messages of drawing together, between a host that holds the shared
// design and the designers joined to it: bytes in, bytes out. Each message
// is one binary WebSocket message; its first byte says its kind, integers
// follow low byte first. Decoding checks everything a hostile peer could
// send: a size beyond a whole screen's change, an unknown kind, a message
// cut short or with bytes left over, a cell or font out of range.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/text_screen.h"

namespace formats {

inline constexpr uint8_t kDrawingProtocol = 1;
inline constexpr size_t kPersonNameSize = 24;  // at most, code page 437 bytes 32..254
inline constexpr int16_t kHighestFont = 10;    // 0 = no font chosen
inline constexpr size_t kScreenCells = kRows * kColumns;
inline constexpr size_t kCellMaskBytes = kScreenCells / 8;

// One cell a change sets; row 1..25, column 1..80.
struct SharedCell {
    uint8_t row = 1, column = 1, character = ' ', attribute = 0x07;
    bool operator==(const SharedCell&) const = default;
};

// What one change does to the design: cells set, in order (a cell set
// twice ends as its last), and perhaps a font chosen.
struct DesignEdit {
    std::vector<SharedCell> cells;
    std::optional<int16_t> font;
    bool operator==(const DesignEdit&) const = default;
};

enum class DrawingRole : uint8_t { kDraw = 0, kWatch = 1 };

// Designer to host, first: who this is. The id is the designer's for its
// whole run, so the host knows it again after a reconnect.
struct Hello {
    uint64_t designer = 0;
    std::string name;
    bool operator==(const Hello&) const = default;
};
// Host to designer, in answer: the design as the host holds it, the number
// the newcomer is known by, and the last of its changes the host accepted
// (0: none), so a reconnected designer sends only those after it.
struct Welcome {
    uint16_t person = 0;
    DrawingRole role = DrawingRole::kDraw;
    uint32_t lastAccepted = 0;
    int16_t font = 0;
    std::string designName;  // the host's file name, at most kPersonNameSize
    std::string screen;      // kScreenBytes
    bool operator==(const Welcome&) const = default;
};
// Designer to host: one change, numbered from 1 by the designer.
struct Change {
    uint32_t number = 0;
    DesignEdit edit;
    bool operator==(const Change&) const = default;
};
// Host to everyone, its author included (there it stands for the
// acknowledgement): a change in the host's order.
struct Changed {
    uint16_t person = 0;
    uint32_t number = 0;
    DesignEdit edit;
    bool operator==(const Changed&) const = default;
};
// Designer to host: where its pointer is (row 0: off the design).
struct Pointer {
    uint8_t row = 0, column = 0;
    bool operator==(const Pointer&) const = default;
};
// Host to the others: where someone's pointer is.
struct PointerMoved {
    uint16_t person = 0;
    uint8_t row = 0, column = 0;
    bool operator==(const PointerMoved&) const = default;
};
// Host to everyone: someone is here (also sent for each one already there
// after a Welcome), or has gone.
struct Joined {
    uint16_t person = 0;
    DrawingRole role = DrawingRole::kDraw;
    bool arriving = false;  // just came (not one of those already there)
    std::string name;
    bool operator==(const Joined&) const = default;
};
struct Left {
    uint16_t person = 0;
    bool operator==(const Left&) const = default;
};
// Designer to host and back: the answer comes after every change the host
// had ordered before it, so a designer that gets it has seen them all.
struct Sync {
    uint32_t token = 0;
    bool operator==(const Sync&) const = default;
};
struct Synced {
    uint32_t token = 0;
    bool operator==(const Synced&) const = default;
};

using DrawingMessage =
    std::variant<Hello, Welcome, Change, Changed, Pointer, PointerMoved, Joined, Left, Sync, Synced>;

// No message is larger than a Changed that sets every cell of the screen.
extern const size_t kLargestDrawingMessage;

std::string EncodeDrawingMessage(const DrawingMessage& message);

// A message, or why the bytes are none.
struct DecodedDrawingMessage {
    std::optional<DrawingMessage> message;
    std::string error;  // empty when decoded
};
DecodedDrawingMessage DecodeDrawingMessage(std::string_view bytes);

// Host to designer: several messages in one, each as it would go alone and
// in its order, so a reader that has many waiting gets them in one write
// (and one read). A batch is never nested, never larger than the largest
// message, and never sent by a designer: DecodeDrawingMessage refuses it.
// Adds one encoded message to `batch` (empty: a new one); false, leaving
// `batch` as it was, when the message would make it too large.
bool AddToBatch(std::string& batch, std::string_view message);

// The messages of one WebSocket message from a host: a batch's, or the one
// it is.
struct DecodedDrawingMessages {
    std::vector<DrawingMessage> messages;
    std::string error;  // empty when every one decoded
};
DecodedDrawingMessages DecodeHostMessages(std::string_view bytes);

// The edit that sets every cell of `screen` (kScreenBytes).
DesignEdit WholeScreenEdit(std::string_view screen);
// Applies an edit's cells to a screen of kScreenBytes.
void ApplyEdit(const DesignEdit& edit, std::string& screen);

}  // namespace formats
