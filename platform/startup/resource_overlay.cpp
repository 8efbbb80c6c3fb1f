#include "startup/resource_overlay.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include "gdi/dib_file_check.h"
#include "kernel/resource_names.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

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

std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

// Why the folder or a file is not the user's own alone: another owner, or others may write it.
std::optional<std::string> NotOwnAlone(const struct stat& status) {
  if (status.st_uid != geteuid()) {
    return "belongs to uid " + std::to_string(status.st_uid) + ", not to this user (uid " +
           std::to_string(geteuid()) + ")";
  }
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return "others than its owner may write it (mode " + ModeText(status.st_mode) + ")";
  }
  return std::nullopt;
}

// What the overlay does not carry: only the pictures and their count are taken from it, so
// that no file of it changes the module's other texts (a section name, a file name). nullopt
// for a resource it carries.
std::optional<std::string> NotCarried(const OverlayName& resource) {
  if (resource.type == OverlayType::String) {
    if (resource.id == kPictureCountString) return std::nullopt;
    return "of the strings only the count of pictures, " +
           OverlayFileName({OverlayType::String, kPictureCountString}) + ", is read";
  }
  if (resource.id >= kFirstPictureId && resource.id < kFirstPictureId + kMostPictures) {
    return std::nullopt;
  }
  return "the pictures are " + OverlayFileName({OverlayType::Dib, kFirstPictureId}) + " to " +
         OverlayFileName({OverlayType::Dib, kFirstPictureId + kMostPictures - 1});
}

// The folder opened, or -1 with a notice saying why it is not used (none for a default folder
// that does not exist: it is only a place to look). A link to the folder is followed, as a user
// who keeps the pictures on another disk would link them; what counts is the folder reached,
// checked on the opened descriptor, so the link cannot be swung after the check.
int OpenOwnFolder(const OverlayLocation& location, std::vector<std::string>& notices) {
  std::string path = location.folder.string();
  while (path.size() > 1 && path.ends_with('/')) path.pop_back();
  std::string setting = location.named ? "WIN16_RESOURCES " : "";
  auto refuse = [&](const std::string& reason) {
    notices.push_back(setting + path + ": " + reason + "; the built-in pictures are used");
    return -1;
  };
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    if (!location.named && error == ENOENT) return -1;
    return refuse(std::strerror(error));
  }
  struct stat status {};
  std::optional<std::string> problem =
      fstat(fd, &status) != 0 ? std::strerror(errno) : NotOwnAlone(status);
  if (problem) {
    close(fd);
    return refuse(*problem);
  }
  return fd;
}

struct ReadOutcome {
  std::optional<std::vector<BYTE>> bytes;
  std::string problem;
  bool notOwn = false;  // the file is not the user's alone, which stops the whole overlay
};

// The whole file, or why it cannot be had. The file is opened without following a link and
// checked on the open descriptor, so what is checked is what is read.
ReadOutcome ReadFileAt(int folder, const std::string& name, off_t largest) {
  FileDescriptor file(
      openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY));
  struct stat status {};
  if (file.get() < 0 || fstat(file.get(), &status) != 0) {
    if (errno == ELOOP) return {std::nullopt, "a symbolic link", true};
    return {std::nullopt, std::strerror(errno)};
  }
  if (!S_ISREG(status.st_mode)) return {std::nullopt, "not a regular file"};
  if (std::optional<std::string> problem = NotOwnAlone(status)) {
    return {std::nullopt, *problem, true};
  }
  if (status.st_size > largest) {
    return {std::nullopt, "larger than " + std::to_string(largest) + " bytes"};
  }
  std::vector<BYTE> bytes(static_cast<std::size_t>(status.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = read(file.get(), bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0)
      return {std::nullopt, got < 0 ? std::strerror(errno) : "changed while it was read"};
    done += static_cast<std::size_t>(got);
  }
  return {std::move(bytes), {}};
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

std::string StringOf(const ModuleDefinition& module, UINT id) {
  for (const StringEntry& entry : module.resources.strings) {
    if (entry.id == id) return entry.text;
  }
  return {};
}

// How many pictures the count text names, read as the module reads it (blanks and tabs, a sign,
// decimal digits, the low 16 bits), within the pictures an overlay can hold.
unsigned PictureCount(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t");
  text.remove_prefix(at == std::string_view::npos ? text.size() : at);
  bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  auto count = static_cast<std::int16_t>(value & 0xFFFF);
  if (negative) count = static_cast<std::int16_t>(-count);
  return static_cast<unsigned>(std::clamp<int>(count, 0, kMostPictures));
}

// Why a picture file that passed the bitmap checks is not shown: larger than the screen.
std::optional<std::string> LargerThanScreen(std::span<const BYTE> file,
                                            std::optional<DibSize> screen) {
  if (!screen || file.size() < kBitmapFileHeaderBytes) return std::nullopt;
  std::optional<DibSize> size = ReadDibSize(file.subspan(kBitmapFileHeaderBytes));
  if (!size || (size->width <= screen->width && size->height <= screen->height))
    return std::nullopt;
  return std::to_string(size->width) + " × " + std::to_string(size->height) +
         " pixels, larger than the screen (" + std::to_string(screen->width) + " × " +
         std::to_string(screen->height) + ")";
}

struct OverlayPicture {
  std::string name;
  unsigned id;
  std::vector<BYTE> bytes;
};

ResourceOverlay NotUsed(ResourceOverlay overlay) {
  overlay.files.clear();
  overlay.pictures = 0;
  overlay.used = false;
  return overlay;
}

}  // namespace

ResourceOverlay ReadResourceOverlay(const ModuleDefinition& module, const OverlayLocation& location,
                                    std::optional<DibSize> screen) {
  ResourceOverlay overlay{location, module};
  FileDescriptor folder(OpenOwnFolder(location, overlay.notices));
  if (folder.get() < 0) return overlay;
  const std::filesystem::path& path = location.folder;
  auto say = [&](const FoundFile& found, const std::string& what) {
    overlay.notices.push_back((path / found.name).string() + ": " + what);
  };

  std::vector<OverlayPicture> pictures;
  std::optional<std::string> countText;
  for (const FoundFile& found : ListResourceFiles(folder.get(), path, overlay.notices)) {
    if (std::optional<std::string> unused = NotCarried(found.resource)) {
      say(found, "not used: " + *unused);
      continue;
    }
    bool dib = found.resource.type == OverlayType::Dib;
    ReadOutcome read =
        ReadFileAt(folder.get(), found.name, dib ? kLargestDibFile : kLargestStringFile);
    if (read.notOwn) {
      say(found, read.problem + "; the built-in pictures are used");
      return NotUsed(std::move(overlay));
    }
    if (read.bytes && dib) {
      // The size first: it is read from the header alone.
      std::optional<std::string> bad = LargerThanScreen(*read.bytes, screen);
      if (!bad) bad = BitmapFileProblem(*read.bytes);
      if (bad) read.problem = *bad;
    }
    if (!read.problem.empty()) {
      say(found, "skipped: " + read.problem);
    } else if (dib) {
      pictures.push_back({found.name, found.resource.id, std::move(*read.bytes)});
    } else {
      countText = StringText(*read.bytes);
    }
  }

  unsigned count = PictureCount(countText ? *countText : StringOf(module, kPictureCountString));
  ModuleDefinition replaced = module;
  if (countText) PutString(replaced, kPictureCountString, *countText);
  bool firstPicture = false;
  for (OverlayPicture& picture : pictures) {
    if (picture.id >= kFirstPictureId + count) {
      overlay.notices.push_back((path / picture.name).string() + ": not used: string " +
                                std::to_string(kPictureCountString) + " counts " +
                                std::to_string(count) + " pictures");
      continue;
    }
    overlay.files.push_back(std::make_unique<std::vector<BYTE>>(std::move(picture.bytes)));
    PutDib(replaced, static_cast<WORD>(picture.id), *overlay.files.back());
    firstPicture = firstPicture || picture.id == kFirstPictureId;
    ++overlay.pictures;
  }
  if (!firstPicture) {
    overlay.notices.push_back(path.string() +
                              ": no usable DIB-200.bmp; the built-in pictures are used");
    return NotUsed(std::move(overlay));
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
