// The resource overlay: a folder of the user's own pictures that replace those compiled into the
// module (layout in startup/overlay_layout.h). Start-up reads it before the module runs, so the
// module finds the user's pictures through the same resource calls as its own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gdi/dib_header.h"
#include "startup/overlay_layout.h"
#include "win16/module.h"

namespace win16 {

struct ResourceOverlay {
  OverlayLocation location;
  // The module as it runs: with the overlay's pictures in place of its own, or unchanged when
  // the overlay is not used.
  ModuleDefinition module;
  bool used = false;
  int pictures = 0;  // the overlay's usable DIB files, when used
  // One line each: a file not used and why, or why the overlay is not used.
  std::vector<std::string> notices;
  // The files' bytes, which the module's resources point into.
  std::vector<std::unique_ptr<std::vector<BYTE>>> files;
};

// Reads the folder at `location`. It is used only when it and each picture file in it belong to
// the user and nobody else can write them, none of them a symbolic link; otherwise one notice
// names what is not and the module keeps every resource of its own. Of its files only the
// pictures (DIB 200 onward) and their count (string 1013) are taken. Every DIB file gets the
// checks of any DIB the platform converts (run-length data decoded to its end), and a file that
// fails them, cannot be read, or is larger than `screen` on either side, is skipped: the
// saver shows a picture centred and unscaled, so nothing beyond the screen's size is ever seen,
// and a picture's memory is bounded by the screen's. Without `screen` (nothing is shown) sizes
// are not checked. Without a usable DIB 200 the overlay is not used at all.
ResourceOverlay ReadResourceOverlay(const ModuleDefinition& module, const OverlayLocation& location,
                                    std::optional<DibSize> screen);

// "built-in" or "N pictures from FOLDER", for the module information.
std::string PictureSetInUse(const ResourceOverlay& overlay);

}  // namespace win16
