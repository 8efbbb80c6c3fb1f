// Profile files on disk. Readers need no lock: a file is only ever replaced whole, by renaming
// a new file over it. Writers take an exclusive lock on a lock file beside it for the whole of
// read, edit and replace, so two programs writing at once each see the other's change.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace win16 {

// The file's bytes: an empty text when it does not exist, nullopt when it exists but cannot
// be read.
std::optional<std::string> ReadProfileFile(const std::filesystem::path& file);

// The new text of a file, given its current text.
using ProfileEdit = std::function<std::string(std::string_view current)>;

// Runs `edit` on the file's text under the lock and, when the text changes, writes the result
// to a temporary file in the same directory, flushes it to disk and renames it over the file.
// `beforeReplace` runs between the flush and the rename (a test stops the program there).
// False when the file cannot be read, written or replaced; the old file is then left whole.
bool RewriteProfileFile(const std::filesystem::path& file, const ProfileEdit& edit,
                        const std::function<void()>& beforeReplace = {});

}  // namespace win16
