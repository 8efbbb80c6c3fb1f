// The headless host's input script: one command a line, checked whole before the run starts.
// Command words, button names, key names and key prefixes are matched ignoring letter case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/edge_error.h"
#include "core/host.h"
#include "host/key_names.h"

namespace win16 {

struct ScriptCommand {
  enum class Verb {
    Wait,     // milliseconds
    Move,     // point
    MoveTo,   // childId, point: the offset from the child's centre
    Press,    // button
    Release,  // button
    Click,    // button
    Key,      // virtualKey, modifiers
    KeyDown,  // virtualKey, modifiers
    KeyUp,    // virtualKey, modifiers
    Type,     // text: the characters to type, one Latin-1 byte each
    Deactivate,
    Activate,
    Shot,  // text: the PNG file
    Hold,  // milliseconds
  };
  Verb verb;
  int line = 0;
  DWORD milliseconds = 0;
  POINT point{};
  WORD childId = 0;
  MouseButton button = MouseButton::Left;
  WORD virtualKey = 0;
  Modifiers modifiers = 0;
  std::string text;
};

struct Script {
  std::vector<ScriptCommand> commands;
};

// Numbers lines from `firstLine`, so that text appended to a running script keeps counting. A bad
// line is an error of the input "script" at that line's number.
EdgeResult<Script> ParseScript(std::string_view text, int firstLine = 1);

}  // namespace win16
