// Handle tables. Every handle comes from one 16-bit space shared by all kinds of object, so a
// handle of one kind is refused by the table of another, and values rotate so that a freed
// handle is not handed out again soon (a stale handle is refused, never dereferenced).
#pragma once

#include <array>
#include <memory>
#include <unordered_map>

#include "core/verify.h"
#include "win16/types.h"

namespace win16 {

enum class HandleKind : BYTE {
  Free,
  Instance,
  Global,
  Resource,
  ProcInstance,
  Window,
  Menu,
  Icon,
  Cursor,
  Dc,
  GdiObject,
};

class HandleSpace {
 public:
  // A new handle of this kind, or 0 when all 65535 are in use.
  WORD Allocate(HandleKind kind);
  void Release(WORD handle);
  HandleKind KindOf(WORD handle) const { return kinds_[handle]; }

 private:
  std::array<HandleKind, 65536> kinds_{};
  WORD next_ = 1;
};

template <class T>
class HandleTable {
 public:
  HandleTable(HandleSpace& space, HandleKind kind) : space_(space), kind_(kind) {}
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;
  ~HandleTable() {
    for (auto& [handle, object] : objects_) space_.Release(handle);
  }

  // The handle of the object now in the table, or 0 when the space is full.
  WORD Add(std::unique_ptr<T> object) {
    WORD handle = space_.Allocate(kind_);
    if (handle != 0) objects_.emplace(handle, std::move(object));
    return handle;
  }

  // For handles the program hands in: null when the handle is stale, made up or of another kind.
  T* Find(WORD handle) const {
    auto found = objects_.find(handle);
    return found == objects_.end() ? nullptr : found->second.get();
  }

  // For handles the platform took from its own tables: they are live, and that is verified.
  T& Live(WORD handle) const {
    T* object = Find(handle);
    WIN16_VERIFY(object != nullptr);
    return *object;
  }

  std::unique_ptr<T> Remove(WORD handle) {
    auto found = objects_.find(handle);
    if (found == objects_.end()) return nullptr;
    std::unique_ptr<T> object = std::move(found->second);
    objects_.erase(found);
    space_.Release(handle);
    return object;
  }

  std::size_t size() const { return objects_.size(); }
  auto begin() const { return objects_.begin(); }
  auto end() const { return objects_.end(); }

 private:
  HandleSpace& space_;
  HandleKind kind_;
  std::unordered_map<WORD, std::unique_ptr<T>> objects_;
};

}  // namespace win16
