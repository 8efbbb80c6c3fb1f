#include "support/platform_fixture.h"

#include "support/file_text.h"

namespace win16 {

TestPlatform::TestPlatform(PlatformSetup setup) {
  auto host =
      std::make_unique<HeadlessHost>(setup.screen, setup.startTicks, Script{}, AtScriptEnd::Throw);
  host_ = host.get();
  instance_ = StartPlatform(std::move(host), setup.module ? *setup.module : TheModule(),
                            PlatformOptions{profiles_.path()});
}

TestPlatform::~TestPlatform() {
  StopPlatform();
}

std::optional<std::string> TestPlatform::ReadProfile(std::string_view fileName) const {
  return ReadFileText(profiles_ / fileName);
}

void TestPlatform::WriteProfile(std::string_view fileName, std::string_view contents) const {
  WriteFileText(profiles_ / fileName, contents);
}

}  // namespace win16
