// The module's resources: strings cut to the caller's buffer, raw resources found by type and
// name, loaded, locked and freed, and dialog templates.
#include <gtest/gtest.h>

#include <string>

#include "kernel/kernel_state.h"
#include "kernel/memory_blocks.h"
#include "kernel/pen_extensions.h"
#include "kernel/resource_lookup.h"
#include "support/platform_fixture.h"
#include "win16/kernel.h"

namespace win16 {
namespace {

using ModuleStringsTest = PlatformTest;

// The real module's strings, through the instance the platform gave it.
TEST_F(ModuleStringsTest, LoadStringCutsToTheBufferLessOne) {
  // The size includes the NUL: control.ini has 11 characters, so 13 holds it whole and 11 cuts it
  // to 10. Size 22 is just enough for the 21 characters of ScreenSaver.Quorvella.
  struct Case {
    UINT id;
    int size;
    const char* expected;
  } cases[] = {
      {1007, 40, "ScreenSaver.Quorvellandine"},
      {1002, 22, "ScreenSaver.Quorvella"},
      {1001, 13, "control.ini"},
      {1001, 11, "control.in"},
      {1010, 10, "Seconds"},
      {1013, 20, "10"},
      {1013, 1, ""},
      {999, 8, ""},  // absent: empty text, 0 copied
  };
  for (const Case& c : cases) {
    // One byte longer than the size passed on, so that buffer[c.size] serves as a guard that
    // LoadString must not touch.
    std::string buffer(c.size + 1, '#');
    int copied = LoadString(platform().instance(), c.id, buffer.data(), c.size);
    EXPECT_EQ(std::string(buffer.c_str()), c.expected) << c.id << " into " << c.size;
    EXPECT_EQ(copied, static_cast<int>(std::string(c.expected).size()));
    EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
  }
  char untouched = '#';
  // Size 0 leaves no room for a NUL, so nothing may be written.
  EXPECT_EQ(LoadString(platform().instance(), 1007, &untouched, 0), 0);
  EXPECT_EQ(untouched, '#');
  EXPECT_EQ(LoadString(0, 1007, &untouched, 1), 0);
}

// Twenty bytes; the tests below compare against sizeof, so the length may change as long as it
// stays above 14.
const BYTE kPicture[] = {'B', 'M', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
const BYTE kIcon[] = {0, 0, 1, 0};
const BYTE kNamed[] = {42};

ModuleDefinition ModuleWithResources() {
  ModuleDefinition module{"TEST", "resources", 0x030A, {}, {}};
  // Type comes first, then name, the reverse of FindResource's arguments. Each is a number with an
  // empty text, or 0 with a text.
  module.resources.raw = {
      {{0, "DIB"}, {200, ""}, kPicture},
      {{14, ""}, {100, ""}, kIcon},
      {{0, "Custom"}, {0, "Named"}, kNamed},
  };
  module.resources.dialogs = {
      {2003, 0x90C800C4, 34, 32, 175, 62, "Quorvellandine", 8, "MS Sans Serif", {}}};
  return module;
}

class ResourcesTest : public PlatformTest {
 protected:
  // The base fixture starts with its own module; Restart replaces it by this one, so instance()
  // below refers to the resources defined above.
  ResourcesTest() {
    PlatformSetup setup;
    setup.module = ModuleWithResources();
    Restart(std::move(setup));
  }
  HINSTANCE instance() { return platform().instance(); }
};

TEST_F(ResourcesTest, FindsByIdOrTextIgnoringCase) {
  HRSRC picture = FindResource(instance(), MAKEINTRESOURCE(200), "DIB");
  ASSERT_NE(picture, 0);
  // "#200" is the number 200 written as text, while "200" without '#' is an ordinary text and
  // matches no number. The last row also swaps name and type. The icon's type number is 14, so
  // "#15" misses it.
  struct Case {
    LPCSTR name, type;
    bool found;
  } cases[] = {
      {MAKEINTRESOURCE(200), "dib", true},         {"#200", "Dib", true},
      {MAKEINTRESOURCE(100), RT_GROUP_ICON, true}, {"named", "CUSTOM", true},
      {MAKEINTRESOURCE(201), "DIB", false},        {MAKEINTRESOURCE(200), RT_BITMAP, false},
      {MAKEINTRESOURCE(100), "#15", false},        {"DIB", "200", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FindResource(instance(), c.name, c.type) != 0, c.found);
  EXPECT_EQ(FindResource(instance(), "#200", "DIB"), picture) << "one handle per resource";
  EXPECT_EQ(FindResource(0, MAKEINTRESOURCE(200), "DIB"), 0);
  EXPECT_EQ(SizeofResource(instance(), picture), sizeof kPicture);
}

TEST_F(ResourcesTest, LoadLockUnlockFree) {
  HRSRC picture = FindResource(instance(), MAKEINTRESOURCE(200), "DIB");
  // This is the first of two loads; the second, further down, returns the same handle. The block
  // therefore survives one FreeResource and goes with the next.
  HGLOBAL loaded = LoadResource(instance(), picture);
  ASSERT_NE(loaded, 0);
  auto* bytes = static_cast<const BYTE*>(LockResource(loaded));
  ASSERT_NE(bytes, nullptr);
  EXPECT_TRUE(std::equal(std::begin(kPicture), std::end(kPicture), bytes));
  // A pointer into the middle of a block is recognised too: 20 - 14 = 6 bytes are left behind it.
  EXPECT_EQ(BytesAvailableAt(bytes + 14), sizeof kPicture - 14);
  EXPECT_EQ(LoadResource(instance(), picture), loaded) << "loading again shares the block";
  GlobalUnlock(loaded);
  // FreeResource returns 0 for success, so EXPECT_FALSE means that it worked and the EXPECT_TRUE
  // at the end that it failed.
  EXPECT_FALSE(FreeResource(loaded));
  EXPECT_NE(LockResource(loaded), nullptr) << "still loaded once";
  GlobalUnlock(loaded);
  // GlobalFree reports failure by returning the handle it was given; the load count must stay as
  // it was.
  EXPECT_EQ(GlobalFree(loaded), loaded) << "a resource is freed by FreeResource only";
  EXPECT_FALSE(FreeResource(loaded));
  EXPECT_EQ(LockResource(loaded), nullptr);
  // The old address is only looked up, not read: after the last free it belongs to no block.
  EXPECT_EQ(BytesAvailableAt(bytes), 0u);
  EXPECT_TRUE(FreeResource(loaded)) << "freeing twice fails";
}

TEST_F(ResourcesTest, InjectedFaultsAndForeignInstances) {
  HRSRC picture = FindResource(instance(), MAKEINTRESOURCE(200), "DIB");
  Ctx().faults.Inject(Fault::LoadResource);
  EXPECT_EQ(LoadResource(instance(), picture), 0);
  // Clears the fault so that the next load can succeed.
  Ctx().faults.ClearAll();

  HGLOBAL loaded = LoadResource(instance(), picture);
  Ctx().faults.Inject(Fault::LockResource);
  EXPECT_EQ(LockResource(loaded), nullptr);
  // A failed lock leaves the load intact, so it is still freed, with 0 for success.
  EXPECT_FALSE(FreeResource(loaded));

  // Installed only to get a second module handle; the entry is not needed, so null will do. A
  // resource handle from one module must not load through another.
  InstallPenExtensions(nullptr);
  EXPECT_EQ(LoadResource(Ctx().kernel->penModule, picture), 0);
  EXPECT_EQ(FindResource(Ctx().kernel->penModule, MAKEINTRESOURCE(200), "DIB"), 0);
}

TEST_F(ResourcesTest, DialogTemplatesAndRawBytesForThePlatform) {
  const DialogTemplate* dialog = FindDialogTemplate(instance(), MAKEINTRESOURCE(2003));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->caption, "Quorvellandine");
  // The same pointer as before: lookups hand out the module's own template, not a copy for each
  // call.
  EXPECT_EQ(FindDialogTemplate(instance(), "#2003"), dialog);
  EXPECT_EQ(FindDialogTemplate(instance(), MAKEINTRESOURCE(2004)), nullptr);
  Ctx().faults.Inject(Fault::DialogTemplate);
  EXPECT_EQ(FindDialogTemplate(instance(), MAKEINTRESOURCE(2003)), nullptr);

  std::span<const BYTE> icon =
      FindRawResourceBytes(instance(), MAKEINTRESOURCE(100), RT_GROUP_ICON);
  // The span points at the array given in the module definition, not at a copy, so such arrays
  // must outlive the platform.
  EXPECT_EQ(icon.data(), kIcon);
  EXPECT_EQ(icon.size(), sizeof kIcon);
  EXPECT_TRUE(FindRawResourceBytes(instance(), MAKEINTRESOURCE(101), RT_GROUP_ICON).empty());
}

}  // namespace
}  // namespace win16
