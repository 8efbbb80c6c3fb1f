// The headless display backend: the screen in memory, a virtual clock that moves only when the
// script waits, and input from the script. Tests drive it in-process through the same script
// language, appending lines as they go.
#pragma once

#include <bitset>
#include <deque>
#include <stdexcept>
#include <vector>

#include "host/backends.h"
#include "host/headless/script.h"

namespace win16 {

// What happens when the platform waits for input and the script has nothing left to give.
enum class AtScriptEnd {
  ExitProcess,  // say so on standard error and end the run with status 124
  Throw,        // throw ScriptEnded, so that an in-process test can see it
};

// A script line that parsed but cannot run (a `moveto` to a child that is not there).
struct ScriptFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error(kMessage) {}
  static constexpr const char* kMessage =
      "the input script ended while the program was still running";
};

class HeadlessHost final : public Host {
 public:
  static constexpr int kScriptEndedStatus = 124;
  static constexpr int kScriptFailedStatus = 2;

  // `scale` stands for a desktop's (Host::Scale): 1 unless a test or WIN16_SCALE asks for more.
  HeadlessHost(ScreenFormat format, DWORD startTicks, Script script,
               AtScriptEnd atEnd = AtScriptEnd::ExitProcess, int scale = 1);

  Surface& Screen() override { return screen_; }
  int Scale() const override { return scale_; }
  DWORD Ticks() override { return now_; }
  std::optional<HostEvent> NextEvent(std::optional<DWORD> deadline) override;
  void Present(const RECT&) override { ++presentCount_; }
  void MoveCursor(POINT point) override { cursor_ = HeldToScreen(point); }
  void ShowPointer(bool visible) override { pointerVisible_ = visible; }
  void TopLevelWindowsChanged(std::span<const TopLevelWindow> windows) override;
  void ConnectPlatform(PlatformQueries queries) override { platform_ = std::move(queries); }
  // Help has no viewer here: the requests are kept, in order, for the tests to read, and taken
  // while the desktop is said to have a viewer (the default).
  bool ShowHelp(const HelpRequest& request) override {
    helpRequests_.push_back(request);
    return helpViewer_;
  }
  void SetHelpViewer(bool present) { helpViewer_ = present; }
  // No sound here: the beeps are counted for the tests.
  void Beep() override { ++beeps_; }

  // Adds script text after what is there; its lines are numbered on from the script's last.
  // Throws std::invalid_argument naming the line when the text does not parse.
  void Append(std::string_view text);
  // An event as a real display's keyboard would make it (a key that types a character the
  // platform's set lacks, which no script line types), given before the script's next line.
  void Queue(const HostEvent& event) { pending_.push_back(event); }
  // No command is left to run, no wait is under way and no event is pending.
  bool ScriptUsedUp() const;

  POINT Cursor() const { return cursor_; }
  bool PointerVisible() const { return pointerVisible_; }
  int PresentCount() const { return presentCount_; }
  const std::vector<TopLevelWindow>& TopLevelWindows() const { return windows_; }
  const std::vector<HelpRequest>& HelpRequests() const { return helpRequests_; }
  int Beeps() const { return beeps_; }

 private:
  POINT HeldToScreen(POINT point) const;
  Modifiers HeldModifiers() const;
  void Run(const ScriptCommand& command);
  void QueueKeyDown(WORD virtualKey, BYTE character);
  void QueueKeyUp(WORD virtualKey);
  Modifiers QueueModifiersDown(Modifiers modifiers);
  void QueueModifiersUp(Modifiers modifiers);
  void QueueKeyStroke(const ScriptCommand& command);
  void QueueButton(HostEvent::Type type, MouseButton button);
  void QueueTypedText(const std::string& characters);
  void MoveToChild(const ScriptCommand& command);
  void Shoot(const ScriptCommand& command) const;
  [[noreturn]] void EndOfScript() const;
  [[noreturn]] void FailLine(int line, const std::string& message) const;

  Surface screen_;
  DWORD now_;
  std::deque<ScriptCommand> commands_;
  int nextLine_;
  DWORD waitLeft_ = 0;
  std::deque<HostEvent> pending_;
  std::bitset<256> keysDown_;
  POINT cursor_;
  bool pointerVisible_ = true;
  int presentCount_ = 0;
  std::vector<TopLevelWindow> windows_;
  std::vector<HelpRequest> helpRequests_;
  bool helpViewer_ = true;
  int beeps_ = 0;
  AtScriptEnd atEnd_;
  int scale_;
  PlatformQueries platform_;
};

}  // namespace win16
