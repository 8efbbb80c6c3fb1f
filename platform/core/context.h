// The platform's whole state in one object that a test can make fresh. Each subsystem keeps
// its own state struct, declared in its own folder; this header only names them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/faults.h"
#include "core/handles.h"
#include "core/host.h"
#include "win16/module.h"

namespace win16 {

struct KernelState;  // kernel/kernel_state.h
struct GdiState;     // gdi/gdi_state.h
struct UserState;    // user/user_state.h

// A value that reads of a profile key give for this run, in place of the file's: a saver's
// setting from the command line. Writes still go to the file.
struct ProfileValue {
  std::string file;  // named without a directory, as the module names it
  std::string section;
  std::string key;
  std::string value;
};

struct PlatformOptions {
  // Where profile files named without a directory live; made when first written.
  std::filesystem::path profileDirectory;
  std::vector<ProfileValue> profileValues;
  // Where WinHelp looks for a help file named without a directory, in this order.
  std::vector<std::filesystem::path> helpFolders;
};

struct Platform {
  Platform();
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  PlatformOptions options;
  HandleSpace handles;
  Faults faults;
  std::unique_ptr<Host> host;
  std::unique_ptr<KernelState> kernel;
  std::unique_ptr<GdiState> gdi;
  std::unique_ptr<UserState> user;
};

// The running platform, between StartPlatform and StopPlatform; verified to be there.
Platform& Ctx();
bool PlatformRunning();

// The running host's scale of the standard look (Host::Scale): what the platform's own sizes
// (system metrics, the system font, icons, the frames of windows and controls) are multiplied by.
inline int LookScale() {
  return Ctx().host->Scale();
}

// Makes a fresh platform on `host` (replacing any running one) and loads `module` as the
// program's instance, which it returns.
HINSTANCE StartPlatform(std::unique_ptr<Host> host, const ModuleDefinition& module,
                        PlatformOptions options);
void StopPlatform();

}  // namespace win16
