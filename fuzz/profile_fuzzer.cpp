// Profile text: arbitrary bytes as a file, then a write of a key, a removal of a key and of a
// section. The write reads back as written, and every byte of the file but one value's is kept;
// a removal takes out one stretch of the file and changes nothing else.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "kernel/profile_text.h"

namespace {

// A name or value as the profile calls let one through: without line breaks or the characters
// that would make it read back as something else, and without surrounding blanks.
std::string Writable(std::string text, std::string_view refused) {
  std::string kept;
  for (char c : text) {
    if (c != '\r' && c != '\n' && refused.find(c) == std::string_view::npos) kept += c;
  }
  std::size_t first = kept.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return kept.substr(first, kept.find_last_not_of(" \t") - first + 1);
}

// The bytes the two texts share at the start and at the end, not overlapping.
struct Shared {
  std::size_t prefix;
  std::size_t suffix;
};

Shared SharedEnds(std::string_view before, std::string_view after) {
  std::size_t limit = std::min(before.size(), after.size());
  std::size_t prefix = 0;
  while (prefix < limit && before[prefix] == after[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < limit - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  return {prefix, suffix};
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace win16;
  FuzzedDataProvider input(data, size);
  std::string section = Writable(input.ConsumeRandomLengthString(24), "]");
  std::string key = Writable(input.ConsumeRandomLengthString(24), "=");
  // A key that would read as a comment or a section line is refused by the profile calls.
  if (!key.empty() && (key.front() == ';' || key.front() == '[')) key.front() = 'k';
  std::string value = Writable(input.ConsumeRandomLengthString(24), "");
  std::string text = input.ConsumeBytesAsString(input.remaining_bytes());

  FindProfileValue(text, section, key);
  ListProfileKeys(text, section);

  std::string written = SetProfileValue(text, section, key, value);
  Check(FindProfileValue(written, section, key) == value);
  Shared kept = SharedEnds(text, written);
  std::string_view replaced =
      std::string_view(text).substr(kept.prefix, text.size() - kept.prefix - kept.suffix);
  Check(replaced.find('\n') == std::string_view::npos);

  for (const std::string& removed :
       {RemoveProfileKey(text, section, key), RemoveProfileSection(text, section)}) {
    Shared same = SharedEnds(text, removed);
    Check(same.prefix + same.suffix == removed.size());
  }
  return 0;
}
