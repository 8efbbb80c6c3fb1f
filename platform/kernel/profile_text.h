// The text of a profile file: "[section]" lines, "key=value" lines, and any other lines
// (comments, blanks, junk), which are kept as they are. Names match without regard to letter
// case, the first section and the first key of a name count, and a value is the text after the
// first '=' without the blanks around it. Edits change only the lines they must and keep every
// other byte, line ends included.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key);
// The key names of the section in file order; nullopt when the section is absent.
std::optional<std::vector<std::string>> ListProfileKeys(std::string_view text,
                                                        std::string_view section);

// The text with the key set to `value`: its own line rewritten after the '=', or a new line at
// the end of its section, or a new section at the end of the text.
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);
std::string RemoveProfileKey(std::string_view text, std::string_view section, std::string_view key);
// Removes the section's line and every line up to the next section.
std::string RemoveProfileSection(std::string_view text, std::string_view section);

}  // namespace win16
