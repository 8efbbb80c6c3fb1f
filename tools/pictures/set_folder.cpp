#include "set_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "bmp_file.h"
#include "escaped_text.h"
#include "startup/overlay_layout.h"

namespace fs = std::filesystem;

namespace {

std::string PictureFile(std::size_t index) {
  return win16::OverlayFileName({win16::OverlayType::Dib, unsigned(kFirstPictureId + index)});
}

// Any name that parses as an overlay file counts, not just the ones WriteSet makes. The parser's
// message is dropped, as a foreign name is no error here.
bool IsSetFile(const std::string& name) {
  std::string problem;
  return name == kSourcesFile || win16::ParseOverlayName(name, problem).has_value();
}

// Writes and flushes to the disk, so the set is whole before it is put in place.
bool WriteDurably(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& problem) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool written = fd >= 0;
  std::size_t done = 0;
  // write may take only part of the bytes, so the loop goes on from `done`. A signal that
  // interrupts it before any byte is taken just means another try.
  while (written && done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    written = put > 0;
    if (written) done += std::size_t(put);
  }
  written = written && fsync(fd) == 0;
  // The message is made before close, which could change errno.
  if (!written) problem = "cannot write " + path.string() + ": " + std::strerror(errno);
  if (fd >= 0) close(fd);
  return written;
}

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Puts `made` in place of `folder`: swapped with the old set in one step when there is one,
// which then goes.
bool PutInPlace(const fs::path& made, const fs::path& folder, std::string& problem) {
  // The exchange needs both folders to exist. Afterwards `made` is the name of the old set, so
  // that is what gets removed; failing to remove it is ignored, because the new set is already in
  // place.
  if (renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) {
    std::error_code ignored;
    fs::remove_all(made, ignored);
    return true;
  }
  // ENOENT here usually means there is no old set to swap with, so a plain rename does.
  if (errno == ENOENT && rename(made.c_str(), folder.c_str()) == 0) return true;
  problem = "cannot put the new set in place at " + folder.string() + ": " + std::strerror(errno);
  return false;
}

// ".NAME" + suffix, beside the set folder NAME: the names of its new folders and its lock.
fs::path Beside(const fs::path& folder, const std::string& suffix) {
  // Appended rather than "." + name: GCC 12 warns falsely (-Wrestrict) on that operator+ once
  // it is inlined.
  std::string hidden = ".";
  hidden += folder.filename().string();
  hidden += suffix;
  return folder.parent_path() / hidden;
}

// An exclusive lock on a file beside the set, held while a new set is made and put in place.
class SetLock {
 public:
  explicit SetLock(const fs::path& folder)
      : fd_(open(Beside(folder, ".lock").c_str(),
                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600)) {
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~SetLock() {
    if (fd_ >= 0) close(fd_);
  }
  SetLock(const SetLock&) = delete;
  SetLock& operator=(const SetLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Removes the new folders that writers killed before they were done left beside the set: under
// the lock every one is a dead writer's, as a live one holds the lock until its folder is in
// place or gone.
void RemoveDeadWritersFolders(const fs::path& folder) {
  std::string start = Beside(folder, ".new-").filename().string();
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.parent_path(), error)) {
    std::string name = entry.path().filename().string();
    if (name.size() == start.size() + 6 && name.starts_with(start) && entry.is_directory(error) &&
        !entry.is_symlink(error)) {
      fs::remove_all(entry.path(), error);
    }
  }
}

}  // namespace

bool WriteSet(const fs::path& folder, const QuantisedSet& set,
              const std::vector<std::string>& sources, std::string& problem) {
  std::error_code error;
  fs::create_directories(folder.parent_path(), error);
  SetLock lock(folder);
  if (!error && !lock.Held()) error = std::error_code(errno, std::generic_category());
  if (!error) RemoveDeadWritersFolders(folder);
  std::string pattern = Beside(folder, ".new-XXXXXX");
  if (error || mkdtemp(pattern.data()) == nullptr) {
    problem = "cannot make a folder beside " + folder.string() + ": " +
              (error ? error.message() : std::strerror(errno));
    return false;
  }
  fs::path made = pattern;
  std::ostringstream sourceLines;
  bool written = true;
  for (std::size_t i = 0; written && i < set.pictures.size(); ++i) {
    const IndexedPicture& picture = set.pictures[i];
    written =
        WriteDurably(made / PictureFile(i),
                     EncodeBmp(set.table, picture.indices, picture.width, picture.height), problem);
    sourceLines << PictureFile(i) << '\t' << Escaped(sources[i]) << '\n';
  }
  std::string count = std::to_string(set.pictures.size()) + "\n";
  std::string countFile = win16::OverlayFileName({win16::OverlayType::String, kPictureCountString});
  written = written && WriteDurably(made / countFile, Bytes(count), problem) &&
            WriteDurably(made / kSourcesFile, Bytes(sourceLines.str()), problem) &&
            PutInPlace(made, folder, problem);
  if (!written) fs::remove_all(made, error);
  return written;
}

std::optional<std::vector<SetPicture>> ReadSetPictures(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return std::nullopt;
  std::map<std::string, std::string> sources;
  std::ifstream lines(folder / kSourcesFile);
  for (std::string line; std::getline(lines, line);) {
    std::size_t tab = line.find('\t');
    if (tab != std::string::npos) sources[line.substr(0, tab)] = Unescaped(line.substr(tab + 1));
  }
  std::vector<SetPicture> pictures;
  for (std::size_t i = 0; i < kMostPictures; ++i) {
    std::string file = PictureFile(i);
    if (fs::exists(folder / file, error)) pictures.push_back({file, sources[file]});
  }
  return pictures;
}

bool ClearSet(const fs::path& folder, std::string& problem) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return true;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (IsSetFile(entry.path().filename().string())) fs::remove(entry.path(), error);
    if (error) break;
  }
  // Files that are no part of a set were left above, and the folder then stays with them.
  if (!error && fs::is_empty(folder, error)) fs::remove(folder, error);
  if (error) problem = "cannot clear " + folder.string() + ": " + error.message();
  return !error;
}

std::optional<std::string> ForeignFile(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return std::nullopt;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    // The name alone is not enough: a subfolder called like a set file is foreign too. The first
    // one met is returned, in whatever order the directory gives.
    if (!IsSetFile(name) || !entry.is_regular_file(error)) return name;
  }
  return std::nullopt;
}
