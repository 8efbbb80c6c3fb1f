// Tessera's identity as the desktop sees it, and its resources with the frame's.
#include "frame/frame_resources.h"
#include "tessera_resources.h"
#include "win16/module.h"

namespace win16 {

// Builds the module on the first call and hands out the same object from then on, so the reference
// stays valid for the whole run.
const ModuleDefinition& TheModule() {
  // The bounds 1 and 99 stand here as plain numbers beside kFewestTenths and kMostTenths in
  // tessera_strings.h, so a change to the range has to reach both places.
  static const ModuleDefinition module{
      .moduleName = "TESSERA",
      .description = "SCRNSAVE:  Tessera",
      .expectedVersion = 0x030A,
      .exports = {{1, "SCREENSAVERPROC"},
                  {2, "SCREENSAVERCONFIGUREDIALOG"},
                  {3, "ARROWCONTROLPROC"}},
      .resources = WithFrameResources(TesseraResources()),
      .title = "Tessera",
      .summary = "a screen saver: tiles fill the black screen one by one",
      .settingOptions = {{.name = "tenths",
                          .valueName = "TENTHS",
                          .meaning = "tenths of a second between tiles",
                          .lowest = 1,
                          .highest = 99,
                          .file = "control.ini",
                          .section = "ScreenSaver.Tessera",
                          .key = "Tenths"}},
  };
  return module;
}

}  // namespace win16
