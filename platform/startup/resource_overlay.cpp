/*
 * Lays the user's resource files over a copy of the module's own resources. ReadResourceOverlay
 * opens the folder once, lists it, then reads and checks each file through that same descriptor
 * and puts it in the copy. A file that can't be used costs a notice and is skipped, but the copy
 * replaces the module only when picture 200 was among the usable ones. The overlay owns the bitmap
 * bytes that its module points to, so it must outlive any use of that module.
 */
#include "startup/resource_overlay.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "gdi/dib_file_check.h"
#include "kernel/resource_names.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

constexpr unsigned kFirstPictureId = 200;
// Both limits are compared with the size from fstat before a buffer is allocated, so an oversized
// file costs no memory.
constexpr off_t kLargestDibFile = 64 * 1024 * 1024;
constexpr off_t kLargestStringFile = 4096;

// A file descriptor closed when it goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the same number twice, the second time perhaps after another file has been
  // given it.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

struct FoundFile {
  std::string name;
  OverlayName resource;
};

// The resource files in the folder, by name, and a notice for each misnamed one. The names are
// read through the open folder, so a set replaced while it is read is never mixed with the next.
std::vector<FoundFile> ListResourceFiles(int folder, const std::filesystem::path& path,
                                         std::vector<std::string>& notices) {
  std::vector<FoundFile> found;
  // closedir also closes the descriptor the listing was made from, so it gets a duplicate and
  // `folder` stays open for the openat calls that follow. When no listing can be made the result
  // is empty, and the caller ends up with the built-in pictures.
  DIR* listing = fdopendir(dup(folder));
  if (listing == nullptr) return found;
  while (const dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    std::string problem;
    std::optional<OverlayName> resource = ParseOverlayName(name, problem);
    if (resource) found.push_back({name, *resource});
    if (!problem.empty()) notices.push_back((path / name).string() + ": skipped: " + problem);
  }
  closedir(listing);
  // readdir promises no order. Sorting makes the notices come out alike on each run and settles
  // names that differ only in letter case: "DIB-5.bmp" sorts before "dib-5.bmp", so the second is
  // put in last and wins.
  std::sort(found.begin(), found.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return found;
}

// The whole file, or nullopt with `problem` set.
std::optional<std::vector<BYTE>> ReadFileAt(int folder, const std::string& name, off_t largest,
                                            std::string& problem) {
  // Without O_NONBLOCK the open of a FIFO that has no writer would hang the start; with it the
  // call returns and the file type test below refuses the file.
  FileDescriptor file(openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  if (file.get() < 0 || fstat(file.get(), &status) != 0) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    problem = "not a regular file";
    return std::nullopt;
  }
  if (status.st_size > largest) {
    problem = "larger than " + std::to_string(largest) + " bytes";
    return std::nullopt;
  }
  std::vector<BYTE> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  // read may give fewer bytes than asked for, so the loop goes on until the size seen by fstat is
  // filled. An end of file before that means the file shrank, and a half-read picture is refused.
  // An empty file skips the loop and gives an empty vector.
  while (done < bytes.size()) {
    ssize_t got = read(file.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      problem = got < 0 ? std::strerror(errno) : "changed while it was read";
      return std::nullopt;
    }
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

// A string file holds the text on one line; its line end is not part of it.
std::string StringText(const std::vector<BYTE>& bytes) {
  std::string text(bytes.begin(), bytes.end());
  // The line feed goes first, as a carriage return is at the end only once it is gone: "Hi\r\n"
  // becomes "Hi". One line end at most is removed, so "Hi\n\n" keeps its first.
  if (text.ends_with('\n')) text.pop_back();
  if (text.ends_with('\r')) text.pop_back();
  return text;
}

bool IsDibType(const ResourceKey& type) {
  return ResourceKeyMatches(type, "DIB");
}

// Only the span is stored, not the bytes, so the caller must keep the buffer alive as long as the
// module. An entry with the same type and id is changed in place; a new id is appended.
void PutDib(ModuleDefinition& module, WORD id, std::span<const BYTE> bytes) {
  auto& raw = module.resources.raw;
  auto same = std::find_if(raw.begin(), raw.end(), [id](const RawResource& resource) {
    return IsDibType(resource.type) && ResourceKeyMatches(resource.name, MAKEINTRESOURCE(id));
  });
  if (same != raw.end()) {
    same->bytes = bytes;
  } else {
    raw.push_back({ResourceKey{0, "DIB"}, ResourceKey{id, {}}, bytes});
  }
}

void PutString(ModuleDefinition& module, UINT id, std::string text) {
  auto& strings = module.resources.strings;
  auto same = std::find_if(strings.begin(), strings.end(),
                           [id](const StringEntry& entry) { return entry.id == id; });
  if (same != strings.end()) {
    same->text = std::move(text);
  } else {
    strings.push_back({id, std::move(text)});
  }
}

}  // namespace

ResourceOverlay ReadResourceOverlay(const ModuleDefinition& module,
                                    const OverlayLocation& location) {
  // The result starts out with the module as it was given, so each early return hands back the
  // built-in resources.
  ResourceOverlay overlay{location, module};
  const std::filesystem::path& path = location.folder;
  FileDescriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) {
    // The default folder is only a place to look; a folder the user named should be there.
    if (location.named || errno != ENOENT) {
      std::string setting = location.named ? "WIN16_RESOURCES " : "";
      overlay.notices.push_back(setting + path.string() + ": " + std::strerror(errno) +
                                "; the built-in pictures are used");
    }
    return overlay;
  }

  // Changes go to a copy of their own, so a set that turns out unusable leaves overlay.module
  // untouched.
  ModuleDefinition replaced = module;
  bool firstPicture = false;
  for (const FoundFile& found : ListResourceFiles(folder.get(), path, overlay.notices)) {
    bool dib = found.resource.type == OverlayType::Dib;
    std::string problem;
    std::optional<std::vector<BYTE>> bytes =
        ReadFileAt(folder.get(), found.name, dib ? kLargestDibFile : kLargestStringFile, problem);
    if (bytes && dib) {
      if (std::optional<std::string> bad = BitmapFileProblem(*bytes)) problem = *bad;
    }
    // An empty `problem` also vouches for `bytes`: ReadFileAt sets a reason whenever it gives
    // nullopt, so the dereferences below are reached only with a file that was read.
    if (!problem.empty()) {
      overlay.notices.push_back((path / found.name).string() + ": skipped: " + problem);
      continue;
    }
    if (!dib) {
      PutString(replaced, found.resource.id, StringText(*bytes));
      continue;
    }
    // Each buffer sits behind its own pointer because the module's spans point into it: when the
    // list grows, the pointers move but the vectors stay where they are.
    overlay.files.push_back(std::make_unique<std::vector<BYTE>>(std::move(*bytes)));
    PutDib(replaced, static_cast<WORD>(found.resource.id), *overlay.files.back());
    firstPicture = firstPicture || found.resource.id == kFirstPictureId;
    ++overlay.pictures;
  }
  // Without picture 200 the whole set is dropped, its strings too, since `replaced` is never
  // handed over. Clearing the buffers leaves its spans dangling, which is harmless only because it
  // goes out of use here.
  if (!firstPicture) {
    overlay.notices.push_back(path.string() +
                              ": no usable DIB-200.bmp; the built-in pictures are used");
    overlay.files.clear();
    overlay.pictures = 0;
    return overlay;
  }
  overlay.module = std::move(replaced);
  overlay.used = true;
  return overlay;
}

// Gives "built-in", or a count with the folder, such as "1 picture from" or "3 pictures from" and
// the path. Replaced strings aren't counted.
std::string PictureSetInUse(const ResourceOverlay& overlay) {
  if (!overlay.used) return "built-in";
  return std::to_string(overlay.pictures) + (overlay.pictures == 1 ? " picture" : " pictures") +
         " from " + overlay.location.folder.string();
}

}  // namespace win16
