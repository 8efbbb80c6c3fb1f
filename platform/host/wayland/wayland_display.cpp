/*
 * Connects to the Wayland compositor, binds the globals the host uses and pumps the connection's
 * events. Open listens to the registry and makes two round trips, in which the registry events
 * fill the public proxies and the output list. Each output's record then gathers its own events
 * until one marks the description as complete. Afterwards Wait reads and dispatches events, whose
 * handlers report through seatChanged and outputsChanged, and Flush pushes out queued requests. A
 * connection that fails in these calls ends in Lost.
 */
#include "host/wayland/wayland_display.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/display_lost.h"
#include "host/wayland/wayland_protocols.h"

namespace win16 {
namespace {

// Serves messages only: Open passes null to wl_display_connect, which looks the display up itself.
std::string NameOfDisplay() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr && *name != '\0' ? name : "wayland-0";
}

template <class Proxy>
Proxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
            std::uint32_t offered, std::uint32_t wanted) {
  // Binding a version above the offered one is a protocol error, so the lower wins: offered 6 and
  // wanted 4 bind 4, offered 1 and wanted 3 bind 1.
  return static_cast<Proxy*>(
      wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

// The pong must carry the ping's serial; a compositor may take a client that does not answer for
// hung.
void Ping(void*, xdg_wm_base* base, std::uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}

constexpr xdg_wm_base_listener kWmBaseEvents{.ping = Ping};

void SeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
  auto* display = static_cast<WaylandDisplay*>(data);
  // Stored before the callback runs, so that the callback already finds the new capabilities.
  display->seatCapabilities = capabilities;
  if (display->seatChanged) display->seatChanged();
}

// Seats send their name from version 2 on, and libwayland aborts on an event whose handler is
// null, so an empty handler has to stand here.
void SeatName(void*, wl_seat*, const char*) {}

constexpr wl_seat_listener kSeatEvents{.capabilities = SeatCapabilities, .name = SeatName};

}  // namespace

namespace {

// An output's record keeps a pointer back to the display, which its events tell of changes.
struct OutputRecord : WaylandOutput {
  WaylandDisplay* display = nullptr;
};

void OutputGeometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    std::int32_t, const char*, const char*, std::int32_t transform) {
  static_cast<OutputRecord*>(data)->transform = transform;
}

void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t) {
  // An output may also announce modes it is not using; their sizes must not replace the current
  // one.
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  auto* output = static_cast<OutputRecord*>(data);
  output->width = width;
  output->height = height;
}

void OutputScale(void* data, wl_output*, std::int32_t factor) {
  static_cast<OutputRecord*>(data)->scale = std::max(1, factor);
}

// Mode, scale and transform arrive as separate events; telling the display only here lets it see
// them changed together.
void OutputDone(void* data, wl_output*) {
  auto* output = static_cast<OutputRecord*>(data);
  output->done = true;
  if (output->display->outputsChanged) output->display->outputsChanged();
}

// Version 2 brings the scale and the end of each description; 4 would add names, not asked.
constexpr wl_output_listener kOutputEvents{
    .geometry = OutputGeometry,
    .mode = OutputMode,
    .done = OutputDone,
    .scale = OutputScale,
    .name = nullptr,
    .description = nullptr,
};

}  // namespace

WaylandDisplay::WaylandDisplay(wl_display* display, std::string name)
    : display_(display), name_(std::move(name)) {}

// The proxies belong to the connection, so disconnecting comes last. Globals that were not offered
// are still null and are passed over.
WaylandDisplay::~WaylandDisplay() {
  for (auto& output : outputs_) wl_output_destroy(output->output);
  if (viewporter != nullptr) wp_viewporter_destroy(viewporter);
  if (subcompositor != nullptr) wl_subcompositor_destroy(subcompositor);
  if (wmBase != nullptr) xdg_wm_base_destroy(wmBase);
  if (sessionLockManager != nullptr) ext_session_lock_manager_v1_destroy(sessionLockManager);
  if (inputInhibitManager != nullptr) zwlr_input_inhibit_manager_v1_destroy(inputInhibitManager);
  if (layerShell != nullptr) zwlr_layer_shell_v1_destroy(layerShell);
  if (seat != nullptr) wl_seat_release(seat);
  if (shm != nullptr) wl_shm_destroy(shm);
  if (compositor != nullptr) wl_compositor_destroy(compositor);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  wl_display_disconnect(display_);
}

EdgeResult<std::unique_ptr<WaylandDisplay>> WaylandDisplay::Open() {
  const std::string name = NameOfDisplay();
  wl_display* connection = wl_display_connect(nullptr);
  if (connection == nullptr) {
    return EdgeError{
        "Wayland host", "",
        "cannot connect to the Wayland display \"" + name + "\": " + std::strerror(errno)};
  }
  // From here on the destructor disconnects, on the error return below as well.
  std::unique_ptr<WaylandDisplay> display(new WaylandDisplay(connection, name));
  static constexpr wl_registry_listener kRegistryEvents{.global = Global,
                                                        .global_remove = GlobalRemove};
  display->registry_ = wl_display_get_registry(connection);
  wl_registry_add_listener(display->registry_, &kRegistryEvents, display.get());
  // The first round names the globals; the second brings the outputs' descriptions.
  display->Roundtrip();
  display->Roundtrip();
  // Only these two globals are required; the others stay null when not offered, and their users
  // must check for that.
  if (display->compositor == nullptr || display->shm == nullptr) {
    return EdgeError{
        "Wayland host", "",
        "the Wayland display \"" + name + "\" offers no compositor or no shared memory"};
  }
  return display;
}

void WaylandDisplay::Global(void* data, wl_registry* registry, std::uint32_t name,
                            const char* interface, std::uint32_t version) {
  auto* display = static_cast<WaylandDisplay*>(data);
  // As a string_view the name is compared by its text; two plain char pointers would compare
  // addresses.
  const std::string_view named = interface;
  if (named == wl_compositor_interface.name) {
    display->compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (named == wl_shm_interface.name) {
    display->shm = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (named == wl_seat_interface.name && display->seat == nullptr) {
    display->seat = Bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
    wl_seat_add_listener(display->seat, &kSeatEvents, display);
  } else if (named == wl_output_interface.name) {
    display->AddOutput(name, version);
  } else if (named == zwlr_layer_shell_v1_interface.name) {
    display->layerShell =
        Bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, 3);
  } else if (named == zwlr_input_inhibit_manager_v1_interface.name) {
    display->inputInhibitManager = Bind<zwlr_input_inhibit_manager_v1>(
        registry, name, zwlr_input_inhibit_manager_v1_interface, version, 1);
  } else if (named == ext_session_lock_manager_v1_interface.name) {
    display->sessionLockManager = Bind<ext_session_lock_manager_v1>(
        registry, name, ext_session_lock_manager_v1_interface, version, 1);
  } else if (named == xdg_wm_base_interface.name) {
    display->wmBase = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(display->wmBase, &kWmBaseEvents, nullptr);
  } else if (named == wp_viewporter_interface.name) {
    display->viewporter = Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
  } else if (named == wl_subcompositor_interface.name) {
    display->subcompositor =
        Bind<wl_subcompositor>(registry, name, wl_subcompositor_interface, version, 1);
  }
}

void WaylandDisplay::AddOutput(std::uint32_t name, std::uint32_t version) {
  auto record = std::make_unique<OutputRecord>();
  record->display = this;
  // The registry announces a removal by this number alone, so GlobalRemove needs it to find the
  // record.
  record->name = name;
  // Staying at version 3 or below keeps away the name and description events, whose handlers are
  // null.
  record->output = Bind<wl_output>(registry_, name, wl_output_interface, version, 3);
  // The listener holds the record's address, which stays the same when the vector grows because
  // the record lives on the heap.
  wl_output_add_listener(record->output, &kOutputEvents, record.get());
  outputs_.push_back(std::move(record));
}

void WaylandDisplay::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto* display = static_cast<WaylandDisplay*>(data);
  auto& outputs = display->outputs_;
  const auto gone = std::find_if(outputs.begin(), outputs.end(),
                                 [name](const auto& output) { return output->name == name; });
  // The removed global may be something other than an output; nothing is done for it.
  if (gone == outputs.end()) return;
  // The output leaves the list before the callback, so that Outputs() no longer gives it, but its
  // record and proxy live until the callback returns, for code that still holds a pointer to it.
  std::unique_ptr<WaylandOutput> output = std::move(*gone);
  outputs.erase(gone);
  if (display->outputsChanged) display->outputsChanged();
  wl_output_destroy(output->output);
}

// Leaves out outputs whose description is not complete or that have no current mode. The pointers
// hold only until the output is removed, which any dispatch of events may bring.
std::vector<const WaylandOutput*> WaylandDisplay::Outputs() const {
  std::vector<const WaylandOutput*> done;
  for (const auto& output : outputs_) {
    if (output->done && output->width > 0 && output->height > 0) done.push_back(output.get());
  }
  return done;
}

void WaylandDisplay::Dispatched(int result) const {
  if (result < 0) Lost();
}

void WaylandDisplay::Flush() {
  while (wl_display_flush(display_) < 0) {
    // EAGAIN means that the socket is full: the loop waits, without a time limit, until it takes
    // more, then sends the rest.
    if (errno != EAGAIN) Lost();
    pollfd writable{wl_display_get_fd(display_), POLLOUT, 0};
    poll(&writable, 1, -1);
  }
}

// The timeout is poll's, in milliseconds, with a negative one waiting indefinitely; a negative
// `other` is not watched. Preparing to read fails while events are still queued, so these are
// dispatched first; otherwise poll could sleep on events that have already arrived.
bool WaylandDisplay::Wait(int timeout, int other) {
  while (wl_display_prepare_read(display_) != 0) Dispatched(wl_display_dispatch_pending(display_));
  // On EAGAIN the unsent requests stay queued for a later flush, and events are read meanwhile.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    // A prepared read must end in either a read or a cancel, on this path too.
    wl_display_cancel_read(display_);
    Lost();
  }
  pollfd ready[2] = {{wl_display_get_fd(display_), POLLIN, 0}, {other, POLLIN, 0}};
  const int count = poll(ready, other >= 0 ? 2 : 1, timeout);
  // Any event on the display's descriptor counts, a hang-up included, so that the read meets the
  // error and Dispatched reports it. A timeout or an interrupted poll (count -1) cancels the read
  // instead.
  if (count > 0 && ready[0].revents != 0) {
    Dispatched(wl_display_read_events(display_));
  } else {
    wl_display_cancel_read(display_);
  }
  // Reading only queues the events; their handlers run here.
  Dispatched(wl_display_dispatch_pending(display_));
  return count > 0 && other >= 0 && (ready[1].revents & POLLIN);
}

void WaylandDisplay::Roundtrip() {
  Dispatched(wl_display_roundtrip(display_));
}

std::string WaylandDisplay::ProtocolError() const {
  const int error = wl_display_get_error(display_);
  if (error == 0) return "";
  const wl_interface* interface = nullptr;
  std::uint32_t id = 0;
  const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
  // Only EPROTO comes with an interface and a code; other errors are plain errno values. Code 3 on
  // xdg_wm_base reads "protocol error 3 on xdg_wm_base".
  if (error != EPROTO || interface == nullptr) return std::strerror(error);
  return std::string("protocol error ") + std::to_string(code) + " on " + interface->name;
}

void WaylandDisplay::Lost() const {
  EndForLostDisplay("Wayland", name_);
}

}  // namespace win16
