// Work spread over every processor the program may run on.
#pragma once

#include <cstddef>
#include <functional>

// The processors this process may run on (its affinity mask), at least 1.
unsigned UsableProcessors();

// Calls `work(i)` for every i below `count`, on as many threads as there are usable processors
// (at most `count`), and returns once all are done.
void ForEachIndex(std::size_t count, const std::function<void(std::size_t)>& work);
