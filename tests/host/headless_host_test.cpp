/*
 * Runs input scripts through HeadlessHost and compares its events, cursor and clock with expected
 * sequences. HostWith parses a script and builds a host that throws at the script's end; EventsOf
 * takes events from such a host until the script is used up and turns each into text with
 * Describe. Clock tests call NextEvent themselves with a deadline in ticks: an empty result means
 * the deadline came before the next event, and the following call goes on from there. The clock is
 * the host's own and moves through the script's waits, so tick counts are exact.
 */
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <sstream>

#include "win16/messages.h"

namespace win16 {
namespace {

constexpr ScreenFormat kScreen{640, 480, 8};

// ADD_FAILURE marks the test failed without returning, which a function with a result needs; the
// empty script lets the caller go on.
Script Parsed(std::string_view text) {
  EdgeResult<Script> parsed = ParseScript(text);
  if (!parsed) {
    ADD_FAILURE() << parsed.error().Line();
    return {};
  }
  return *parsed;
}

HeadlessHost HostWith(std::string_view script, DWORD startTicks = 0) {
  return HeadlessHost(kScreen, startTicks, Parsed(script), AtScriptEnd::Throw);
}

std::string KeyText(WORD virtualKey) {
  const std::string_view name = KeyName(virtualKey);
  return name.empty() ? std::to_string(virtualKey) : std::string(name);
}

// One event as a short line, so that a mismatch shows the sequence readably.
std::string Describe(const HostEvent& event) {
  static const char* const kButtons[] = {"left", "right", "middle"};
  std::ostringstream text;
  switch (event.type) {
    case HostEvent::Type::KeyDown:
      text << "down " << KeyText(event.virtualKey);
      if (event.character) text << " " << int(event.character);
      break;
    case HostEvent::Type::KeyUp:
      text << "up " << KeyText(event.virtualKey);
      break;
    case HostEvent::Type::Char:
      text << "char " << int(event.character);
      break;
    case HostEvent::Type::MouseMove:
      text << "move " << event.point.x << "," << event.point.y;
      break;
    case HostEvent::Type::ButtonDown:
    case HostEvent::Type::ButtonUp:
      text << (event.type == HostEvent::Type::ButtonDown ? "press " : "release ")
           << kButtons[int(event.button)] << " " << event.point.x << "," << event.point.y;
      break;
    case HostEvent::Type::Activate:
      text << "activate";
      break;
    case HostEvent::Type::Deactivate:
      text << "deactivate";
      break;
    case HostEvent::Type::Close:
      text << "close";
      break;
    case HostEvent::Type::Terminate:
      text << "terminate";
      break;
  }
  return text.str();
}

// Every event the script gives, as the platform would take them with no timer pending.
std::vector<std::string> EventsOf(std::string_view script) {
  HeadlessHost host = HostWith(script);
  // NextEvent throws once the script has run out, so the loop asks ScriptUsedUp before each call.
  std::vector<std::string> events;
  while (!host.ScriptUsedUp()) events.push_back(Describe(host.NextEvent(std::nullopt).value()));
  return events;
}

using Events = std::vector<std::string>;

TEST(HeadlessKeys, PrefixesHoldTheirModifiersAroundTheKey) {
  EXPECT_EQ(EventsOf("key RETURN"), (Events{"down RETURN 13", "up RETURN"}));
  EXPECT_EQ(EventsOf("key shift+a"), (Events{"down SHIFT", "down A 65", "up A", "up SHIFT"}));
  EXPECT_EQ(EventsOf("key alt+F4"), (Events{"down MENU", "down F4", "up F4", "up MENU"}));
  EXPECT_EQ(EventsOf("key ctrl+C"), (Events{"down CONTROL", "down C 3", "up C", "up CONTROL"}));
  // Written alt, ctrl, shift, the modifiers go down as Shift, Control, Menu and come up in the
  // reverse of that, so each press encloses the ones after it.
  EXPECT_EQ(EventsOf("key alt+ctrl+shift+TAB"),
            (Events{"down SHIFT", "down CONTROL", "down MENU", "down TAB", "up TAB", "up MENU",
                    "up CONTROL", "up SHIFT"}));
}

TEST(HeadlessKeys, HeldKeysShapeWhatLaterPressesType) {
  // Shift is already down at shift+3, so the prefix adds no press and no release of its own, and 3
  // types 35, the number sign. After keyup SHIFT, 4 types the plain digit, 52.
  EXPECT_EQ(EventsOf("keydown SHIFT\nkey 2\nkey shift+3\nkeyup SHIFT\nkey 4"),
            (Events{"down SHIFT", "down 2 64", "up 2", "down 3 35", "up 3", "up SHIFT", "down 4 52",
                    "up 4"}));
  EXPECT_EQ(EventsOf("keydown ctrl+A\nkeyup ctrl+A"),
            (Events{"down CONTROL", "down A 1", "up A", "up CONTROL"}));
  EXPECT_EQ(EventsOf("keydown F1\nkeydown F1\nkeyup F1"), (Events{"down F1", "down F1", "up F1"}));
}

TEST(HeadlessKeys, TypedTextUsesEachCharactersKeyAndShift) {
  // Shift goes down and up around each character that needs it: B, then again for the exclamation
  // mark, which is key 1 with Shift and types 33.
  EXPECT_EQ(
      EventsOf("type aB 1!"),
      (Events{"down A 97", "up A", "down SHIFT", "down B 66", "up B", "up SHIFT", "down SPACE 32",
              "up SPACE", "down 1 49", "up 1", "down SHIFT", "down 1 33", "up 1", "up SHIFT"}));
  EXPECT_EQ(EventsOf("type .\t"), (Events{"down 190 46", "up 190", "down TAB 9", "up TAB"}));
  // Latin-1 letters have no key of their own on a US keyboard.
  EXPECT_EQ(EventsOf("type \xc3\xa9"), (Events{"char 233"}));
  // A held Shift does not change what `type` types.
  EXPECT_EQ(EventsOf("keydown SHIFT\ntype A"), (Events{"down SHIFT", "down A 65", "up A"}));
}

TEST(HeadlessMouse, ButtonsGoAtTheCursorWhichStartsAtTheCentreAndStaysOnTheScreen) {
  EXPECT_EQ(
      EventsOf("click left\nmove 10 20\npress right\nrelease right\nmove -5 9999\n"
               "click middle"),
      (Events{"press left 320,240", "release left 320,240", "move 10,20", "press right 10,20",
              "release right 10,20", "move 0,479", "press middle 0,479", "release middle 0,479"}));
  HeadlessHost odd(ScreenFormat{7, 5, 8}, 0, Script{}, AtScriptEnd::Throw);
  EXPECT_EQ(odd.Cursor().x, 3);
  EXPECT_EQ(odd.Cursor().y, 2);
}

TEST(HeadlessMouse, ThePlatformMovingTheCursorMakesNoEvent) {
  HeadlessHost host = HostWith("click left");
  host.MoveCursor(POINT{100, 700});
  EXPECT_EQ(host.Cursor().y, 479);
  // The first event is the press, at 479 and not 700: the move was held to the screen and queued
  // nothing.
  EXPECT_EQ(Describe(*host.NextEvent(std::nullopt)), "press left 100,479");
}

// The platform answers where the active window's children are: child 7 spans (100, 50) to
// (121, 81), and no other child is there.
HeadlessHost HostWithChild(std::string_view script) {
  HeadlessHost host = HostWith(script);
  host.ConnectPlatform(PlatformQueries{.activeChildRect = [](WORD id) -> std::optional<RECT> {
    if (id != 7) return std::nullopt;
    return RECT{100, 50, 121, 81};
  }});
  return host;
}

TEST(HeadlessMouse, MoveToGoesToTheCentreOfTheChildShiftedAndHeldToTheScreen) {
  // The centre halves downwards: (100 + 121) / 2 is 110 and (50 + 81) / 2 is 65. Shifts count from
  // that centre, not from the cursor, so -3 20 gives 107,85; 1000 would give 1110 and is held to
  // 639.
  HeadlessHost host = HostWithChild("moveto 7\nmoveto 7 -3 20\nmoveto 7 1000 0\nclick left\n");
  Events events;
  while (!host.ScriptUsedUp()) events.push_back(Describe(host.NextEvent(std::nullopt).value()));
  EXPECT_EQ(events, (Events{"move 110,65", "move 107,85", "move 639,65", "press left 639,65",
                            "release left 639,65"}));
}

TEST(HeadlessMouse, MoveToAChildThatIsNotThereFailsAtItsLine) {
  HeadlessHost host = HostWithChild("activate\nmoveto 8\n");
  host.NextEvent(std::nullopt);
  EXPECT_THROW(
      {
        try {
          // The inner handler checks the text, then rethrows so that EXPECT_THROW sees the type;
          // without the rethrow it would report that nothing was thrown.
          host.NextEvent(std::nullopt);
        } catch (const ScriptFailed& failure) {
          EXPECT_STREQ(failure.what(),
                       "script line 2: the active window has no child with dialog "
                       "id 8");
          throw;
        }
      },
      ScriptFailed);
  // Built without AtScriptEnd::Throw, the host ends the process with status 2 on a failed command,
  // so it runs in a child process that the test outlives.
  EXPECT_EXIT(
      {
        HeadlessHost process(kScreen, 0, Parsed("moveto -1"));
        process.NextEvent(std::nullopt);
      },
      ::testing::ExitedWithCode(2),
      "script line 1: the active window has no child with dialog id -1");
}

TEST(HeadlessActivation, ComesAndGoesOnCommand) {
  EXPECT_EQ(EventsOf("deactivate\nactivate"), (Events{"deactivate", "activate"}));
}

TEST(HeadlessClock, WaitStopsAtEachDeadlineAndResumes) {
  // The wait runs from 1000 to 1100. The deadline at 1030 cuts it, and the 70 ticks left pass in
  // the next call.
  HeadlessHost host = HostWith("wait 100\nkey A", 1000);
  EXPECT_EQ(host.Ticks(), 1000u);
  EXPECT_FALSE(host.NextEvent(1030));
  EXPECT_EQ(host.Ticks(), 1030u);
  EXPECT_FALSE(host.NextEvent(1100));
  EXPECT_EQ(host.Ticks(), 1100u);
  // The wait ended exactly at the deadline: the next command waits for the next call.
  EXPECT_EQ(Describe(*host.NextEvent(1200)), "down A 97");
  EXPECT_EQ(host.Ticks(), 1100u);
}

TEST(HeadlessClock, ACommandWaitsWhileATimerIsDueNow) {
  HeadlessHost host = HostWith("key A", 500);
  // With the clock at 500, a deadline of 500 is due and one of 400 is past; both return nothing
  // and leave the command for later.
  EXPECT_FALSE(host.NextEvent(500));
  EXPECT_FALSE(host.NextEvent(400));
  EXPECT_FALSE(host.ScriptUsedUp());
  EXPECT_EQ(Describe(*host.NextEvent(std::nullopt)), "down A 97");
  // Input already under way comes before a timer that is due.
  EXPECT_EQ(Describe(*host.NextEvent(500)), "up A");
}

TEST(HeadlessClock, WithoutADeadlineAWaitPassesWhole) {
  HeadlessHost host = HostWith("wait 250\nwait 0\nactivate");
  EXPECT_EQ(Describe(*host.NextEvent(std::nullopt)), "activate");
  EXPECT_EQ(host.Ticks(), 250u);
}

TEST(HeadlessClock, WrapsAtTwoToTheThirtyTwo) {
  // Deadline 5 lies 21 ticks after 0xFFFFFFF0 across the wrap, within the wait of 32; the 11 ticks
  // left end at 16. Comparing the plain numbers would take the deadline for long past.
  HeadlessHost host = HostWith("wait 32\nactivate", 0xFFFFFFF0u);
  EXPECT_FALSE(host.NextEvent(5));
  EXPECT_EQ(host.Ticks(), 5u);
  EXPECT_EQ(Describe(*host.NextEvent(std::nullopt)), "activate");
  EXPECT_EQ(host.Ticks(), 16u);
}

TEST(HeadlessClock, HoldLeavesTheClockStanding) {
  HeadlessHost host = HostWith("hold 1\nactivate", 77);
  EXPECT_EQ(Describe(*host.NextEvent(1000)), "activate");
  EXPECT_EQ(host.Ticks(), 77u);
}

TEST(HeadlessScriptEnd, ComesEvenWhileTimersArePending) {
  HeadlessHost host = HostWith("wait 10", 0);
  EXPECT_FALSE(host.NextEvent(4));
  // Only 6 ticks of the wait are left, so the script ends at 10, before the deadline of 100, and
  // the clock stays there. The next call throws again.
  EXPECT_THROW(host.NextEvent(100), ScriptEnded);
  EXPECT_EQ(host.Ticks(), 10u);
  EXPECT_THROW(host.NextEvent(std::nullopt), ScriptEnded);
}

TEST(HeadlessScriptEnd, EndsTheProcessWithStatus124AndSaysWhy) {
  EXPECT_EXIT(
      {
        HeadlessHost host(kScreen, 0, Parsed("activate"));
        host.NextEvent(std::nullopt);
        host.NextEvent(std::nullopt);
      },
      ::testing::ExitedWithCode(124), "the input script ended while the program was still running");
}

TEST(HeadlessAppend, AddsCommandsNumberedOnFromTheScript) {
  HeadlessHost host = HostWith("# one\nactivate\n");
  host.Append("deactivate");
  host.Append("key A\nwait 5\n");
  EXPECT_EQ(Describe(*host.NextEvent(std::nullopt)), "activate");
  EXPECT_EQ(Describe(*host.NextEvent(std::nullopt)), "deactivate");
  EXPECT_EQ(Describe(*host.NextEvent(std::nullopt)), "down A 97");
  try {
    host.Append("\nbogus");
    FAIL() << "the bad line was taken";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "script:7: unknown command 'bogus'");
  }
}

TEST(HeadlessHostState, KeepsWhatThePlatformTellsIt) {
  HeadlessHost host = HostWith("");
  EXPECT_TRUE(host.PointerVisible());
  host.ShowPointer(false);
  EXPECT_FALSE(host.PointerVisible());
  host.Present(RECT{0, 0, 1, 1});
  host.Present(RECT{0, 0, 2, 2});
  EXPECT_EQ(host.PresentCount(), 2);
  const TopLevelWindow windows[] = {{7, {0, 0, 640, 480}, {}, true, true}};
  host.TopLevelWindowsChanged(windows);
  ASSERT_EQ(host.TopLevelWindows().size(), 1u);
  EXPECT_EQ(host.TopLevelWindows()[0].window, 7);
  EXPECT_EQ(host.Screen().width, 640);
  EXPECT_EQ(host.Screen().bitsPerPixel, 8);
}

}  // namespace
}  // namespace win16
