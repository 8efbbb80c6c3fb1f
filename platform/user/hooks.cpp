// The message-filter chain (WH_MSGFILTER). A filter passes a message on with DefHookProc and the
// value that installing it returned. The platform follows the chain as it stands now: the next
// filter is the one below the filter that is running, so one removed meanwhile is never called.
#include <algorithm>

#include "user/param_pointers.h"
#include "user/user_state.h"

using namespace win16;

namespace {

HOOKPROC AsHook(FARPROC filter) {
  return reinterpret_cast<HOOKPROC>(filter);
}

FARPROC AsFarProc(HOOKPROC filter) {
  return reinterpret_cast<FARPROC>(filter);
}

bool Installed(HOOKPROC filter) {
  return filter != nullptr &&
         std::ranges::find(User().messageFilters, filter) != User().messageFilters.end();
}

// The filter below the one now running; the caller's own idea when no filter runs or the
// running one has been removed.
HOOKPROC NextInChain(HOOKPROC named) {
  const std::vector<HOOKPROC>& chain = User().messageFilters;
  const std::vector<HOOKPROC>& running = User().runningFilters;
  if (!running.empty()) {
    auto current = std::ranges::find(chain, running.back());
    if (current != chain.end()) return current == chain.begin() ? nullptr : *(current - 1);
  }
  return Installed(named) ? named : nullptr;
}

// Marks a filter as running for as long as it is called, however the call ends: an in-process
// test's script may run out, which throws, inside a filter.
class RunningFilter {
 public:
  explicit RunningFilter(HOOKPROC filter) { User().runningFilters.push_back(filter); }
  ~RunningFilter() { User().runningFilters.pop_back(); }
  RunningFilter(const RunningFilter&) = delete;
  RunningFilter& operator=(const RunningFilter&) = delete;
};

DWORD CallFilter(HOOKPROC filter, int code, WPARAM wParam, LPARAM lParam) {
  const RunningFilter running(filter);
  return filter(code, wParam, lParam);
}

}  // namespace

FARPROC SetWindowsHook(int type, FARPROC filter) {
  if (type != WH_MSGFILTER || filter == nullptr) return nullptr;
  std::vector<HOOKPROC>& chain = User().messageFilters;
  const HOOKPROC previous = chain.empty() ? nullptr : chain.back();
  chain.push_back(AsHook(filter));
  return AsFarProc(previous);
}

BOOL UnhookWindowsHook(int type, FARPROC filter) {
  if (type != WH_MSGFILTER) return FALSE;
  std::vector<HOOKPROC>& chain = User().messageFilters;
  auto found = std::ranges::find(chain, AsHook(filter));
  if (found == chain.end()) return FALSE;
  chain.erase(found);
  return TRUE;
}

DWORD DefHookProc(int code, WPARAM wParam, LPARAM lParam, FARPROC* nextFilter) {
  if (nextFilter == nullptr || *nextFilter == nullptr) return 0;
  const HOOKPROC next = NextInChain(AsHook(*nextFilter));
  return next == nullptr ? 0 : CallFilter(next, code, wParam, lParam);
}

// The message reaches each filter as a pointer in the long parameter (see PointerFromParam).
BOOL CallMsgFilter(MSG* message, int code) {
  const std::vector<HOOKPROC>& chain = User().messageFilters;
  if (chain.empty() || message == nullptr) return FALSE;
  const HOOKPROC head = chain.back();
  PointerParam param(message);
  return CallFilter(head, code, 0, param.value()) != 0 ? TRUE : FALSE;
}
