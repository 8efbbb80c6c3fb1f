// Where a program's resource overlay lives and how its files are named. The platform reads the
// folder before the module starts; brindlemark-pictures writes it. Both share these rules.
//
// One file per resource, named by type and id:
//   DIB-<id>.bmp       resource "DIB" <id>: a whole bitmap file, as the module stores its own
//   STRING-<id>.txt    string <id>: the file's text, without its last line end
// The folder and its files must be the user's own, writable by nobody else.
// Type names match without regard to letter case; files with other names are not resources.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace win16 {

// What an overlay carries: the pictures, DIB kFirstPictureId onward (at most kMostPictures of
// them), and their count, string kPictureCountString. Nothing else in the folder is used.
constexpr unsigned kFirstPictureId = 200;
constexpr unsigned kMostPictures = 20;
constexpr unsigned kPictureCountString = 1013;

// Reads one environment variable; null when it is unset.
using EnvironmentLookup = const char* (*)(const char* name);

struct OverlayLocation {
  std::filesystem::path folder;
  bool named = false;  // WIN16_RESOURCES gave it, rather than the default
};

// WIN16_RESOURCES when set, else ${XDG_DATA_HOME:-$HOME/.local/share}/PROGRAM/pictures. The
// default is only a place to look: it need not exist.
OverlayLocation OverlayFolder(EnvironmentLookup lookup, std::string_view program);

enum class OverlayType { Dib, String };

struct OverlayName {
  OverlayType type;
  unsigned id;  // 1 to 65535
};

// What a file name in the folder stands for. nullopt for a file that is no resource; a name of
// a known type with a bad id or extension gives `problem`, so the file can be reported.
std::optional<OverlayName> ParseOverlayName(std::string_view fileName, std::string& problem);

std::string OverlayFileName(OverlayName name);

}  // namespace win16
