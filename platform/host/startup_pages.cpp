#include "host/startup_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace win16 {
namespace {

struct Mapping {
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
  bool fileOnly = false;  // a file's pages, read only, with no page of the process's own
};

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

// Reads the mappings of /proc/self/smaps a line at a time, through a buffer of one page:
// the whole text would cost more memory than most of what it lets go.
class MappingReader {
 public:
  MappingReader() : file_(open("/proc/self/smaps", O_RDONLY | O_CLOEXEC)) {}
  ~MappingReader() {
    if (file_ >= 0) close(file_);
  }
  MappingReader(const MappingReader&) = delete;
  MappingReader& operator=(const MappingReader&) = delete;

  // The mappings that hold only a file's pages.
  std::vector<Mapping> FileOnly() {
    std::vector<Mapping> found;
    Mapping mapping;
    auto keep = [&] {
      if (mapping.fileOnly && mapping.end > mapping.start) found.push_back(mapping);
    };
    for (std::string_view line; NextLine(line);) {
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
      mapping.fileOnly = path.starts_with('/') && permissions.size() == 4 &&
                         permissions[1] == '-' && permissions[3] == 'p';
    }
    keep();
    return found;
  }

 private:
  // The next line, without its end; false at the end of the file. Of a line longer than the
  // buffer (a path of thousands of bytes) only the start comes, which holds every field read.
  bool NextLine(std::string_view& line) {
    for (;;) {
      const std::string_view waiting(buffer_ + start_, end_ - start_);
      const std::size_t newline = waiting.find('\n');
      if (newline != std::string_view::npos) {
        start_ += newline + 1;
        if (std::exchange(skipping_, false)) continue;  // the rest of a line already cut
        line = waiting.substr(0, newline);
        return true;
      }
      if (waiting.size() == sizeof buffer_) {
        start_ = end_ = 0;
        if (std::exchange(skipping_, true)) continue;
        line = waiting;  // read before the buffer fills again
        return true;
      }
      std::memmove(buffer_, waiting.data(), waiting.size());
      start_ = 0;
      end_ = waiting.size();
      const ssize_t got = file_ < 0 ? 0 : read(file_, buffer_ + end_, sizeof buffer_ - end_);
      if (got <= 0) {
        if (end_ == 0 || skipping_) return false;
        line = std::string_view(buffer_, end_);
        end_ = 0;
        return true;
      }
      end_ += static_cast<std::size_t>(got);
    }
  }

  int file_;
  char buffer_[4096];
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  bool skipping_ = false;  // the rest of a cut line
};

}  // namespace

void GiveBackStartupPages() {
  // Everything is read first, so that the code reading it is not brought back in after its
  // pages went.
  for (const Mapping& mapping : MappingReader().FileOnly()) {
    madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start, MADV_DONTNEED);
  }
}

}  // namespace win16
