// The resource overlay: a folder of files that replace resources compiled into the module
// (layout in startup/overlay_layout.h). Start-up reads it before the module runs, so the module
// finds the user's pictures and strings through the same resource calls as its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "startup/overlay_layout.h"
#include "win16/module.h"

namespace win16 {

struct ResourceOverlay {
  OverlayLocation location;
  // The module as it runs: with the overlay's resources in place of its own, or unchanged
  // when the overlay is not used.
  ModuleDefinition module;
  bool used = false;
  int pictures = 0;  // the overlay's usable DIB files, when used
  // One line each: a file skipped and why, or why the overlay is not used.
  std::vector<std::string> notices;
  // The files' bytes, which the module's resources point into.
  std::vector<std::unique_ptr<std::vector<BYTE>>> files;
};

// Reads the folder at `location`. Every DIB file gets the checks of any DIB the platform
// converts, and a file that fails them, or cannot be read, is skipped. Without a usable
// DIB 200 the overlay is not used at all and the module keeps every resource of its own.
ResourceOverlay ReadResourceOverlay(const ModuleDefinition& module,
                                    const OverlayLocation& location);

// "built-in" or "N pictures from FOLDER", for the module information.
std::string PictureSetInUse(const ResourceOverlay& overlay);

}  // namespace win16
