// How the 640x350 frame fills a display area: at a whole factor where one
// fits exactly; between whole factors at the largest size that fits with the
// aspect kept, drawn sharp at the next whole factor and taken down to that
// size once by area averaging. And the cell under a pointer in the area.
// No display system here: the window and any other display share the rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct FrameFit {
    int x = 0, y = 0;           // the drawn frame's top left in the area
    int width = 0, height = 0;  // its drawn size
    int factor = 1;             // the whole factor the cells are drawn at
    bool Exact() const;         // drawn at the factor itself, nothing filtered
};

// The frame in an area of `width` x `height` pixels, centred.
FrameFit FitFrame(int width, int height);

// The largest whole factor at which the frame fits the area; at least 1.
int WholeFactorWithin(int width, int height);

// The cell (1-based) under area pixel (x, y), and the half of it (0 upper,
// 1 lower) for drawing in half-block pixels; a point beside the frame
// counts as the nearest cell on the edge.
struct CellPosition {
    int row = 1, column = 1;
    int half = 0;
    bool operator==(const CellPosition&) const = default;
};
CellPosition CellAt(const FrameFit& fit, int x, int y);

// Takes a frame drawn at its whole factor down to its fitted size: every
// drawn pixel is the average of the source pixels it covers, weighted by
// how much of each it covers. Pixels are 0xRRGGBB. Hand-written rather than
// a library's stretch: a changed cell is taken down on its own, and only
// the frame's one mapping of drawn to source pixels, not a stretch of the
// cell's own rectangle, joins it seamlessly to the cells around it.
class FrameReducer {
public:
    FrameReducer() = default;
    FrameReducer(int sourceWidth, int sourceHeight, int width, int height);

    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    };
    // The drawn pixels that a changed rectangle of source pixels reaches.
    Rect Reached(Rect source) const;
    // Computes the drawn pixels of `area` from `source` (rows of the source
    // width) into `out`, whose first pixel is the area's top left and whose
    // rows are `pitch` pixels apart.
    void Reduce(const uint32_t* source, Rect area, uint32_t* out, ptrdiff_t pitch) const;

private:
    // Per axis: for each drawn pixel its first source pixel and the weights
    // (out of 256) of the ones it covers from there.
    struct Axis {
        std::vector<int> first;
        std::vector<int> count;
        std::vector<uint16_t> weights;  // `taps` for each drawn pixel
        int taps = 0;
        int from = 0, to = 0;
    };
    static Axis MakeAxis(int from, int to);
    Axis x_, y_;
    int sourceWidth_ = 0;
};

}  // namespace platform
