#include "kernel/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace win16 {
namespace {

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
  explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  const std::filesystem::path& Path() const { return path_; }
  void Kept() { path_.clear(); }

 private:
  std::filesystem::path path_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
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

// A profile file reached through a symbolic link is replaced where it really lives, so the
// link stays a link.
std::filesystem::path RealLocation(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_symlink(file, error)) return file;
  std::filesystem::path target = std::filesystem::canonical(file, error);
  return error ? file : target;
}

std::filesystem::path Beside(const std::filesystem::path& file, const char* suffix) {
  std::filesystem::path sibling = file;
  sibling += suffix;
  return sibling;
}

bool WriteTemporary(const TemporaryFile& temporary, const std::filesystem::path& replaced,
                    std::string_view text) {
  FileDescriptor out(::open(temporary.Path().c_str(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!out.Valid()) return false;
  struct stat old;
  if (::stat(replaced.c_str(), &old) == 0) ::fchmod(out.Get(), old.st_mode & 07777);
  return WriteAll(out.Get(), text) && ::fsync(out.Get()) == 0 && out.Close();
}

}  // namespace

std::optional<std::string> ReadProfileFile(const std::filesystem::path& file) {
  FileDescriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in.Valid()) {
    if (errno == ENOENT || errno == ENOTDIR) return std::string{};
    return std::nullopt;
  }
  std::string text;
  char chunk[65536];
  for (;;) {
    ssize_t got = ::read(in.Get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

bool RewriteProfileFile(const std::filesystem::path& file, const ProfileEdit& edit,
                        const std::function<void()>& beforeReplace) {
  std::filesystem::path target = RealLocation(file);
  // The lock file stays behind: removing it would race with a writer that has opened it and
  // waits for the lock. A dead holder's lock goes with its process.
  FileDescriptor lock(::open(Beside(target, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!lock.Valid() || !LockExclusively(lock.Get())) return false;

  std::optional<std::string> current = ReadProfileFile(target);
  if (!current) return false;
  std::string updated = edit(*current);
  if (updated == *current) return true;

  // Only the lock holder writes the temporary file, so one name serves; one a crashed writer
  // left is simply overwritten.
  TemporaryFile temporary(Beside(target, ".tmp"));
  if (!WriteTemporary(temporary, target, updated)) return false;
  if (beforeReplace) beforeReplace();
  if (::rename(temporary.Path().c_str(), target.c_str()) != 0) return false;
  temporary.Kept();
  return true;
}

}  // namespace win16
