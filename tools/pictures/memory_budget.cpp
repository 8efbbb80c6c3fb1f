/*
 * Shares a fixed number of bytes between threads: reserving blocks until enough is free, and
 * destroying or overwriting the returned hold gives its share back and wakes the waiters.
 */
#include "memory_budget.h"

#include <utility>

// The source is left empty, so the bytes are given back once only.
MemoryBudget::Hold::Hold(Hold&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

MemoryBudget::Hold& MemoryBudget::Hold::operator=(Hold&& other) noexcept {
  if (this != &other) {
    Release();
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

MemoryBudget::Hold::~Hold() {
  Release();
}

void MemoryBudget::Hold::Release() {
  if (budget_ != nullptr) budget_->GiveBack(bytes_);
  budget_ = nullptr;
  bytes_ = 0;
}

MemoryBudget::Hold MemoryBudget::Reserve(std::size_t bytes) {
  if (bytes > total_) return {};
  std::unique_lock<std::mutex> hold(lock_);
  released_.wait(hold, [&] { return total_ - held_ >= bytes; });
  held_ += bytes;
  return Hold(this, bytes);
}

void MemoryBudget::GiveBack(std::size_t bytes) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    held_ -= bytes;
  }
  // All are woken, as each waits for its own amount and a single one woken might still not fit.
  released_.notify_all();
}
