// The picture codecs' module: the codecs themselves, handed out as a table.
#include "formats/picture_module.h"

extern "C" __attribute__((visibility("default"))) const formats::PictureCodecs*
VitranoPictureCodecs() {
    static const formats::PictureCodecs codecs = {formats::IsPictureFile, formats::ImportPicture,
                                                  formats::EncodePng};
    return &codecs;
}
