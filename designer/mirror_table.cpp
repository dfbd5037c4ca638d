// The mirror table: the box characters mirrored through their lines, the
// rest from a list of pairs.
#include "designer/mirror_table.h"

#include <array>
#include <utility>

#include "designer/box_lines.h"
#include "base/codepage437.h"

namespace designer {

namespace {

// Pairs that are each other's mirror image, as they read in code page 437.
constexpr auto kLeftRightPairs = "<>()[]{}/\\◄►▌▐←→«»⌐¬"_cp;
constexpr auto kTopBottomPairs = "/\\▀▄▲▼↑↓⌠⌡"_cp;

struct MirrorTables {
    std::array<uint8_t, 256> leftRight{}, topBottom{};
};

std::array<uint8_t, 256> Build(std::string_view pairs, MirrorAxis axis) {
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<uint8_t>(c);
        CellLines lines = LinesOf(code);
        if (lines == CellLines{}) {
            table[code] = code;
            continue;
        }
        if (axis == MirrorAxis::kLeftRight)
            std::swap(lines.left, lines.right);
        else
            std::swap(lines.up, lines.down);
        table[code] = CharacterOf(lines);
    }
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const auto a = static_cast<uint8_t>(pairs[i]), b = static_cast<uint8_t>(pairs[i + 1]);
        table[a] = b;
        table[b] = a;
    }
    return table;
}

const MirrorTables& Tables() {
    static const MirrorTables tables{Build(kLeftRightPairs.view(), MirrorAxis::kLeftRight),
                                     Build(kTopBottomPairs.view(), MirrorAxis::kTopBottom)};
    return tables;
}

}  // namespace

uint8_t MirroredChar(uint8_t c, MirrorAxis axis) {
    const MirrorTables& t = Tables();
    return axis == MirrorAxis::kLeftRight ? t.leftRight[c] : t.topBottom[c];
}

}  // namespace designer
