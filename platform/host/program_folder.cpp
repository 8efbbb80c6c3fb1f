/*
 * Follows the /proc/self/exe link and drops the file name, giving an empty path on failure.
 */
#include "host/program_folder.h"

namespace win16 {

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return {};
  return program.parent_path();
}

}  // namespace win16
