// WinHelp: which help files it finds, what the host is asked, and when it answers 0.
#include <gtest/gtest.h>

#include "support/file_text.h"
#include "support/temp_dir.h"
#include "user/user_fixture.h"

namespace win16 {
namespace {

// Sets up two search folders. The first holds a directory with a help file's name and the second a
// real file, so a search for found.hlp has to go past the first folder.
class HelpTest : public UserTest {
 protected:
  HelpTest() {
    WriteFileText(second_ / "found.hlp", "help");
    std::filesystem::create_directory(first_ / "folder.hlp");
    Ctx().options.helpFolders = {first_.path(), second_.path()};
    window_ = MakeWindow(RECT{0, 0, 100, 100});
  }
  // The reference is to the host's own list, so a later call shows requests made since an earlier
  // one.
  const std::vector<HelpRequest>& Requests() { return platform().host().HelpRequests(); }

  TempDir first_{"help1"};
  TempDir second_{"help2"};
  HWND window_ = 0;
};

TEST_F(HelpTest, FindsTheFileInTheFirstFolderThatHoldsIt) {
  EXPECT_NE(WinHelp(window_, "found.hlp", HELP_CONTEXT, 9000), 0);
  EXPECT_NE(WinHelp(window_, "found.hlp", HELP_QUIT, 0), 0);
  ASSERT_EQ(Requests().size(), 2u);
  EXPECT_EQ(Requests()[0].file, second_ / "found.hlp");
  EXPECT_EQ(Requests()[0].action, HelpRequest::Action::ShowTopic);
  EXPECT_EQ(Requests()[0].context, 9000u);
  EXPECT_EQ(Requests()[1].action, HelpRequest::Action::Quit);
  // A name with a directory of its own is taken as it is.
  const std::string whole = (second_ / "found.hlp").string();
  // The name already holds a directory, so it is found without joining it to a search folder.
  EXPECT_NE(WinHelp(window_, whole.c_str(), HELP_CONTEXT, 1), 0);
}

TEST_F(HelpTest, AnswersZeroAndAsksNothingWhenItCannotHelp) {
  struct Case {
    const char* what;
    HWND window;
    const char* file;
    UINT command;
  };
  // The rows with found.hlp have a single bad argument, either the command or the window, so the 0
  // can come from nothing else.
  const Case cases[] = {
      {"a file in no folder", window_, "missing.hlp", HELP_CONTEXT},
      {"a folder, not a file", window_, "folder.hlp", HELP_CONTEXT},
      {"the empty name", window_, "", HELP_CONTEXT},
      {"no name", window_, nullptr, HELP_CONTEXT},
      {"a command it does not know", window_, "found.hlp", 0x0003},
      {"no window", 0, "found.hlp", HELP_CONTEXT},
  };
  for (const Case& entry : cases) {
    EXPECT_EQ(WinHelp(entry.window, entry.file, entry.command, 9000), 0) << entry.what;
  }
  // The same call succeeds at the end of the test, so this 0 comes from the injected fault.
  Ctx().faults.Inject(Fault::WinHelp, 0, 1);
  EXPECT_EQ(WinHelp(window_, "found.hlp", HELP_CONTEXT, 9000), 0) << "the injected failure";
  // This check has to stand before the last call, which succeeds.
  EXPECT_TRUE(Requests().empty());
  EXPECT_NE(WinHelp(window_, "found.hlp", HELP_CONTEXT, 9000), 0) << "failed once only";
}

}  // namespace
}  // namespace win16
