// Every running instance of the module starts with its own copy of the module-wide variables;
// in-process tests start each case from those initial values.
#pragma once

#include "support/platform_fixture.h"

namespace win16 {

void ResetModuleState();

// A fresh platform and a fresh module instance for every test.
class ModuleTest : public PlatformTest {
 protected:
  ModuleTest() { ResetModuleState(); }
  void Restart(PlatformSetup setup) {
    PlatformTest::Restart(std::move(setup));
    ResetModuleState();
  }
};

}  // namespace win16
