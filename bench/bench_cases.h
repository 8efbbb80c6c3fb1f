// Every case is registered beside its memcpy reference, "<name>" and "<name>/memcpy", so that
// scripts/bench.sh can put the two side by side.
#pragma once

#include <string>

#include "bench_platform.h"

namespace win16 {

using CaseFunction = void (*)(benchmark::State&, int);

// Registers `name` running `work(state, argument)` and its reference copying `copies` pieces of
// `bytesPerCopy` bytes: what the work writes.
void RegisterCase(const std::string& name, CaseFunction work, int argument,
                  std::size_t bytesPerCopy, int copies);

void RegisterConversionBenchmarks();
void RegisterTickBenchmarks();
void RegisterPresentBenchmarks();
void RegisterPictureChangeBenchmarks();

}  // namespace win16
