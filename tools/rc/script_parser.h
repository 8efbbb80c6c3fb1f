// Reads a resource script:
//
//   STRINGTABLE BEGIN id, "text" ... END
//   id DIALOG x, y, width, height
//     STYLE number  CAPTION "text"  FONT points, "face"
//   BEGIN CONTROL "text", id, "class", style, x, y, width, height ... END
//   id ICON "file.ico"
//   id TYPENAME "file"      (a custom type named by text, such as DIB)
//
// Numbers are decimal or 0x hexadecimal, may be negative, and may be joined with '|'. Load
// options (PRELOAD, LOADONCALL, MOVEABLE, FIXED, DISCARDABLE, PURE, IMPURE) may follow a type
// and are ignored; the platform keeps every resource in memory. { } may stand for BEGIN END.
#pragma once

#include <filesystem>
#include <string_view>

#include "resource_script.h"

namespace rc {

// Files are found relative to the script's directory. Throws ScriptError on the first fault:
// an unknown keyword, a bad or out-of-range number, a missing or bad file, an unterminated
// string, a block without END, a duplicate id.
ResourceScript ParseScript(std::string_view source, const std::filesystem::path& script);

}  // namespace rc
