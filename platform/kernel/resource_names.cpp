/*
 * Decides whether a resource key answers to a given name: ids are compared with ids and texts with
 * texts, never across the two.
 */
#include "kernel/resource_names.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "kernel/latin1.h"

namespace win16 {
namespace {

// The id of a "#123" text, or nullopt when the text is no such form.
std::optional<WORD> NumberedName(std::string_view text) {
  if (text.size() < 2 || text[0] != '#') return std::nullopt;
  WORD id = 0;
  auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), id);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return id;
}

}  // namespace

// A key with id 0 is a text key, so a null name, id 0 and "#0" match nothing.
bool ResourceKeyMatches(const ResourceKey& key, LPCSTR name) {
  if (name == nullptr) return false;
  if (IS_INTRESOURCE(name)) {
    auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
    return key.id != 0 && key.id == id;
  }
  std::string_view text(name, std::strlen(name));
  // A number that does not fit a WORD, such as "#70000", falls through and is compared as text.
  if (std::optional<WORD> id = NumberedName(text)) return key.id != 0 && key.id == *id;
  return key.id == 0 && EqualIgnoringCase(key.name, text);
}

}  // namespace win16
