/*
 * Threads draw indices from one shared atomic counter, so a slow item holds up only the thread
 * that took it; the calling thread works too.
 */
#include "parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

unsigned UsableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return unsigned(std::max(1, CPU_COUNT(&set)));
}

void ForEachIndex(std::size_t count, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next = 0;
  auto run = [&] {
    for (std::size_t i; (i = next++) < count;) work(i);
  };
  std::size_t threads = std::min<std::size_t>(UsableProcessors(), count);
  // Declared after `next` and `run`, so its destructor joins the helpers before the things they
  // use go away.
  std::vector<std::jthread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
  run();
}
