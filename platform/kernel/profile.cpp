// The private profile calls over profile files (see profile_text.h for the format and
// profile_file.h for how files are replaced).
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "core/context.h"
#include "kernel/latin1.h"
#include "kernel/profile_file.h"
#include "kernel/profile_text.h"
#include "kernel/text_buffers.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

enum class Access { Read, Write };

// A file named without a directory lives in the profile directory, which a write makes when it
// is missing; any other name is a path of its own.
std::optional<std::filesystem::path> LocateProfile(LPCSTR file, Access access) {
  if (file == nullptr || *file == '\0') return std::nullopt;
  std::filesystem::path name(file);
  if (name.has_parent_path()) return name;
  const std::filesystem::path& directory = Ctx().options.profileDirectory;
  if (access == Access::Write && !directory.empty()) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
  }
  return directory / name;
}

// Names are taken without surrounding blanks, as they are read from the file.
std::string_view Name(LPCSTR name) {
  std::string_view text(name);
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A file that cannot be read, or not in the memory there is, reads as no file.
std::string ProfileText(LPCSTR file) {
  std::optional<std::filesystem::path> path = LocateProfile(file, Access::Read);
  try {
    return path ? ReadProfileFile(*path).value_or(std::string{}) : std::string{};
  } catch (const std::bad_alloc&) {
    return {};
  }
}

// A value given for this run stands in for the file's (see ProfileValue).
std::optional<std::string> ValueForRun(LPCSTR file, std::string_view section,
                                       std::string_view key) {
  if (file == nullptr) return std::nullopt;
  for (const ProfileValue& given : Ctx().options.profileValues) {
    if (EqualIgnoringCase(given.file, file) && EqualIgnoringCase(given.section, section) &&
        EqualIgnoringCase(given.key, key)) {
      return given.value;
    }
  }
  return std::nullopt;
}

std::optional<std::string> FindValue(LPCSTR file, std::string_view section, std::string_view key) {
  if (std::optional<std::string> given = ValueForRun(file, section, key)) return given;
  return FindProfileValue(ProfileText(file), section, key);
}

void ReportProfileWriteFailure(const ProfileWriteFailure& failure) {
  std::fprintf(stderr, "win16: cannot write the profile file %s: %s\n", failure.file.c_str(),
               failure.reason.c_str());
}

// The names zero-separated with one more zero at the end; when they do not fit, the list is cut
// and still ends in two zeros.
int CopyNameList(const std::vector<std::string>& names, LPSTR buffer, int size) {
  std::string list;
  for (const std::string& name : names) list.append(name).push_back('\0');
  if (list.size() + 1 <= static_cast<std::size_t>(size)) {
    list.copy(buffer, list.size());
    buffer[list.size()] = '\0';
    return static_cast<int>(list.size());
  }
  if (size == 1) return CopyTextCut({}, buffer, size);
  list.copy(buffer, static_cast<std::size_t>(size - 2));
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

// The number at the start of a value: an optional sign and decimal digits, in 16 bits; 0 when
// the value starts with no number.
UINT LeadingNumber(std::string_view value) {
  bool negative = !value.empty() && value.front() == '-';
  if (!value.empty() && (value.front() == '-' || value.front() == '+')) value.remove_prefix(1);
  DWORD number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    number = number * 10 + static_cast<DWORD>(c - '0');
  }
  return static_cast<UINT>(negative ? 0u - number : number);
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != text.npos;
}

// Whether the write would read back as written: a line break would start a line of its own,
// and a key with '=' or that reads as a comment or a section line would be another key.
bool Representable(std::string_view section, LPCSTR key, LPCSTR value) {
  if (HasLineBreak(section) || section.find(']') != section.npos) return false;
  if (key != nullptr) {
    std::string_view name = Name(key);
    if (HasLineBreak(name) || name.find('=') != name.npos) return false;
    if (!name.empty() && (name.front() == ';' || name.front() == '[')) return false;
  }
  return value == nullptr || !HasLineBreak(value);
}

}  // namespace
}  // namespace win16

using namespace win16;

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file) {
  if (buffer == nullptr || size <= 0) return 0;
  std::string_view fallback = defaultValue ? std::string_view(defaultValue) : std::string_view{};
  if (section == nullptr) return CopyTextCut(fallback, buffer, size);
  if (key == nullptr) {
    return CopyNameList(
        ListProfileKeys(ProfileText(file), Name(section)).value_or(std::vector<std::string>{}),
        buffer, size);
  }
  std::optional<std::string> value = FindValue(file, Name(section), Name(key));
  return CopyTextCut(value ? std::string_view(*value) : fallback, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
  if (section == nullptr || key == nullptr) return static_cast<UINT>(defaultValue);
  std::optional<std::string> value = FindValue(file, Name(section), Name(key));
  return value ? LeadingNumber(*value) : static_cast<UINT>(defaultValue);
}

// A null value removes the key, a null key the whole section. The caller sees only FALSE for a
// failed write, so the reason goes to standard error.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  if (section == nullptr || !Representable(Name(section), key, value)) return FALSE;
  std::optional<std::filesystem::path> path = LocateProfile(file, Access::Write);
  if (!path) return FALSE;
  std::string_view sectionName = Name(section);
  std::optional<ProfileWriteFailure> failure;
  try {
    failure = RewriteProfileFile(*path, [&](std::string_view current) {
      if (key == nullptr) return RemoveProfileSection(current, sectionName);
      if (value == nullptr) return RemoveProfileKey(current, sectionName, Name(key));
      return SetProfileValue(current, sectionName, Name(key), value);
    });
  } catch (const std::bad_alloc&) {
    failure = ProfileWriteFailure{*path, "not enough memory"};
  }
  if (!failure) return TRUE;
  ReportProfileWriteFailure(*failure);
  return FALSE;
}
