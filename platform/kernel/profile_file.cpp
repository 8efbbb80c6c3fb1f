#include "kernel/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace win16 {
namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMostLinksFollowed = 40;
constexpr int kTemporaryNameTries = 16;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }

  bool Valid() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  // False when the close reports an error (for a written file: the data may not be there).
  bool Close() {
    if (fd_ < 0) return true;
    bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
  }

 private:
  int fd_;
};

// Removes the temporary file unless the rename took it.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  void Created(std::filesystem::path path) { path_ = std::move(path); }
  const std::filesystem::path& Path() const { return path_; }
  void Kept() { path_.clear(); }

 private:
  std::filesystem::path path_;
};

std::string Reason(int error) {
  return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool LockExclusively(int fd) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// The file that a chain of symbolic links ends at, which need not exist yet. A chain too long
// to follow ends at a link, which the writer then refuses.
std::filesystem::path FollowLinks(std::filesystem::path file) {
  for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) return file;
    std::filesystem::path target = std::filesystem::read_symlink(file, error);
    if (error) return file;
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return file;
}

std::filesystem::path Beside(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path sibling = file;
  sibling += std::string(suffix);
  return sibling;
}

// Opens for reading without waiting (a FIFO's open would wait for a writer) and refuses
// anything but a regular file; errno is EINVAL for the refusal.
int OpenRegularForReading(const std::filesystem::path& file, int followLinks) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | followLinks);
  if (fd < 0) return -1;
  struct stat opened;
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// Reads the whole file into a text of its own size, so a large file takes its size once.
std::optional<std::string> ReadAll(int fd) {
  struct stat opened;
  std::string text;
  if (::fstat(fd, &opened) == 0 && opened.st_size > 0) {
    text.reserve(static_cast<std::size_t>(opened.st_size));
  }
  char chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

// What the target holds now: nullopt (and `failure` set) when it is something other than a
// regular file, cannot be read, or its owner made it read-only. The mode bits are looked at
// themselves, so that a file without a write bit stays as it is for root too.
std::optional<std::string> CurrentText(const std::filesystem::path& target, std::string& failure) {
  struct stat found;
  if (::lstat(target.c_str(), &found) != 0) {
    if (errno == ENOENT) return std::string{};
    failure = Reason(errno);
    return std::nullopt;
  }
  if (S_ISLNK(found.st_mode)) {
    failure = Reason(ELOOP);
    return std::nullopt;
  }
  if (!S_ISREG(found.st_mode)) {
    failure = "not a regular file";
    return std::nullopt;
  }
  if ((found.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    failure = "the file is read-only";
    return std::nullopt;
  }
  FileDescriptor in(OpenRegularForReading(target, O_NOFOLLOW));
  std::optional<std::string> text = in.Valid() ? ReadAll(in.Get()) : std::nullopt;
  if (!text) failure = Reason(errno);
  return text;
}

std::string RandomSuffix() {
  std::uint64_t value;
  if (::getrandom(&value, sizeof value, 0) != sizeof value) {
    // No random bytes to be had: the process and the clock still tell writers apart, and the
    // exclusive create refuses a name that is taken.
    value = std::uint64_t(::getpid()) << 32 ^
            std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".tmp-%016llx", static_cast<unsigned long long>(value));
  return suffix;
}

// Whether `name` is one of the target's temporary files: its name, the suffix's start and
// sixteen hexadecimal digits.
bool IsTemporaryOf(std::string_view name, std::string_view target) {
  constexpr std::string_view kStart = ".tmp-";
  constexpr std::size_t kDigits = 16;
  if (name.size() != target.size() + kStart.size() + kDigits || !name.starts_with(target) ||
      name.substr(target.size(), kStart.size()) != kStart) {
    return false;
  }
  std::string_view digits = name.substr(target.size() + kStart.size());
  return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Removes the temporary files of writers that died before their rename. Every writer holds the
// lock from before it makes its temporary file until that file is renamed or removed, so under
// the lock every one there is a dead writer's: it may hold a password, and nothing else would
// ever remove it.
void RemoveDeadWritersFiles(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  std::string name = target.filename().string();
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
    if (IsTemporaryOf(entry.path().filename().native(), name)) ::unlink(entry.path().c_str());
  }
}

// A new file under a random name beside the target, never one that was there before: a name
// planted in the folder (a link to another file) is not written through. It is made readable
// by its owner only, from its first byte: a settings file may hold a password.
int CreateTemporary(const std::filesystem::path& target, TemporaryFile& temporary) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::filesystem::path name = Beside(target, RandomSuffix());
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      temporary.Created(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// The new file takes the old one's mode and, where the system allows it, its owner; a file new
// to the folder keeps the owner-only mode it was made with.
void KeepOwnerAndMode(int fd, const std::filesystem::path& target) {
  struct stat old;
  if (::stat(target.c_str(), &old) != 0) return;
  ::fchmod(fd, old.st_mode & 07777);
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) ::fchmod(fd, old.st_mode & 0777);
}

bool WriteTemporary(const std::filesystem::path& target, std::string_view text,
                    TemporaryFile& temporary) {
  FileDescriptor out(CreateTemporary(target, temporary));
  if (!out.Valid()) return false;
  KeepOwnerAndMode(out.Get(), target);
  return WriteAll(out.Get(), text) && ::fsync(out.Get()) == 0 && out.Close();
}

// The rename reaches the disk with its folder.
void FlushFolder(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  FileDescriptor directory(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Valid()) ::fsync(directory.Get());
}

std::optional<ProfileWriteFailure> Failed(const std::filesystem::path& file, std::string reason) {
  return ProfileWriteFailure{file, std::move(reason)};
}

}  // namespace

std::optional<std::string> ReadProfileFile(const std::filesystem::path& file) {
  struct stat found;
  if (::stat(file.c_str(), &found) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::string{};
    return std::nullopt;
  }
  if (!S_ISREG(found.st_mode)) return std::string{};
  FileDescriptor in(OpenRegularForReading(file, 0));
  if (!in.Valid()) {
    // Replaced by something else between the look and the open: that reads as no file too.
    if (errno == EINVAL || errno == ENOENT) return std::string{};
    return std::nullopt;
  }
  return ReadAll(in.Get());
}

std::optional<ProfileWriteFailure> RewriteProfileFile(const std::filesystem::path& file,
                                                      const ProfileEdit& edit,
                                                      const std::function<void()>& beforeReplace) {
  std::filesystem::path target = FollowLinks(file);
  // The lock file stays behind: removing it would race with a writer that has opened it and
  // waits for the lock. A dead holder's lock goes with its process.
  FileDescriptor lock(::open(Beside(target, ".lock").c_str(),
                             O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  struct stat lockFile;
  if (!lock.Valid()) return Failed(target, Reason(errno));
  if (::fstat(lock.Get(), &lockFile) != 0 || !S_ISREG(lockFile.st_mode)) {
    return Failed(target, "its lock file is not a regular file");
  }
  if (!LockExclusively(lock.Get())) return Failed(target, Reason(errno));
  RemoveDeadWritersFiles(target);

  std::string failure;
  std::optional<std::string> current = CurrentText(target, failure);
  if (!current) return Failed(target, failure);
  std::string updated = edit(*current);
  if (updated == *current) return std::nullopt;

  TemporaryFile temporary;
  if (!WriteTemporary(target, updated, temporary)) return Failed(target, Reason(errno));
  if (beforeReplace) beforeReplace();
  if (::rename(temporary.Path().c_str(), target.c_str()) != 0) {
    return Failed(target, Reason(errno));
  }
  temporary.Kept();
  FlushFolder(target);
  return std::nullopt;
}

}  // namespace win16
