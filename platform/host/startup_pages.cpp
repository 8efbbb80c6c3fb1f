#include "host/startup_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace win16 {
namespace {

struct Mapping {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  bool fileOnly = false;  // a file's pages, read only, with no page of the process's own
};

// The whole of /proc/self/smaps, read before anything is given back.
std::vector<char> ReadSmaps() {
  std::vector<char> text;
  const int file = open("/proc/self/smaps", O_RDONLY | O_CLOEXEC);
  if (file < 0) return text;
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    const std::size_t used = text.size();
    text.resize(used + kChunk);
    const ssize_t got = read(file, text.data() + used, kChunk);
    text.resize(used + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got <= 0) break;
  }
  close(file);
  return text;
}

std::string_view Field(std::string_view& line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return line = {};
  line.remove_prefix(start);
  const std::size_t end = std::min(line.find(' '), line.size());
  const std::string_view field = line.substr(0, end);
  line.remove_prefix(end);
  return field;
}

std::uintptr_t Hexadecimal(std::string_view digits) {
  std::uintptr_t value = 0;
  for (char digit : digits) {
    const int nibble = digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
    value = value * 16 + static_cast<std::uintptr_t>(nibble);
  }
  return value;
}

// The mappings that hold only a file's pages.
std::vector<Mapping> FileOnlyMappings(std::string_view smaps) {
  std::vector<Mapping> found;
  Mapping mapping;
  auto keep = [&] {
    if (mapping.fileOnly && mapping.end > mapping.start) found.push_back(mapping);
  };
  while (!smaps.empty()) {
    const std::size_t newline = std::min(smaps.find('\n'), smaps.size());
    std::string_view line = smaps.substr(0, newline);
    smaps.remove_prefix(std::min(newline + 1, smaps.size()));
    const std::string_view first = Field(line);
    if (first == "Anonymous:") {
      if (Field(line) != "0") mapping.fileOnly = false;
      continue;
    }
    const std::size_t dash = first.find('-');
    if (dash == std::string_view::npos || first.ends_with(':')) continue;
    // A mapping's first line: "start-end perms offset device inode path".
    keep();
    const std::string_view permissions = Field(line);
    Field(line);  // offset
    Field(line);  // device
    Field(line);  // inode
    const std::string_view path = Field(line);
    mapping.start = Hexadecimal(first.substr(0, dash));
    mapping.end = Hexadecimal(first.substr(dash + 1));
    mapping.fileOnly = path.starts_with('/') && permissions.size() == 4 && permissions[1] == '-' &&
                       permissions[3] == 'p';
  }
  keep();
  return found;
}

}  // namespace

void GiveBackStartupPages() {
  // Everything is read and parsed first, so that the code doing it is not brought back in
  // after its pages went.
  const std::vector<char> smaps = ReadSmaps();
  for (const Mapping& mapping : FileOnlyMappings(std::string_view(smaps.data(), smaps.size()))) {
    madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED);
  }
}

}  // namespace win16
