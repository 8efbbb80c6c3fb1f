#include "fuzz/fuzz_platform.h"

#include <filesystem>

#include "core/context.h"
#include "host/headless/headless_host.h"

namespace win16 {

HINSTANCE FuzzPlatform() {
  static const HINSTANCE instance = [] {
    auto host =
        std::make_unique<HeadlessHost>(ScreenFormat{64, 48, 8}, 0, Script{}, AtScriptEnd::Throw);
    // Nothing a fuzzer does writes a profile; a folder that cannot exist keeps it so.
    return StartPlatform(std::move(host), TheModule(),
                         PlatformOptions{"/nonexistent/brindlemark-fuzz"});
  }();
  return instance;
}

}  // namespace win16
