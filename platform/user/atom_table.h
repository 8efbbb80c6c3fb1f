// Names turned into numbers from REGISTERED_MESSAGE_FIRST up, the same number for the same text
// whatever its letter case. Class names and registered messages share the table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win16/messages.h"
#include "win16/types.h"

namespace win16 {

class AtomTable {
 public:
  // The number of `name`, added when new; 0 when the table is full or the name is empty.
  ATOM Add(std::string_view name);
  std::optional<ATOM> Find(std::string_view name) const;
  // The text of `atom`, or null when it is none of this table's.
  const std::string* Name(ATOM atom) const;

 private:
  std::vector<std::string> names_;
};

}  // namespace win16
