/*
 * Keeps one process-wide choice of instruction set, made on first use from what the processor
 * reports and replaced through UseCpuPath. CpuPathSetting only checks a setting and returns the
 * path; a caller must hand it to UseCpuPath for it to take effect.
 */
#include "core/cpu_path.h"

#include <string>

namespace win16 {
namespace {

// ParseCpuPath and SupportedCpuPaths both walk this table, so a new path needs an entry here, in
// the order callers should see.
constexpr CpuPath kPaths[] = {CpuPath::Scalar, CpuPath::Avx2, CpuPath::Avx512};

CpuPath BestPath() {
#ifdef __SANITIZE_ADDRESS__
  return CpuPath::Scalar;
#endif
  // The most demanding path comes first, since the first supported one wins.
  for (CpuPath path : {CpuPath::Avx512, CpuPath::Avx2}) {
    if (CpuSupports(path)) return path;
  }
  return CpuPath::Scalar;
}

CpuPath& ChosenPath() {
  static CpuPath chosen = BestPath();
  return chosen;
}

}  // namespace

const char* CpuPathName(CpuPath path) {
  switch (path) {
    case CpuPath::Scalar:
      return "scalar";
    case CpuPath::Avx2:
      return "avx2";
    case CpuPath::Avx512:
      return "avx512";
  }
  return "?";
}

std::optional<CpuPath> ParseCpuPath(std::string_view name) {
  for (CpuPath path : kPaths) {
    if (name == CpuPathName(path)) return path;
  }
  return std::nullopt;
}

bool CpuSupports(CpuPath path) {
  switch (path) {
    case CpuPath::Scalar:
      return true;
    case CpuPath::Avx2:
      return __builtin_cpu_supports("avx2");
    case CpuPath::Avx512:
      // One missing feature rules the whole path out.
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vbmi");
  }
  return false;
}

std::vector<CpuPath> SupportedCpuPaths() {
  std::vector<CpuPath> paths;
  for (CpuPath path : kPaths) {
    if (CpuSupports(path)) paths.push_back(path);
  }
  return paths;
}

CpuPath ActiveCpuPath() {
  return ChosenPath();
}

// The path is not checked here, so it must be one for which CpuSupports is true.
void UseCpuPath(CpuPath path) {
  ChosenPath() = path;
}

std::optional<CpuPath> CpuPathSetting(const char* value, std::string& error) {
  if (value == nullptr || *value == '\0') return ActiveCpuPath();
  std::optional<CpuPath> path = ParseCpuPath(value);
  if (!path) {
    error =
        "WIN16_CPU must be \"avx512\", \"avx2\" or \"scalar\", not \"" + std::string(value) + "\"";
    return std::nullopt;
  }
  if (!CpuSupports(*path)) {
    error = std::string("WIN16_CPU is \"") + value + "\", but this processor lacks " +
            (*path == CpuPath::Avx2 ? "AVX2" : "AVX-512 F, BW and VBMI");
    return std::nullopt;
  }
  return path;
}

}  // namespace win16
