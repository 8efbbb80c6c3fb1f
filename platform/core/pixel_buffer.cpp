#include "core/pixel_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace win16 {
namespace {

// Below this a buffer shares the heap: a page of its own would waste more than it saves.
constexpr std::size_t kMappedFrom = 64 * 1024;

std::size_t PageSize() {
  static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

// The kernel's account of this process's pages, one 64-bit entry a page; -1 where it cannot
// be read (no /proc, or a system that refuses it).
int PageMap() {
  static const int file = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  return file;
}

// A page of private anonymous memory that is neither present nor swapped out has not been
// written since it was mapped or given back: it reads as zero.
constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;
constexpr std::uint64_t kSwapped = std::uint64_t{1} << 62;

// The first and the last page that hold a byte of [address, address + count), count > 0.
std::pair<std::uintptr_t, std::uintptr_t> PagesOf(const BYTE* address, std::size_t count,
                                                  std::size_t pageSize) {
  const auto start = reinterpret_cast<std::uintptr_t>(address);
  return {start / pageSize, (start + count - 1) / pageSize};
}

}  // namespace

bool KnownZeroPages::Covers(const BYTE* address, std::size_t count) const {
  if (count == 0) return true;
  const auto [first, last] = PagesOf(address, count, pageSize_);
  if (first < firstPage_ || last - firstPage_ >= zero_.size()) return false;
  for (std::uintptr_t page = first; page <= last; ++page) {
    if (!zero_[page - firstPage_]) return false;
  }
  return true;
}

KnownZeroPages PixelBuffer::ZeroPages(std::size_t offset, std::size_t count) const {
  if (!mapped_ || count == 0 || offset + count > size_ || PageMap() < 0) return {};
  const std::size_t page = PageSize();
  const auto [first, last] = PagesOf(data_ + offset, count, page);
  std::vector<std::uint64_t> entries(last - first + 1);
  const auto bytes = static_cast<ssize_t>(entries.size() * sizeof(std::uint64_t));
  if (pread(PageMap(), entries.data(), bytes, static_cast<off_t>(first * sizeof(std::uint64_t))) !=
      bytes) {
    return {};
  }
  std::vector<bool> zero(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    zero[i] = (entries[i] & (kPresent | kSwapped)) == 0;
  }
  return KnownZeroPages(first, page, std::move(zero));
}

PixelBuffer::PixelBuffer(std::size_t size, InitialBytes initial) : size_(size) {
  // Bytes about to be written whole come from the heap, which may have them at hand.
  if (initial == InitialBytes::Zero && size >= kMappedFrom) {
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<BYTE*>(pages);
    mapped_ = true;
    return;
  }
  data_ = new BYTE[size == 0 ? 1 : size];
  if (initial == InitialBytes::Zero) std::memset(data_, 0, size);
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

PixelBuffer::~PixelBuffer() {
  Release();
}

void PixelBuffer::Release() {
  if (data_ == nullptr) return;
  if (mapped_) {
    munmap(data_, size_);
  } else {
    delete[] data_;
  }
  data_ = nullptr;
}

void PixelBuffer::Clear(std::size_t offset, std::size_t count) {
  BYTE* start = data_ + offset;
  BYTE* end = start + count;
  if (!mapped_) {
    std::memset(start, 0, count);
    return;
  }
  // The whole pages inside go back to the system and read as zero from then on; only the
  // pieces at either end are written.
  const std::uintptr_t page = PageSize();
  auto firstPage =
      reinterpret_cast<BYTE*>((reinterpret_cast<std::uintptr_t>(start) + page - 1) & ~(page - 1));
  auto lastPage = reinterpret_cast<BYTE*>(reinterpret_cast<std::uintptr_t>(end) & ~(page - 1));
  if (lastPage <= firstPage) {
    std::memset(start, 0, count);
    return;
  }
  std::memset(start, 0, firstPage - start);
  madvise(firstPage, lastPage - firstPage, MADV_DONTNEED);
  std::memset(lastPage, 0, end - lastPage);
}

}  // namespace win16
