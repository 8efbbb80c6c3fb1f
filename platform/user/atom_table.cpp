/*
 * Keeps the names in a list that only grows, so a name's atom is REGISTERED_MESSAGE_FIRST plus its
 * index and stays valid once given.
 */
#include "user/atom_table.h"

#include <algorithm>

#include "kernel/latin1.h"

namespace win16 {
namespace {

// The count of atoms that fit in 16 bits from the first one up, which makes 0xFFFF the last.
constexpr std::size_t kCapacity = 0x10000 - REGISTERED_MESSAGE_FIRST;

}  // namespace

ATOM AtomTable::Add(std::string_view name) {
  if (name.empty()) return 0;
  if (std::optional<ATOM> found = Find(name)) return *found;
  if (names_.size() == kCapacity) return 0;
  names_.emplace_back(name);
  return static_cast<ATOM>(REGISTERED_MESSAGE_FIRST + names_.size() - 1);
}

std::optional<ATOM> AtomTable::Find(std::string_view name) const {
  auto found = std::ranges::find_if(
      names_, [&](const std::string& n) { return EqualIgnoringCase(n, name); });
  if (found == names_.end()) return std::nullopt;
  return static_cast<ATOM>(REGISTERED_MESSAGE_FIRST + (found - names_.begin()));
}

const std::string* AtomTable::Name(ATOM atom) const {
  if (atom < REGISTERED_MESSAGE_FIRST) return nullptr;
  std::size_t index = atom - REGISTERED_MESSAGE_FIRST;
  // The pointer is into the vector, so a later Add that grows it can invalidate it.
  return index < names_.size() ? &names_[index] : nullptr;
}

}  // namespace win16
