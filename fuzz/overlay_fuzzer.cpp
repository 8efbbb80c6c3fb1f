// The picture overlay reader: arbitrary bytes as the first picture of a folder of the user's
// own, beside a count of pictures, read for a 640 × 480 screen: the checks every picture file
// gets (its header, format, colour table and bits, run-length data decoded to its end) and
// the size bound. The overlay is used exactly when the file passes them.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "startup/resource_overlay.h"
#include "win16/module.h"

namespace {

// A folder of this process's own, made once and removed when the run ends.
const std::filesystem::path& OverlayFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "overlay-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] { std::filesystem::remove_all(OverlayFolder()); });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void WriteWhole(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written <= 0) std::abort();
    data += written;
    size -= std::size_t(written);
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace win16;
  const std::filesystem::path& folder = OverlayFolder();
  WriteWhole(folder / "DIB-200.bmp", data, size);
  const std::uint8_t count[] = {'1', '\n'};
  WriteWhole(folder / "STRING-1013.txt", count, sizeof count);
  ResourceOverlay overlay = ReadResourceOverlay(TheModule(), {folder, true}, DibSize{640, 480});
  if (overlay.used != (overlay.pictures == 1)) std::abort();
  return 0;
}
