#include "host/display_lost.h"

#include <unistd.h>

#include <cstdlib>

#include "core/program_name.h"

namespace win16 {

void EndForLostDisplay(const std::string& kind, const std::string& display) {
  EndWithDisplayLine("the " + kind + " display \"" + display + "\" has gone away");
}

void EndWithDisplayLine(const std::string& message) {
  const std::string line = std::string(ProgramName()) + ": " + message + "\n";
  // Nothing buffered, nothing torn down: the line goes out as it is, and the process ends.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  std::_Exit(2);
}

}  // namespace win16
