// The module's identity as the desktop sees it, and its resources with the frame's.
#include "brindlemark_resources.h"
#include "frame/frame_resources.h"
#include "win16/module.h"

namespace win16 {

// Builds the definition on the first call and returns a reference to that same object every time,
// so the resource calls run once and the reference stays valid until static objects are destroyed
// at exit.
const ModuleDefinition& TheModule() {
  // Designated initialisers must follow the order in which the struct declares its fields. Windows
  // 3.x recognises a screen saver by the SCRNSAVE: prefix of the description, so that has to stay.
  // The delay's range leaves out zero and ends at the largest unsigned 16-bit value.
  static const ModuleDefinition module{
      .moduleName = "VARNEL1",
      .description = "SCRNSAVE:  Brindlemark",
      .expectedVersion = 0x030A,
      .exports = {{1, "SCREENSAVERPROC"},
                  {2, "SCREENSAVERCONFIGUREDIALOG"},
                  {3, "ARROWCONTROLPROC"}},
      .resources = WithFrameResources(ModuleResources()),
      .title = "Brindlemark",
      .summary = "a picture screen saver: ten pictures, one after another",
      .settingOptions = {{.name = "delay",
                          .valueName = "SECONDS",
                          .meaning = "seconds between pictures",
                          .lowest = 1,
                          .highest = 65535,
                          .file = "control.ini",
                          .section = "ScreenSaver.Quorvella",
                          .key = "Seconds"}},
  };
  return module;
}

}  // namespace win16
