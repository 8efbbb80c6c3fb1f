// A fresh directory under the system's temporary directory, removed with all it holds when the
// object goes.
#pragma once

#include <filesystem>
#include <string_view>

namespace win16 {

class TempDir {
 public:
  explicit TempDir(std::string_view purpose = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace win16
