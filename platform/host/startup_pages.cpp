#include "host/startup_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace win16 {
namespace {

struct Mapping {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  bool fileOnly = false;  // a file's pages, read only, with no page of the process's own
};

void GiveBack(const Mapping& mapping) {
  if (mapping.fileOnly && mapping.end > mapping.start) {
    madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED);
  }
}

}  // namespace

void GiveBackStartupPages() {
  std::ifstream maps("/proc/self/smaps");
  Mapping mapping;
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "Anonymous:") {
      long kilobytes = 0;
      fields >> kilobytes;
      if (kilobytes != 0) mapping.fileOnly = false;
      continue;
    }
    const auto dash = first.find('-');
    if (dash == std::string::npos || first.back() == ':') continue;
    // A mapping's first line: "start-end perms offset device inode path".
    GiveBack(mapping);
    std::string permissions, offset, device, inode, path;
    fields >> permissions >> offset >> device >> inode >> path;
    mapping.start = std::stoull(first.substr(0, dash), nullptr, 16);
    mapping.end = std::stoull(first.substr(dash + 1), nullptr, 16);
    mapping.fileOnly = path.starts_with('/') && permissions.size() == 4 && permissions[1] == '-' &&
                       permissions[3] == 'p';
  }
  GiveBack(mapping);
}

}  // namespace win16
