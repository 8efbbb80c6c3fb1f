// Whole files as bytes, for tests that set up and check profile files, scripts and output.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace win16 {

// nullopt when the file cannot be read (most often: it does not exist).
std::optional<std::string> ReadFileText(const std::filesystem::path& file);
// Throws std::runtime_error naming the file when it cannot be written.
void WriteFileText(const std::filesystem::path& file, std::string_view contents);

}  // namespace win16
