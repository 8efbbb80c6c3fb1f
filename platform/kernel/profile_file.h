// Profile files on disk. Readers need no lock: a file is only ever replaced whole, by renaming
// a new file over it. Writers take an exclusive lock on a lock file beside it for the whole of
// read, edit and replace, so two programs writing at once each see the other's change.
//
// Other programs may have put anything under the name: a symbolic link is followed to the file
// it names, which is replaced in its own folder (the link stays a link); anything that is not a
// regular file (a FIFO, a device, a folder) reads as no file and is never written; no open waits.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace win16 {

// The file's bytes: an empty text when it does not exist or is not a regular file, nullopt
// when it is one but cannot be read.
std::optional<std::string> ReadProfileFile(const std::filesystem::path& file);

// The new text of a file, given its current text.
using ProfileEdit = std::function<std::string(std::string_view current)>;

// Why a write failed: the file it was for and the reason, in words.
struct ProfileWriteFailure {
  std::filesystem::path file;
  std::string reason;
};

// Runs `edit` on the file's text under the lock and, when the text changes, writes the result
// to a new file of a random name in the same directory, flushes it to disk and renames it over
// the file. The new file has the old one's mode, or owner-only (0600) when there was none, from
// its first byte. A file without any write bit is read-only: the write fails and changes
// nothing. The new files that dead writers left are removed. `beforeReplace` runs between the
// flush and the rename (a test stops the program there). On failure the old file is left whole
// and no new file is left behind.
std::optional<ProfileWriteFailure> RewriteProfileFile(
    const std::filesystem::path& file, const ProfileEdit& edit,
    const std::function<void()>& beforeReplace = {});

}  // namespace win16
