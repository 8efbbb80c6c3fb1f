// MakeSdlHost: opens the SDL host module by its absolute path, found from the program's own
// folder, and hands the request to its factory. The module stays loaded until the process ends:
// the host's code, and SDL's, run until then.
#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "host/program_folder.h"
#include "host/sdl/sdl_module.h"

namespace win16 {
namespace {

namespace fs = std::filesystem;

// In the build tree the module lies beside the program; installed, in brindlemark/ of the
// library directory.
fs::path SdlHostModule(const fs::path& programFolder) {
  const fs::path beside = programFolder / SDL_HOST_MODULE;
  std::error_code error;
  if (fs::exists(beside, error)) return beside;
  return (programFolder / SDL_HOST_INSTALLED_FROM_PROGRAM / SDL_HOST_MODULE).lexically_normal();
}

// dlerror's text, without the file's name in front that the error names already.
EdgeError ModuleError(const fs::path& module, const std::string& what) {
  const char* text = dlerror();
  std::string reason = text != nullptr ? text : "no reason given";
  if (const std::string named = module.string() + ": "; reason.starts_with(named)) {
    reason.erase(0, named.size());
  }
  return EdgeError{"SDL host " + module.string(), "", what + ": " + reason};
}

}  // namespace

EdgeResult<std::unique_ptr<Host>> MakeSdlHost(std::optional<ScreenFormat> format,
                                              std::optional<int> scale) {
  const fs::path folder = ProgramFolder();
  // A name without a folder would send dlopen through LD_LIBRARY_PATH and the system's folders.
  if (folder.empty()) {
    return EdgeError{"SDL host " + std::string(SDL_HOST_MODULE), "",
                     "the program's own folder cannot be read from /proc/self/exe"};
  }
  const fs::path module = SdlHostModule(folder);
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return ModuleError(module, "cannot be loaded");
  const auto* factory = static_cast<const SdlHostFactory*>(dlsym(handle, kSdlHostFactorySymbol));
  if (factory == nullptr) return ModuleError(module, "has no SDL host in it");
  return (*factory)(format, scale);
}

}  // namespace win16
