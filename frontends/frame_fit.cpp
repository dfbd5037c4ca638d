/*
 * Places a frame in a window with its aspect kept, and shrinks a larger picture to a drawn size by
 * averaging areas. FitFrame works out the drawn rectangle and a whole factor; CellAt takes that
 * same fit to turn a window position back into a text cell. A FrameReducer computes its blending
 * weights once per axis when it is built. Reached then maps a source rectangle to the drawn pixels
 * it touches, and Reduce blends such a rectangle from the source using the stored weights.
 */
#include "frontends/frame_fit.h"

#include <algorithm>

#include "machine/frame_renderer.h"

namespace platform {

bool FrameFit::Exact() const {
    return width == kFrameWidth * factor && height == kFrameHeight * factor;
}

FrameFit FitFrame(int width, int height) {
    FrameFit fit;
    if (width <= 0 || height <= 0) return fit;
    // Whichever side runs out first sets the size; the other follows the
    // frame's aspect, rounded to the nearest pixel.
    if (int64_t{width} * kFrameHeight <= int64_t{height} * kFrameWidth) {
        // The sides are compared by cross-multiplying in 64 bits, so neither a division's rounding
        // nor an int overflow can pick the wrong side.
        fit.width = width;
        fit.height =
            static_cast<int>((int64_t{width} * kFrameHeight + kFrameWidth / 2) / kFrameWidth);
    } else {
        fit.height = height;
        fit.width =
            static_cast<int>((int64_t{height} * kFrameWidth + kFrameHeight / 2) / kFrameHeight);
    }
    // Keeps at least one pixel each way should the rounding give 0, and never more than the window
    // has.
    fit.width = std::clamp(fit.width, 1, width);
    fit.height = std::clamp(fit.height, 1, height);
    // Rounded up, so the frame enlarged by this factor is at least as large as the drawn one on
    // both axes: one pixel wider than kFrameWidth already gives 2.
    fit.factor = std::max({1, (fit.width + kFrameWidth - 1) / kFrameWidth,
                           (fit.height + kFrameHeight - 1) / kFrameHeight});
    // An odd pixel left over goes to the right or bottom margin.
    fit.x = (width - fit.width) / 2;
    fit.y = (height - fit.height) / 2;
    return fit;
}

int WholeFactorWithin(int width, int height) {
    // Still 1 when not even the plain frame fits, so a caller cannot take the result as proof that
    // it does.
    return std::max(1, std::min(width / kFrameWidth, height / kFrameHeight));
}

CellPosition CellAt(const FrameFit& fit, int x, int y) {
    if (fit.width <= 0 || fit.height <= 0) return {};
    // Cell c covers the drawn pixels from c * width / columns on.
    const auto cell = [](int at, int size, int cells) {
        // Positions in the margins count as the nearest edge cell, so the result stays within 1
        // and the number of cells.
        if (at < 0) return 1;
        return std::min(static_cast<int>(int64_t{at} * cells / size), cells - 1) + 1;
    };
    const int halfRow = cell(y - fit.y, fit.height, 2 * kRows);  // 1..50
    // Half row 3 is row 2 with half 0 (upper), half row 4 is row 2 with half 1 (lower).
    return {(halfRow + 1) / 2, cell(x - fit.x, fit.width, kColumns), (halfRow + 1) % 2};
}

// Shrinking 3 pixels to 2, drawn pixel 0 takes source pixels 0 and 1 with weights 171 and 85, and
// pixel 1 takes 1 and 2 with 85 and 171.
FrameReducer::Axis FrameReducer::MakeAxis(int from, int to) {
    Axis a;
    a.from = from;
    a.to = to;
    a.taps = (from + to - 1) / to + 1;  // the most source pixels one drawn pixel touches
    a.first.resize(static_cast<size_t>(to));
    a.count.resize(static_cast<size_t>(to));
    a.weights.assign(static_cast<size_t>(to) * static_cast<size_t>(a.taps), 0);
    // Drawn pixel d covers source [d * from, (d + 1) * from) in units of
    // 1/to of a source pixel; source pixel s covers [s * to, (s + 1) * to).
    for (int d = 0; d < to; ++d) {
        const int64_t start = int64_t{d} * from, end = start + from;
        const int s0 = static_cast<int>(start / to);
        const int s1 = static_cast<int>((end + to - 1) / to);
        a.first[static_cast<size_t>(d)] = s0;
        a.count[static_cast<size_t>(d)] = s1 - s0;
        uint16_t* w = &a.weights[static_cast<size_t>(d) * static_cast<size_t>(a.taps)];
        int given = 0;
        for (int s = s0; s < s1; ++s) {
            const int64_t covered =
                std::min(end, int64_t{s + 1} * to) - std::max(start, int64_t{s} * to);
            // The last source pixel gets what is left of 256 instead of its own rounded share, so
            // rounding does not darken or brighten an even area. The max keeps a negative rest
            // from wrapping in uint16_t.
            const int weight = s + 1 == s1 ? std::max(0, 256 - given)
                                           : static_cast<int>((covered * 256 + from / 2) / from);
            w[s - s0] = static_cast<uint16_t>(weight);
            given += weight;
        }
    }
    return a;
}

FrameReducer::FrameReducer(int sourceWidth, int sourceHeight, int width, int height)
    : x_(MakeAxis(sourceWidth, width)),
      y_(MakeAxis(sourceHeight, height)),
      sourceWidth_(sourceWidth) {}

// The low edge rounds down and the high edge up, so partly touched pixels are included: from 3 to
// 2, source pixel 1 alone reaches both drawn pixels.
FrameReducer::Rect FrameReducer::Reached(Rect s) const {
    const auto low = [](const Axis& a, int at) {
        return std::clamp(static_cast<int>(int64_t{at} * a.to / a.from), 0, a.to);
    };
    const auto high = [](const Axis& a, int at) {
        return std::clamp(static_cast<int>((int64_t{at} * a.to + a.from - 1) / a.from), 0, a.to);
    };
    return {low(x_, s.x0), low(y_, s.y0), high(x_, s.x1), high(y_, s.y1)};
}

// The area is in drawn pixels and must lie within the drawn size, since its edges index the axis
// tables. The source pointer is to the whole picture's first pixel, while out is to the area's top
// left; pitch counts pixels, not bytes.
void FrameReducer::Reduce(const uint32_t* source, Rect area, uint32_t* out, ptrdiff_t pitch) const {
    if (area.x0 >= area.x1 || area.y0 >= area.y1) return;
    // Each drawn row: the source rows it covers blended into one row of
    // channel sums (out of 256), then each drawn pixel blended from those.
    const int sx0 = x_.first[static_cast<size_t>(area.x0)];
    const int sx1 =
        x_.first[static_cast<size_t>(area.x1 - 1)] + x_.count[static_cast<size_t>(area.x1 - 1)];
    // Only the source columns the area needs, three channels each, hence the - sx0 in the index
    // below.
    std::vector<uint32_t> sums(static_cast<size_t>(sx1 - sx0) * 3);
    for (int y = area.y0; y < area.y1; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const size_t yi = static_cast<size_t>(y);
        const uint16_t* wy = &y_.weights[yi * static_cast<size_t>(y_.taps)];
        for (int k = 0; k < y_.count[yi]; ++k) {
            const uint32_t* row =
                source + static_cast<ptrdiff_t>(y_.first[yi] + k) * sourceWidth_ + sx0;
            for (int s = 0; s < sx1 - sx0; ++s) {
                const uint32_t p = row[s];
                uint32_t* sum = &sums[static_cast<size_t>(s) * 3];
                sum[0] += wy[k] * ((p >> 16) & 0xFF);
                sum[1] += wy[k] * ((p >> 8) & 0xFF);
                sum[2] += wy[k] * (p & 0xFF);
            }
        }
        uint32_t* line = out + static_cast<ptrdiff_t>(y - area.y0) * pitch;
        for (int x = area.x0; x < area.x1; ++x) {
            const size_t xi = static_cast<size_t>(x);
            const uint16_t* wx = &x_.weights[xi * static_cast<size_t>(x_.taps)];
            uint32_t r = 0, g = 0, b = 0;
            for (int k = 0; k < x_.count[xi]; ++k) {
                const uint32_t* sum = &sums[static_cast<size_t>(x_.first[xi] + k - sx0) * 3];
                r += wx[k] * sum[0];
                g += wx[k] * sum[1];
                b += wx[k] * sum[2];
            }
            // Both passes weigh by 256, so the sums are out of 65536 and 32768 rounds to nearest.
            // White reaches 255 * 65536, which fits in 32 bits; the top byte is left 0.
            line[x - area.x0] =
                ((r + 32768) >> 16) << 16 | ((g + 32768) >> 16) << 8 | ((b + 32768) >> 16);
        }
    }
}

}  // namespace platform
