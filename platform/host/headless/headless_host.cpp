#include "host/headless/headless_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <thread>

#include "core/program_name.h"
#include "host/pending_events.h"
#include "host/png_image.h"
#include "win16/messages.h"

namespace win16 {
namespace {

struct ModifierKey {
  KeyModifier modifier;
  WORD virtualKey;
};

constexpr ModifierKey kModifierKeys[] = {
    {kShift, VK_SHIFT},
    {kControl, VK_CONTROL},
    {kAlt, VK_MENU},
};

// The tick count has reached `deadline`, the clock having wrapped or not.
bool Reached(DWORD now, DWORD deadline) {
  return static_cast<LONG>(deadline - now) <= 0;
}

int LineCount(std::string_view text) {
  const auto breaks = static_cast<int>(std::ranges::count(text, '\n'));
  return breaks + (text.empty() || text.ends_with('\n') ? 0 : 1);
}

}  // namespace

std::unique_ptr<Host> MakeHeadlessHost(ScreenFormat format, DWORD startTicks, Script script,
                                       int scale) {
  return std::make_unique<HeadlessHost>(format, startTicks, std::move(script),
                                        AtScriptEnd::ExitProcess, scale);
}

HeadlessHost::HeadlessHost(ScreenFormat format, DWORD startTicks, Script script, AtScriptEnd atEnd,
                           int scale)
    : screen_(format.width, format.height, format.bitsPerPixel),
      now_(startTicks),
      commands_(std::make_move_iterator(script.commands.begin()),
                std::make_move_iterator(script.commands.end())),
      nextLine_(commands_.empty() ? 1 : commands_.back().line + 1),
      cursor_{static_cast<SHORT>(format.width / 2), static_cast<SHORT>(format.height / 2)},
      atEnd_(atEnd),
      scale_(scale) {}

// The script runs only from here: the platform asks for input when its queue is empty, so every
// effect of one command has been handled before the next one runs.
std::optional<HostEvent> HeadlessHost::NextEvent(std::optional<DWORD> deadline) {
  for (;;) {
    if (std::optional<HostEvent> event = TakeFirst(pending_)) return event;
    if (deadline && Reached(now_, *deadline)) return std::nullopt;
    if (waitLeft_ > 0) {
      const DWORD step = deadline ? std::min(waitLeft_, *deadline - now_) : waitLeft_;
      now_ += step;
      waitLeft_ -= step;
      continue;
    }
    if (commands_.empty()) EndOfScript();
    const ScriptCommand command = std::move(commands_.front());
    commands_.pop_front();
    Run(command);
  }
}

void HeadlessHost::TopLevelWindowsChanged(std::span<const TopLevelWindow> windows) {
  windows_.assign(windows.begin(), windows.end());
}

void HeadlessHost::Append(std::string_view text) {
  EdgeResult<Script> parsed = ParseScript(text, nextLine_);
  if (!parsed) throw std::invalid_argument(parsed.error().Line());
  for (ScriptCommand& command : parsed->commands) {
    commands_.push_back(std::move(command));
  }
  nextLine_ += LineCount(text);
}

bool HeadlessHost::ScriptUsedUp() const {
  return commands_.empty() && waitLeft_ == 0 && pending_.empty();
}

POINT HeadlessHost::HeldToScreen(POINT point) const {
  return POINT{static_cast<SHORT>(std::clamp<int>(point.x, 0, screen_.width - 1)),
               static_cast<SHORT>(std::clamp<int>(point.y, 0, screen_.height - 1))};
}

Modifiers HeadlessHost::HeldModifiers() const {
  Modifiers held = 0;
  for (const ModifierKey& key : kModifierKeys) {
    if (keysDown_[key.virtualKey]) held |= key.modifier;
  }
  return held;
}

void HeadlessHost::Run(const ScriptCommand& command) {
  using Verb = ScriptCommand::Verb;
  switch (command.verb) {
    case Verb::Wait:
      waitLeft_ = command.milliseconds;
      break;
    case Verb::Move:
      cursor_ = HeldToScreen(command.point);
      pending_.push_back(HostEvent{.type = HostEvent::Type::MouseMove, .point = cursor_});
      break;
    case Verb::MoveTo:
      MoveToChild(command);
      break;
    case Verb::Press:
      QueueButton(HostEvent::Type::ButtonDown, command.button);
      break;
    case Verb::Release:
      QueueButton(HostEvent::Type::ButtonUp, command.button);
      break;
    case Verb::Click:
      QueueButton(HostEvent::Type::ButtonDown, command.button);
      QueueButton(HostEvent::Type::ButtonUp, command.button);
      break;
    case Verb::Key:
    case Verb::KeyDown:
    case Verb::KeyUp:
      QueueKeyStroke(command);
      break;
    case Verb::Type:
      QueueTypedText(command.text);
      break;
    case Verb::Deactivate:
      pending_.push_back(HostEvent{.type = HostEvent::Type::Deactivate});
      break;
    case Verb::Activate:
      pending_.push_back(HostEvent{.type = HostEvent::Type::Activate});
      break;
    case Verb::Shot:
      Shoot(command);
      break;
    case Verb::Hold:
      std::this_thread::sleep_for(std::chrono::milliseconds(command.milliseconds));
      break;
  }
}

void HeadlessHost::QueueKeyDown(WORD virtualKey, BYTE character) {
  keysDown_[virtualKey] = true;
  pending_.push_back(HostEvent{
      .type = HostEvent::Type::KeyDown, .virtualKey = virtualKey, .character = character});
}

void HeadlessHost::QueueKeyUp(WORD virtualKey) {
  keysDown_[virtualKey] = false;
  pending_.push_back(HostEvent{.type = HostEvent::Type::KeyUp, .virtualKey = virtualKey});
}

// Presses the modifier keys of `modifiers` that are not down yet; returns those it pressed.
Modifiers HeadlessHost::QueueModifiersDown(Modifiers modifiers) {
  Modifiers pressed = 0;
  for (const ModifierKey& key : kModifierKeys) {
    if ((modifiers & key.modifier) && !keysDown_[key.virtualKey]) {
      QueueKeyDown(key.virtualKey, 0);
      pressed |= key.modifier;
    }
  }
  return pressed;
}

// Lets go of the modifier keys of `modifiers` that are down, in the reverse order of pressing.
void HeadlessHost::QueueModifiersUp(Modifiers modifiers) {
  for (auto key = std::rbegin(kModifierKeys); key != std::rend(kModifierKeys); ++key) {
    if ((modifiers & key->modifier) && keysDown_[key->virtualKey]) QueueKeyUp(key->virtualKey);
  }
}

// A key command's prefixes hold their modifier keys around the key: `key` presses and lets go
// of the ones not already held, `keydown` leaves them down, `keyup` lets them go after the key.
void HeadlessHost::QueueKeyStroke(const ScriptCommand& command) {
  using Verb = ScriptCommand::Verb;
  if (command.verb == Verb::KeyUp) {
    QueueKeyUp(command.virtualKey);
    QueueModifiersUp(command.modifiers);
    return;
  }
  const Modifiers pressed = QueueModifiersDown(command.modifiers);
  QueueKeyDown(command.virtualKey, TypedCharacter(command.virtualKey, HeldModifiers()));
  if (command.verb == Verb::Key) {
    QueueKeyUp(command.virtualKey);
    QueueModifiersUp(pressed);
  }
}

void HeadlessHost::QueueButton(HostEvent::Type type, MouseButton button) {
  pending_.push_back(HostEvent{.type = type, .point = cursor_, .button = button});
}

// Each character is typed exactly as written whatever keys the script holds: by its key on a
// US keyboard, with Shift where that needs it, or as a character alone where no key types it.
void HeadlessHost::QueueTypedText(const std::string& characters) {
  for (const char typed : characters) {
    const auto character = static_cast<BYTE>(typed);
    const std::optional<KeyStroke> stroke = KeyStrokeFor(character);
    if (!stroke) {
      pending_.push_back(HostEvent{.type = HostEvent::Type::Char, .character = character});
      continue;
    }
    const Modifiers pressed = QueueModifiersDown(stroke->shift ? kShift : 0);
    QueueKeyDown(stroke->virtualKey, character);
    QueueKeyUp(stroke->virtualKey);
    QueueModifiersUp(pressed);
  }
}

// The centre of the active window's child, shifted by the command's offset, is reached as a
// `move` there would reach it.
void HeadlessHost::MoveToChild(const ScriptCommand& command) {
  const std::optional<RECT> rect =
      platform_.activeChildRect ? platform_.activeChildRect(command.childId) : std::nullopt;
  if (!rect) {
    FailLine(command.line, "the active window has no child with dialog id " +
                               std::to_string(static_cast<SHORT>(command.childId)));
  }
  const POINT centre{static_cast<SHORT>((rect->left + rect->right) / 2 + command.point.x),
                     static_cast<SHORT>((rect->top + rect->bottom) / 2 + command.point.y)};
  cursor_ = HeldToScreen(centre);
  pending_.push_back(HostEvent{.type = HostEvent::Type::MouseMove, .point = cursor_});
}

// A screenshot that cannot be written is reported and the run goes on: the program's own work
// and exit status matter more than one picture.
void HeadlessHost::Shoot(const ScriptCommand& command) const {
  EdgeResult<void> written;
  try {
    written = WritePng(command.text, ToRgbImage(screen_));
  } catch (const std::bad_alloc&) {
    written = EdgeError{"screenshot " + command.text, "", "not enough memory"};
  }
  if (!written) {
    const EdgeError error{"script", std::to_string(command.line),
                          "the screenshot cannot be written: " + written.error().Line()};
    std::cerr << ProgramName() << ": " << error.Line() << std::endl;
  }
}

// Like a line that does not parse, a line that cannot run ends the run with exit status 2; the
// process ends at once, as at the end of the script.
void HeadlessHost::FailLine(int line, const std::string& message) const {
  const std::string text = "script line " + std::to_string(line) + ": " + message;
  if (atEnd_ == AtScriptEnd::Throw) throw ScriptFailed(text);
  std::cout.flush();
  std::cerr << ProgramName() << ": " << text << std::endl;
  std::fflush(nullptr);
  std::_Exit(kScriptFailedStatus);
}

// The process ends at once, without unwinding: the program is in the middle of its work, and
// only its output streams need flushing.
void HeadlessHost::EndOfScript() const {
  if (atEnd_ == AtScriptEnd::Throw) throw ScriptEnded();
  std::cout.flush();
  std::cerr << ProgramName() << ": " << ScriptEnded::kMessage << std::endl;
  std::fflush(nullptr);
  std::_Exit(kScriptEndedStatus);
}

}  // namespace win16
