// PNG pictures where no PNG library is built in (the page).
#include "formats/png_file.h"

namespace formats {

bool EncodePng(const IndexedPicture&, const std::array<uint32_t, 16>&, std::string& png,
               std::string& error) {
    png.clear();
    error = "the page writes no pictures: the designer on a desktop does";
    return false;
}

}  // namespace formats
