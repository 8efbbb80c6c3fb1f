// The benchmarks of converting and drawing the pictures, each beside a memcpy reference.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_cases.h"
#include "core/cpu_path.h"

namespace win16 {

void RegisterCase(const std::string& name, CaseFunction work, int argument,
                  std::size_t bytesPerCopy, int copies) {
  benchmark::RegisterBenchmark(name.c_str(), work, argument)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark((name + "/memcpy").c_str(), MemcpyReference, bytesPerCopy, copies)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace win16

int main(int argc, char** argv) {
  // Bitmaps are megabytes each; left to itself the allocator would hand them back to the
  // kernel between iterations, and every iteration would time the kernel's page faults rather
  // than the conversion. The memcpy references write into warm buffers as well.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  // WIN16_CPU forces a path, as for the program.
  const win16::EdgeResult<win16::CpuPath> path = win16::CpuPathSetting(std::getenv("WIN16_CPU"));
  if (!path) {
    std::fprintf(stderr, "brindlemark_bench: %s\n", path.error().Line().c_str());
    return 2;
  }
  win16::UseCpuPath(*path);
  benchmark::AddCustomContext("cpu_path", win16::CpuPathName(*path));
  win16::RegisterConversionBenchmarks();
  win16::RegisterTickBenchmarks();
  win16::RegisterPresentBenchmarks();
  win16::RegisterPictureChangeBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
