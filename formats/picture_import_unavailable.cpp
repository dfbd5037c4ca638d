// Pictures into screens where no picture decoder is built in (the page).
#include "formats/picture_import.h"

namespace formats {

bool IsPictureFile(std::string_view) { return false; }

PictureImport ImportPicture(std::string_view, const PictureImportOptions&) {
    return PictureImport{{}, "The page imports no pictures: the designer on a desktop does."};
}

}  // namespace formats
