/*
 * Calls window procedures directly, telling the observers of each message beforehand. SendMessage
 * and DispatchMessage share DeliverMessage and differ in the Delivery that observers see.
 * CallWindowProc goes straight to the procedure it is given, without telling them.
 */
#include "user/message_observer.h"
#include "user/timers.h"

namespace win16 {

LRESULT DeliverMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, Delivery delivery) {
  const Window* window = LookUpWindow(handle);
  if (window == nullptr) return 0;
  // Read before the observers run, since one of them might destroy the window and leave the
  // pointer stale. The procedure found here is called even then.
  const WNDPROC procedure = window->procedure;
  // A copy: an observer may end its watch while it is told.
  const auto observers = User().observers;
  for (const auto& [id, observer] : observers) observer(handle, message, wParam, lParam, delivery);
  return procedure(handle, message, wParam, lParam);
}

int AddMessageObserver(MessageObserver observer) {
  const int id = User().nextObserverId++;
  User().observers.emplace_back(id, std::move(observer));
  return id;
}

void RemoveMessageObserver(int id) {
  std::erase_if(User().observers, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace win16

using namespace win16;

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DeliverMessage(window, message, wParam, lParam, Delivery::Sent);
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (procedure == nullptr) return 0;
  return procedure(window, message, wParam, lParam);
}

LONG DispatchMessage(const MSG* message) {
  if (message == nullptr) return 0;
  // A WM_TIMER with a non-zero lParam goes to the timer's own procedure, and the window procedure
  // does not get it.
  if (message->message == WM_TIMER && message->lParam != 0) {
    CallTimerProcedure(*message);
    return 0;
  }
  return DeliverMessage(message->hwnd, message->message, message->wParam, message->lParam,
                        Delivery::Posted);
}
