// The entry: the switch table, the start-up registrations and their teardown in every mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/context.h"
#include "frame/saver_main.h"
#include "frame/saver_texts.h"
#include "frame/saver_window.h"
#include "kernel/pen_extensions.h"
#include "kernel/proc_instances.h"
#include "show/saver_strings.h"
#include "support/dialog_fixture.h"
#include "support/module_state.h"
#include "user/user_state.h"

namespace win16 {
namespace {

// A slash or a dash before the letter is optional, and nothing else may stand around it. One more
// character, even a blank, makes the text unknown, and unknown text means configuration without an
// owner, as empty text does.
TEST(SwitchTable, ComparesTheWholeTextIgnoringCase) {
  struct Case {
    const char* commandLine;
    SaverSwitch mode;
  };
  const Case cases[] = {
      {"/s", SaverSwitch::Saver},
      {"-s", SaverSwitch::Saver},
      {"s", SaverSwitch::Saver},
      {"/S", SaverSwitch::Saver},
      {"-S", SaverSwitch::Saver},
      {"S", SaverSwitch::Saver},
      {"/c", SaverSwitch::ConfigureOwnedByActive},
      {"-C", SaverSwitch::ConfigureOwnedByActive},
      {"c", SaverSwitch::ConfigureOwnedByActive},
      {"C", SaverSwitch::ConfigureOwnedByActive},
      {"", SaverSwitch::ConfigureWithoutOwner},
      {"/s ", SaverSwitch::ConfigureWithoutOwner},
      {" /s", SaverSwitch::ConfigureWithoutOwner},
      {"/s1", SaverSwitch::ConfigureWithoutOwner},
      {"/c:5", SaverSwitch::ConfigureWithoutOwner},
      {"/x", SaverSwitch::ConfigureWithoutOwner},
      {"/p 1234", SaverSwitch::ConfigureWithoutOwner},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(ReadSaverSwitch(entry.commandLine), entry.mode) << '"' << entry.commandLine << '"';
  }
}

// Savers load their string tables into these buffers by these sizes and rely on the cuts they
// make (a section or key name cut short is the name the settings files hold).
TEST(FrameTexts, BuffersKeepTheSizesSaversLoadInto) {
  struct Case {
    const char* buffer;
    size_t size;
    size_t expected;
  };
  const Case cases[] = {
      {"SaverNameBuffer", sizeof(SaverNameBuffer), 40},
      {"SettingsFileName", sizeof(SettingsFileName), 13},
      {"SettingsSection", sizeof(SettingsSection), 22},
      {"DialogCaptionBuffer", sizeof(DialogCaptionBuffer), 40},
      {"ProtectionFlagKey", sizeof(ProtectionFlagKey), 22},
      {"PasswordKey", sizeof(PasswordKey), 16},
      {"DelayKey", sizeof(DelayKey), 10},
      {"MismatchText", sizeof(MismatchText), 256},
      {"PasswordCaption", sizeof(PasswordCaption), 30},
      {"HelpFileName", sizeof(HelpFileName), 14},
  };
  for (const Case& entry : cases) EXPECT_EQ(entry.size, entry.expected) << entry.buffer;
}

// The pen entry as the test installs it: it records every call, and whether the F1 filter
// was in place at that moment.
std::vector<std::pair<WORD, BOOL>> penCalls;
// Runs in step with penCalls: the entry at an index belongs to the pen call at the same index.
std::vector<bool> filterInstalledAtPenCall;
void RecordPenCall(WORD flags, BOOL registerApp) {
  penCalls.emplace_back(flags, registerApp);
  filterInstalledAtPenCall.push_back(!User().messageFilters.empty());
}

class SaverMainTest : public ModuleTest {
 protected:
  SaverMainTest() {
    penCalls.clear();
    filterInstalledAtPenCall.clear();
  }

  // Takes the command line by value, so that SaverMain gets a writable buffer of its own that ends
  // in a zero byte. A nonzero previous instance stands for a saver that is already running.
  WORD Run(std::string commandLine, HINSTANCE previous = 0) {
    commandLine.push_back('\0');
    return SaverMain(platform().instance(), previous, commandLine.data(), SW_SHOWNORMAL);
  }

  // After any run: nothing of the start-up registrations is left behind.
  void ExpectTornDown() {
    EXPECT_TRUE(User().messageFilters.empty());
    EXPECT_EQ(LiveProcInstanceCount(), 0u);
  }
};

TEST_F(SaverMainTest, ConfigurationModeRegistersAndTearsDownInOrder) {
  InstallPenExtensions(&RecordPenCall);
  // The key is queued before the run because SaverMain returns only after the dialog has closed.
  platform().Append("key ESCAPE");
  EXPECT_EQ(Run("/c"), 1);
  EXPECT_STREQ(SaverNameBuffer, "ScreenSaver.Quorvellandine");
  EXPECT_NE(HelpMessage, 0);
  // Message names are compared without regard to case, so registering the name in other letters
  // gives the same number back.
  EXPECT_EQ(HelpMessage, RegisterWindowMessage("screensaver.QUORVELLANDINE"));
  EXPECT_EQ(penCalls, (std::vector<std::pair<WORD, BOOL>>{{1, 1}, {1, 0}}));
  // Registered with pen services before the filter, unregistered before it goes.
  EXPECT_EQ(filterInstalledAtPenCall, (std::vector<bool>{false, true}));
  ExpectTornDown();
}

// "/c" and its spellings put the dialog over the window that was active; any other text opens
// it on its own.
TEST_F(SaverMainTest, TheConfigurationDialogIsOwnedByTheActiveWindowOnlyForTheSwitch) {
  const HWND active = CreateWindow("static", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0,
                                   platform().instance(), nullptr);
  for (const char* commandLine : {"/c", "-C", "c", "", "/x"}) {
    SetActiveWindow(active);
    HWND owner = active;
    {
      ScopedMessageFilter filter([&owner](int, const MSG& message) -> DWORD {
        if (message.message != WM_KEYDOWN || message.wParam != VK_F12) return 0;
        owner = GetWindow(GetActiveWindow(), GW_OWNER);
        return 1;
      });
      platform().Append("key F12\nkey ESCAPE\n");
      EXPECT_EQ(Run(commandLine), 1) << commandLine;
    }
    const bool owned = ReadSaverSwitch(commandLine) == SaverSwitch::ConfigureOwnedByActive;
    EXPECT_EQ(owner, owned ? active : 0) << '"' << commandLine << '"';
  }
}

// A saver's dialog tells the modes apart by SaverWindow: in configuration mode there is none,
// even when an earlier run left a handle behind.
TEST_F(SaverMainTest, ConfigurationModeHasNoSaverWindow) {
  SaverWindow =
      CreateWindow("static", "", WS_POPUP, 0, 0, 50, 50, 0, 0, platform().instance(), nullptr);
  HWND seen = SaverWindow;
  ScopedMessageFilter filter([&seen](int, const MSG& message) -> DWORD {
    if (message.message != WM_KEYDOWN || message.wParam != VK_F12) return 0;
    seen = SaverWindow;
    return 1;
  });
  platform().Append("key F12\nkey ESCAPE\n");
  EXPECT_EQ(Run("/c"), 1);
  EXPECT_EQ(seen, 0);
}

// The start-up registrations are made and undone even though no saver window is created, hence the
// two pen calls.
TEST_F(SaverMainTest, SaverModeWithAnotherInstanceRunningEndsAtOnce) {
  InstallPenExtensions(&RecordPenCall);
  HINSTANCE other = Ctx().handles.Allocate(HandleKind::Instance);
  EXPECT_EQ(Run("/s", other), 0);
  EXPECT_EQ(SaverWindow, 0);
  EXPECT_EQ(User().windows.size(), 1u) << "only the desktop";
  EXPECT_EQ(penCalls, (std::vector<std::pair<WORD, BOOL>>{{1, 1}, {1, 0}}));
  ExpectTornDown();
}

TEST_F(SaverMainTest, SaverModeEndsWithTheQuitMessagesValue) {
  platform().Append("key SPACE");
  EXPECT_EQ(Run("/s"), 0);
  EXPECT_FALSE(IsWindow(SaverWindow));
  ExpectTornDown();
}

// The text is no known switch, so the configuration dialog opens and the queued Escape closes it.
TEST_F(SaverMainTest, WithoutPenExtensionsNothingIsRegistered) {
  platform().Append("key ESCAPE");
  EXPECT_EQ(Run("x"), 1);
  EXPECT_TRUE(penCalls.empty());
  ExpectTornDown();
}

// A missing help message costs only the F1 help: no filter instance is made, yet the dialog still
// runs and the result is still 1.
TEST_F(SaverMainTest, NoFilterWhenTheHelpMessageCannotBeRegistered) {
  Ctx().faults.Inject(Fault::RegisterWindowMessage);
  platform().Append("key ESCAPE");
  EXPECT_EQ(Run("/c"), 1);
  EXPECT_EQ(HelpMessage, 0);
  EXPECT_EQ(HelpFilterInstance, nullptr);
  ExpectTornDown();
}

TEST_F(SaverMainTest, FailuresOfEachModeStillTearDown) {
  // succeedFirst is how many calls of the faulty kind still work. In the first row it is 1: the
  // filter gets its procedure instance, the dialog does not, and the run ends with 0.
  struct Case {
    const char* commandLine;
    Fault fault;
    int succeedFirst;
    WORD exitValue;
  };
  // The filter's procedure instance is the first made; the dialog's the second.
  const Case cases[] = {
      {"/c", Fault::ProcInstance, 1, 0}, {"/c", Fault::DialogTemplate, 0, 1},
      {"/c", Fault::CreateWindow, 0, 1}, {"/s", Fault::RegisterClass, 0, 0},
      {"/s", Fault::CreateWindow, 0, 0},
  };
  // No key is queued here, since in each row the dialog or the window fails to come up and there
  // is nothing to close.
  for (const Case& entry : cases) {
    // Each row starts on a fresh module state, so the pen entry is installed again. penCalls
    // belongs to the test and has to be emptied by hand, else the second row would count 4 calls
    // instead of 2.
    Restart({});
    InstallPenExtensions(&RecordPenCall);
    penCalls.clear();
    Ctx().faults.Inject(entry.fault, entry.succeedFirst);
    EXPECT_EQ(Run(entry.commandLine), entry.exitValue) << entry.commandLine;
    EXPECT_EQ(penCalls.size(), 2u);
    ExpectTornDown();
  }
}

}  // namespace
}  // namespace win16
