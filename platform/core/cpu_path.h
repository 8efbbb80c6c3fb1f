// Which of the processor's instruction sets the pixel kernels use. One binary carries every
// path and takes the best the processor runs; WIN16_CPU (read by start-up, the benchmarks and
// the tests) forces one, so that each can be measured and checked on one machine.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace win16 {

enum class CpuPath : BYTE {
  Scalar,  // plain x86-64
  Avx2,
  Avx512,  // AVX-512 F, BW and VBMI
};

// "scalar", "avx2" or "avx512".
const char* CpuPathName(CpuPath path);
std::optional<CpuPath> ParseCpuPath(std::string_view name);

bool CpuSupports(CpuPath path);
// Every path this processor runs, Scalar first.
std::vector<CpuPath> SupportedCpuPaths();

// The path the kernels take: the best the processor runs (Scalar in AddressSanitizer builds,
// which do not see the reads of masked vector loads) until UseCpuPath chooses another.
CpuPath ActiveCpuPath();
void UseCpuPath(CpuPath path);

// The path WIN16_CPU names through `value` (null or empty: the default). On a bad name, or a
// path this processor lacks, nullopt with a one-line `error` naming the variable.
std::optional<CpuPath> CpuPathSetting(const char* value, std::string& error);

}  // namespace win16
