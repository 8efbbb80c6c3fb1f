// Names from outside (photo and folder names, which may hold any byte but '/' and NUL) in a
// form that is one line of plain text: what the program prints, so that a name cannot move the
// cursor, recolour the terminal or start a line of its own, and what sources.txt stores, so
// that a name cannot start a record of its own.
#pragma once

#include <string>
#include <string_view>

// `text` with each backslash doubled, tab, line feed and carriage return as \t, \n and \r, and
// every other control character (C0, DEL, C1) and every byte that is not part of well-formed
// UTF-8 as \xNN. Other characters are kept as they are.
std::string Escaped(std::string_view text);

// The text that Escaped made `escaped` from. A backslash that starts none of its sequences is
// kept, so a line written without escaping reads back as it was unless it holds one.
std::string Unescaped(std::string_view escaped);
