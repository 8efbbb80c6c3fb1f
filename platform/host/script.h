// The headless host's input script: one command a line, checked whole before the run starts.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/host.h"

namespace win16 {

enum KeyModifier : BYTE { kShift = 1, kControl = 2, kAlt = 4 };

struct ScriptCommand {
  enum class Verb {
    Wait,        // milliseconds
    Move,        // point
    Press,       // button
    Release,     // button
    Click,       // button
    Key,         // virtualKey, modifiers
    KeyDown,     // virtualKey, modifiers
    KeyUp,       // virtualKey, modifiers
    Type,        // text
    Deactivate,
    Activate,
    Shot,        // text: the PNG file
    Hold,        // milliseconds
  };
  Verb verb;
  int line = 0;
  DWORD milliseconds = 0;
  POINT point{};
  MouseButton button = MouseButton::Left;
  WORD virtualKey = 0;
  BYTE modifiers = 0;
  std::string text;
};

struct Script {
  std::vector<ScriptCommand> commands;
};

struct ScriptError {
  int line;
  std::string message;
};

std::variant<Script, ScriptError> ParseScript(std::string_view text);

}  // namespace win16
