// The memory that photos may take while they are made into pictures, all workers together. A
// photo's decoder reads its header, says what the photo will need and holds that much of the
// budget until its picture is made; a worker waits while the others hold too much for it, so
// that a folder of huge photos is made one at a time rather than all at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t total) : total_(total) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  // Part of the budget, given back when the hold goes; an empty hold holds nothing.
  class Hold {
   public:
    Hold() = default;
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&& other) noexcept;
    ~Hold();
    explicit operator bool() const { return budget_ != nullptr; }

   private:
    friend class MemoryBudget;
    Hold(MemoryBudget* budget, std::size_t bytes) : budget_(budget), bytes_(bytes) {}
    void Release();

    MemoryBudget* budget_ = nullptr;
    std::size_t bytes_ = 0;
  };

  // `bytes` of the budget, once the others leave that much; an empty hold when it is more than
  // the whole budget, which no wait would give.
  Hold Reserve(std::size_t bytes);
  std::size_t total() const { return total_; }

 private:
  void GiveBack(std::size_t bytes);

  const std::size_t total_;
  std::size_t held_ = 0;
  std::mutex lock_;
  std::condition_variable released_;
};
