/*
 * Maps resources to file names and back through one table, so a name from OverlayFileName parses
 * to the same type and id. OverlayFolder chooses the folder from the environment alone and doesn't
 * look at the disk.
 */
#include "startup/overlay_layout.h"

#include <strings.h>
#include <charconv>

namespace win16 {
namespace {

constexpr unsigned kLargestId = 0xFFFF;

struct TypeSpelling {
  OverlayType type;
  std::string_view prefix;
  std::string_view extension;
};

constexpr TypeSpelling kTypes[] = {
    {OverlayType::Dib, "DIB-", ".bmp"},
    {OverlayType::String, "STRING-", ".txt"},
};

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && strncasecmp(text.data(), start.data(), start.size()) == 0;
}

// A leading zero is refused, which rules out id 0 and leaves each id one spelling: "0200" can't
// stand beside "200" for the same resource.
std::optional<unsigned> ParseId(std::string_view digits) {
  unsigned id = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  bool whole = error == std::errc() && end == digits.data() + digits.size();
  if (!whole || digits.empty() || digits[0] == '0' || id > kLargestId) return std::nullopt;
  return id;
}

}  // namespace

OverlayLocation OverlayFolder(EnvironmentLookup lookup, std::string_view program) {
  const char* named = lookup("WIN16_RESOURCES");
  if (named != nullptr && *named != '\0') return {named, true};
  std::filesystem::path data;
  const char* xdgData = lookup("XDG_DATA_HOME");
  if (xdgData != nullptr && *xdgData != '\0') {
    data = xdgData;
  } else {
    const char* home = lookup("HOME");
    data = std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share";
  }
  return {data / program / "pictures", false};
}

// `problem` is written only when the prefix fits and the rest doesn't, so the caller must pass it
// in empty to tell a misnamed resource from a file of no concern. "dib-200.BMP" gives Dib 200,
// while "notes.txt" gives nullopt and no problem.
std::optional<OverlayName> ParseOverlayName(std::string_view fileName, std::string& problem) {
  for (const TypeSpelling& spelling : kTypes) {
    if (!StartsWithIgnoringCase(fileName, spelling.prefix)) continue;
    std::string_view rest = fileName.substr(spelling.prefix.size());
    std::size_t dot = rest.find('.');
    // The extension runs from the first dot, and its length is compared below because the prefix
    // test alone would accept more: "DIB-200.bmp.bak" has the extension ".bmp.bak" and is
    // reported.
    std::string_view extension = dot == std::string_view::npos ? "" : rest.substr(dot);
    std::optional<unsigned> id = ParseId(rest.substr(0, dot));
    if (!id || extension.size() != spelling.extension.size() ||
        !StartsWithIgnoringCase(extension, spelling.extension)) {
      problem = "not a resource file name: expected " + std::string(spelling.prefix) + "<id>" +
                std::string(spelling.extension) + " with an id from 1 to 65535";
      return std::nullopt;
    }
    return OverlayName{spelling.type, *id};
  }
  return std::nullopt;
}

std::string OverlayFileName(OverlayName name) {
  for (const TypeSpelling& spelling : kTypes) {
    if (spelling.type == name.type) {
      return std::string(spelling.prefix) + std::to_string(name.id) +
             std::string(spelling.extension);
    }
  }
  // Reached only for a type that has no row in kTypes.
  return {};
}

}  // namespace win16
