// Pictures of foreign files and the windows a design takes of them.
#include "formats/picture.h"

#include <algorithm>

namespace formats {

namespace {

// Grey on black, for cells that nothing was drawn in, both in a window and in the rows a canvas
// grows by.
constexpr uint8_t kBlankAttribute = 0x07;

}  // namespace

// Starts from a blank screen and copies only the overlap: row 20 of a 30-row picture fills screen
// rows 0 to 9 and leaves the rest blank.
std::string PictureWindow(const Picture& picture, int row, int column) {
    std::string screen = BlankScreen(kBlankAttribute);
    for (int r = 0; r < kRows && row + r < picture.height; ++r) {
        if (row + r < 0) continue;
        // Clips to the picture's columns. At width 160, column 100 copies cells 100 to 159; column
        // -5 copies cells 0 to 74 and puts them from screen column 5 on.
        const int first = std::max(column, 0), last = std::min(column + kColumns, picture.width);
        if (first >= last) continue;
        const size_t from = (static_cast<size_t>(row + r) * picture.width + first) * 2;
        const size_t to = (static_cast<size_t>(r) * kColumns + (first - column)) * 2;
        std::copy_n(picture.cells.begin() + static_cast<std::ptrdiff_t>(from), (last - first) * 2,
                    screen.begin() + static_cast<std::ptrdiff_t>(to));
    }
    return screen;
}

std::vector<std::string> WindowNotes(const Picture& picture, int row, int column) {
    std::vector<std::string> notes;
    // `first` is 0-based but the text counts from 1: row 5 of a 60-row picture reads "rows 6 to 30
    // of the file's 60".
    auto note = [&notes](int first, int size, int whole, const char* what) {
        if (first == 0 && size >= whole) return;
        const int last = std::min(first + size, whole);
        if (first == 0)
            notes.push_back("Only the first " + std::to_string(size) + " " + what +
                            " of the file could be shown.");
        else
            notes.push_back("Only " + std::string(what) + " " + std::to_string(first + 1) + " to " +
                            std::to_string(last) + " of the file's " + std::to_string(whole) +
                            " could be shown.");
    };
    note(row, kRows, picture.height, "rows");
    note(column, kColumns, picture.width, "columns");
    return notes;
}

// tallest_ is worked out from the clamped width_, so width_ must stay declared before it. At width
// 80 the limit is 4194304 / 80, that is 52428 rows.
PictureCanvas::PictureCanvas(int width)
    : width_(std::clamp(width, 1, kWidestPicture)),
      tallest_(static_cast<int64_t>(kLargestPictureCells / static_cast<size_t>(width_))) {
    picture_.width = width_;
}

void PictureCanvas::Put(int64_t row, int64_t column, uint8_t character, uint8_t attribute) {
    if (row < 0 || column < 0) return;
    // Cells past a limit are dropped but remembered, so that Take can say so; negative positions
    // are dropped without a note.
    if (column >= width_) {
        columnsCut_ = true;
        return;
    }
    if (row >= tallest_) {
        rowsCut_ = true;
        return;
    }
    const size_t rowBytes = static_cast<size_t>(width_) * 2;
    // Writing below the last row also creates the rows skipped in between, as blanks.
    if (row >= picture_.height) {
        picture_.height = static_cast<int>(row) + 1;
        const size_t old = picture_.cells.size();
        picture_.cells.resize(static_cast<size_t>(picture_.height) * rowBytes, ' ');
        // The resize filled both bytes of each new cell with spaces; the odd offsets are the
        // attributes, and `old` is even because it is a whole number of rows.
        for (size_t i = old + 1; i < picture_.cells.size(); i += 2)
            picture_.cells[i] = static_cast<char>(kBlankAttribute);
    }
    const size_t at = static_cast<size_t>(row) * rowBytes + static_cast<size_t>(column) * 2;
    picture_.cells[at] = static_cast<char>(character);
    picture_.cells[at + 1] = static_cast<char>(attribute);
}

// Height and cells go together, since Put takes the size of one from the other. The cut marks
// stay, so what was dropped before an erase is still noted.
void PictureCanvas::Clear() {
    picture_.height = 0;
    picture_.cells.clear();
}

// Adds to the caller's notes without clearing them, and moves the cells out, so the canvas is not
// to be drawn on afterwards.
Picture PictureCanvas::Take(std::vector<std::string>& notes) && {
    if (rowsCut_)
        notes.push_back("The picture is taller than Vitrano reads: only its first " +
                        std::to_string(tallest_) + " rows were read.");
    if (columnsCut_)
        notes.push_back("The picture is wider than Vitrano reads: only its first " +
                        std::to_string(width_) + " columns were read.");
    return std::move(picture_);
}

}  // namespace formats
