// The program's picture codecs: stand-ins that load the real ones from their
// module beside the program the first time one is called, so that a start
// loads none of the libraries they need. A module that cannot be loaded is
// said in the answer: no picture is read or written, nothing else changes.
#include <dlfcn.h>

#include "base/program_directory.h"
#include "formats/picture_module.h"

namespace formats {
namespace {

struct Loaded {
    const PictureCodecs* codecs = nullptr;
    std::string failure;  // why the module could not be loaded
};

const Loaded& Module() {
    static const Loaded loaded = [] {
        Loaded l;
        const std::string failed =
            std::string("The picture codecs (") + kPictureModuleFile + ") could not be loaded: ";
        const std::string directory = platform::ProgramDirectory();
        if (directory.empty()) {
            l.failure = failed + "the program's own directory is unknown.";
            return l;
        }
        // The module beside this program, never one found on a search path;
        // every symbol bound now. It stays loaded for the rest of the run.
        void* module =
            dlopen((directory + "/" + kPictureModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL);
        void* entry = module ? dlsym(module, kPictureCodecsName) : nullptr;
        if (!entry) {
            l.failure = failed + dlerror();
            return l;
        }
        l.codecs = reinterpret_cast<const PictureCodecs* (*)()>(entry)();
        return l;
    }();
    return loaded;
}

}  // namespace

bool IsPictureFile(std::string_view file) {
    const Loaded& m = Module();
    return m.codecs && m.codecs->isPictureFile(file);
}

PictureImport ImportPicture(std::string_view file, const PictureImportOptions& options) {
    const Loaded& m = Module();
    if (!m.codecs) return PictureImport{{}, m.failure};
    return m.codecs->importPicture(file, options);
}

bool EncodePng(const IndexedPicture& picture, const std::array<uint32_t, 16>& palette,
               std::string& png, std::string& error) {
    const Loaded& m = Module();
    if (!m.codecs) {
        png.clear();
        error = m.failure;
        return false;
    }
    return m.codecs->encodePng(picture, palette, png, error);
}

}  // namespace formats
