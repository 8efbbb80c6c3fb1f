/*
 * Reads and writes whole files in binary mode, so line ends and zero bytes pass through unchanged;
 * an empty file reads as an empty string, not as nullopt.
 */
#include "support/file_text.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace win16 {

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  std::ostringstream contents;
  contents << stream.rdbuf();
  return contents.str();
}

void WriteFileText(const std::filesystem::path& file, std::string_view contents) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Flushing here brings out write errors that the destructor would swallow.
  if (!stream.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace win16
