// What a resource script declares, as the compiler hands it to the writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rc {

struct StringResource {
  std::uint16_t id;
  std::string text;
};

struct DialogControl {
  std::string text;
  std::int16_t id = 0;
  std::string className;
  std::uint32_t style = 0;
  std::int16_t x = 0, y = 0, width = 0, height = 0;
};

struct DialogResource {
  std::uint16_t id = 0;
  std::int16_t x = 0, y = 0, width = 0, height = 0;
  std::uint32_t style = 0;
  std::string caption;
  std::uint16_t fontPoints = 0;  // 0: no FONT line
  std::string fontFace;
  std::vector<DialogControl> controls;
};

// A resource whose bytes are a file's: an icon (type id 14) or a custom type named by text.
struct FileResource {
  std::uint16_t typeId;  // 0 when the type is named
  std::string typeName;
  std::uint16_t id;
  std::filesystem::path file;  // absolute
  std::uintmax_t size;
};

struct ResourceScript {
  std::vector<StringResource> strings;
  std::vector<DialogResource> dialogs;
  std::vector<FileResource> files;
};

}  // namespace rc
