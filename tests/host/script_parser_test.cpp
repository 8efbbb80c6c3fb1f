/*
 * Runs ParseScript on short texts and checks either the commands it gives or the one error it
 * stops at. Two tables carry most of the cases: rows of GoodLine pair a line with the whole
 * command it must become, rows of BadScript pair a text with the line and the exact message of its
 * fault. The single tests between them cover what a one-line row cannot show, such as line
 * counting, empty scripts and a first line other than 1.
 */
#include <gtest/gtest.h>

#include "host/headless/script.h"
#include "win16/messages.h"

namespace win16 {
namespace {

using Verb = ScriptCommand::Verb;

// For texts that should hold exactly one command. A failure is recorded without stopping the test
// and a default command is returned, so the caller's own checks still run and nothing reads from
// an empty list.
ScriptCommand OnlyCommand(std::string_view text) {
  EdgeResult<Script> parsed = ParseScript(text);
  if (!parsed) {
    ADD_FAILURE() << text << ": " << parsed.error().Line();
    return {};
  }
  const auto& commands = parsed->commands;
  EXPECT_EQ(commands.size(), 1u) << text;
  return commands.empty() ? ScriptCommand{} : commands.front();
}

struct GoodLine {
  std::string_view text;
  ScriptCommand expected;
};

class ParsesLine : public ::testing::TestWithParam<GoodLine> {};

// Compares every field a verb can set, also those the row's verb does not use. A parser that left
// something in a foreign field, such as a button in a "wait", would fail here.
TEST_P(ParsesLine, IntoItsCommand) {
  const GoodLine& line = GetParam();
  const ScriptCommand command = OnlyCommand(line.text);
  EXPECT_EQ(command.verb, line.expected.verb);
  EXPECT_EQ(command.milliseconds, line.expected.milliseconds);
  EXPECT_EQ(command.point.x, line.expected.point.x);
  EXPECT_EQ(command.point.y, line.expected.point.y);
  EXPECT_EQ(command.childId, line.expected.childId);
  EXPECT_EQ(command.button, line.expected.button);
  EXPECT_EQ(command.virtualKey, line.expected.virtualKey);
  EXPECT_EQ(command.modifiers, line.expected.modifiers);
  EXPECT_EQ(command.text, line.expected.text);
}

// This and the helpers below build expected commands. Each starts from a default command and sets
// only what its verb carries.
ScriptCommand Make(Verb verb) {
  ScriptCommand command;
  command.verb = verb;
  return command;
}
ScriptCommand Milliseconds(Verb verb, DWORD milliseconds) {
  ScriptCommand command = Make(verb);
  command.milliseconds = milliseconds;
  return command;
}
// Coordinates are held to the 16-bit range and not wrapped: 99999 becomes 32767 and -2147483648
// becomes -32768.
ScriptCommand At(SHORT x, SHORT y) {
  ScriptCommand command = Make(Verb::Move);
  command.point = POINT{x, y};
  return command;
}
// The offset shares the field that "move" uses for its position, and is 0, 0 when the line gives
// none. The id is 16 bits, so -1 in a script is the same child as 65535.
ScriptCommand ToChild(WORD id, SHORT dx = 0, SHORT dy = 0) {
  ScriptCommand command = Make(Verb::MoveTo);
  command.childId = id;
  command.point = POINT{dx, dy};
  return command;
}
ScriptCommand Button(Verb verb, MouseButton button) {
  ScriptCommand command = Make(verb);
  command.button = button;
  return command;
}
// A letter's virtual key is its capital, so "a" in a script is expected as 'A' and says nothing
// about Shift. The modifiers are a set of bits, and the order of the prefixes does not matter.
ScriptCommand Key(Verb verb, WORD virtualKey, Modifiers modifiers = 0) {
  ScriptCommand command = Make(verb);
  command.virtualKey = virtualKey;
  command.modifiers = modifiers;
  return command;
}
// For "type" just one blank after the verb is a separator: of the three in "type   two" two belong
// to the text, as do a "#" and blanks at the end. The text is kept in Latin-1, so the UTF-8 bytes
// C3 A9 become the single byte E9. A file name for "shot" keeps its inner blanks but loses those
// at the end.
ScriptCommand Text(Verb verb, std::string text) {
  ScriptCommand command = Make(verb);
  command.text = std::move(text);
  return command;
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, ParsesLine,
    ::testing::Values(
        GoodLine{"wait 250", Milliseconds(Verb::Wait, 250)},
        GoodLine{"wait 0", Milliseconds(Verb::Wait, 0)},
        GoodLine{"wait 4294967295", Milliseconds(Verb::Wait, 4294967295u)},
        GoodLine{"hold 20", Milliseconds(Verb::Hold, 20)}, GoodLine{"move 10 20", At(10, 20)},
        GoodLine{"move -5 99999", At(-5, 32767)}, GoodLine{"move -2147483648 0", At(-32768, 0)},
        GoodLine{"\tmove   1\t2  ", At(1, 2)}, GoodLine{"moveto 201", ToChild(201)},
        GoodLine{"MoveTo 201 0 -6", ToChild(201, 0, -6)},
        GoodLine{"moveto -1 3 4", ToChild(0xFFFF, 3, 4)}, GoodLine{"moveto 65535", ToChild(65535)},
        GoodLine{"press left", Button(Verb::Press, MouseButton::Left)},
        GoodLine{"release right", Button(Verb::Release, MouseButton::Right)},
        GoodLine{"click middle", Button(Verb::Click, MouseButton::Middle)},
        GoodLine{"click LEFT", Button(Verb::Click, MouseButton::Left)},
        GoodLine{"key RETURN", Key(Verb::Key, VK_RETURN)},
        GoodLine{"keydown SHIFT", Key(Verb::KeyDown, VK_SHIFT)},
        GoodLine{"keyup F12", Key(Verb::KeyUp, VK_F12)},
        GoodLine{"key alt+F4", Key(Verb::Key, VK_F4, kAlt)},
        GoodLine{"key ctrl+shift+a", Key(Verb::Key, 'A', kControl | kShift)},
        GoodLine{"key Shift+Alt+Ctrl+7", Key(Verb::Key, '7', kShift | kAlt | kControl)},
        GoodLine{"KEY escape", Key(Verb::Key, VK_ESCAPE)},
        GoodLine{"type hello, world", Text(Verb::Type, "hello, world")},
        GoodLine{"type   two blanks kept ", Text(Verb::Type, "  two blanks kept ")},
        GoodLine{"type #not a comment", Text(Verb::Type, "#not a comment")},
        GoodLine{"type caf\xc3\xa9", Text(Verb::Type, "caf\xe9")},
        GoodLine{"type a\tb", Text(Verb::Type, "a\tb")},
        GoodLine{"deactivate", Make(Verb::Deactivate)},
        GoodLine{"activate  ", Make(Verb::Activate)},
        GoodLine{"shot out/first shot.png  ", Text(Verb::Shot, "out/first shot.png")}));

TEST(ScriptParser, SkipsBlankAndCommentLinesAndCountsEveryLine) {
  EdgeResult<Script> parsed =
      ParseScript("# setup\n\n   \n  # indented comment\r\nwait 5\r\nkey TAB\n");
  ASSERT_TRUE(parsed);
  const auto& commands = parsed->commands;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].line, 5);
  EXPECT_EQ(commands[0].milliseconds, 5u);
  EXPECT_EQ(commands[1].line, 6);
  EXPECT_EQ(commands[1].virtualKey, VK_TAB);
}

TEST(ScriptParser, TypedTextKeepsItsBlanksButNotALineEndsCarriageReturn) {
  EXPECT_EQ(OnlyCommand("type  x \r\n").text, " x ");
}

TEST(ScriptParser, AnEmptyScriptHasNoCommands) {
  for (std::string_view text : {"", "\n\n", "# nothing\n"}) {
    EdgeResult<Script> parsed = ParseScript(text);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->commands.empty());
  }
}

// The number given belongs to the first line, so the second is 42. The good line before the bad
// one does not save the script: the result is an error and no commands.
TEST(ScriptParser, NumbersLinesFromTheFirstLineGiven) {
  EdgeResult<Script> parsed = ParseScript("wait 1\nbogus\n", 41);
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error().place, "42");
}

// The messages are compared in full, so a change of wording in the parser has to be made here too.
struct BadScript {
  std::string_view text;
  int line;
  std::string_view message;
};

class RejectsScript : public ::testing::TestWithParam<BadScript> {};

TEST_P(RejectsScript, NamingTheLineAndTheFault) {
  const BadScript& bad = GetParam();
  EdgeResult<Script> parsed = ParseScript(bad.text);
  ASSERT_FALSE(parsed) << bad.text;
  const EdgeError& error = parsed.error();
  EXPECT_EQ(error.place, std::to_string(bad.line)) << bad.text;
  EXPECT_EQ(error.message, bad.message) << bad.text;
}

INSTANTIATE_TEST_SUITE_P(
    EveryFault, RejectsScript,
    ::testing::Values(
        BadScript{"wait 1\njump 3\nwait x", 2, "unknown command 'jump'"},
        BadScript{"waits 10", 1, "unknown command 'waits'"},
        BadScript{"\n\nwait", 3, "'wait' needs milliseconds"},
        BadScript{"wait ten", 1, "'ten' is not a number of milliseconds (0 to 4294967295)"},
        BadScript{"wait -1", 1, "'-1' is not a number of milliseconds (0 to 4294967295)"},
        BadScript{"wait +1", 1, "'+1' is not a number of milliseconds (0 to 4294967295)"},
        BadScript{"wait 1.5", 1, "'1.5' is not a number of milliseconds (0 to 4294967295)"},
        BadScript{"wait 4294967296", 1,
                  "'4294967296' is not a number of milliseconds (0 to 4294967295)"},
        BadScript{"hold 0x10", 1, "'0x10' is not a number of milliseconds (0 to 4294967295)"},
        BadScript{"wait 1 2", 1, "too many arguments for 'wait': '2'"},
        BadScript{"move 10", 1, "'move' needs two numbers X Y"},
        BadScript{"move 1 2 3", 1, "too many arguments for 'move': '3'"},
        BadScript{"move 1 y", 1, "'y' is not a whole number"},
        BadScript{"move 9999999999 0", 1, "'9999999999' is not a whole number"},
        BadScript{"moveto", 1, "'moveto' needs a dialog id"},
        BadScript{"moveto 201 5", 1, "'moveto' needs a dialog id and two numbers DX DY"},
        BadScript{"moveto 201 5 6 7", 1, "too many arguments for 'moveto': '7'"},
        BadScript{"moveto ok", 1, "'ok' is not a dialog id (-32768 to 65535)"},
        BadScript{"moveto 65536", 1, "'65536' is not a dialog id (-32768 to 65535)"},
        BadScript{"moveto 1 x 0", 1, "'x' is not a whole number"},
        BadScript{"press", 1, "'press' needs a button"},
        BadScript{"click double", 1, "unknown mouse button 'double' (left, right or middle)"},
        BadScript{"key", 1, "'key' needs a key name"},
        BadScript{"keydown ENTER", 1, "unknown key name 'ENTER'"},
        BadScript{"keyup F13", 1, "unknown key name 'F13'"},
        BadScript{"key a b", 1, "too many arguments for 'key': 'b'"},
        BadScript{"key win+A", 1, "unknown key prefix 'win+' (shift+, ctrl+ or alt+)"},
        BadScript{"key ctrl+", 1, "a key name must follow the prefix"},
        BadScript{"key +A", 1, "unknown key prefix '+' (shift+, ctrl+ or alt+)"},
        BadScript{"key shift+ctrl+Shift+A", 1, "key prefix 'Shift+' given twice"},
        BadScript{"type", 1, "'type' needs the text to type"},
        BadScript{"type ", 1, "'type' needs the text to type"},
        BadScript{"type \xe9t\xe9", 1, "the text to type is not valid UTF-8"},
        BadScript{"type \xe2\x82\xac", 1,
                  "the text to type has a character beyond Latin-1, which cannot be typed"},
        BadScript{"type bell\a", 1, "the text to type has a control character, which no key types"},
        BadScript{"deactivate now", 1, "too many arguments for 'deactivate': 'now'"},
        BadScript{"shot   ", 1, "'shot' needs a file name"}));

}  // namespace
}  // namespace win16
