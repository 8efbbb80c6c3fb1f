// The resource compiler's script reader: arbitrary bytes as a resource script. Files it names
// are looked for in a folder that does not exist, so each is a fault of the script.
#include <string_view>

#include "rc/script_error.h"
#include "rc/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  try {
    rc::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size),
                    "/nonexistent/fuzz.rc");
  } catch (const rc::ScriptError&) {
  }
  return 0;
}
