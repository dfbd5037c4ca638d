// The exports of the File menu: "Save As .BAS", ".C", ".BAT", ".ANS", ".BIN",
// ".XB", ".TXT (UTF-8)" and "Save As Picture (.PNG)" ask for a file name,
// make the design into a program, a batch file, art, text or a picture
// (formats/) and write it.
#pragma once

#include <optional>
#include <string_view>

namespace designer {

// In the File menu's order.
enum class ExportKind { kBasic, kC, kBatch, kAnsi, kBin, kXBin, kText, kPicture };

void SaveAsExportCommand(ExportKind kind);

// The export whose files take the name's extension (from its first point,
// in any letter case: ".ANS" and "Save As .ANS"); nothing for any other name.
struct ExportName {
    std::string_view extension, item;
};
std::optional<ExportName> ExportOfName(std::string_view name);

}  // namespace designer
