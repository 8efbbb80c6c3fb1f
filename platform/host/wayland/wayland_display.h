// The Wayland connection of the Wayland host: the display named by WAYLAND_DISPLAY, the globals
// the host binds (compositor, shared memory, seat, the shells and the locks) and the outputs as
// they come and go. When the compositor goes away the program ends at once, with one line and
// status 2: nothing may wait on a connection that is gone.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/edge_error.h"

struct ext_session_lock_manager_v1;
struct zwlr_input_inhibit_manager_v1;
struct zwlr_layer_shell_v1;
struct wp_viewporter;
struct xdg_wm_base;

namespace win16 {

// One output as the compositor describes it, once its first description is done.
struct WaylandOutput {
  wl_output* output = nullptr;
  std::uint32_t name = 0;  // the registry's name of the global
  int width = 0;           // the current mode, in pixels
  int height = 0;
  int transform = WL_OUTPUT_TRANSFORM_NORMAL;  // a quarter turn or three swap width and height
  int scale = 1;
  bool done = false;
};

class WaylandDisplay {
 public:
  // Connects to WAYLAND_DISPLAY and learns its globals and outputs.
  static EdgeResult<std::unique_ptr<WaylandDisplay>> Open();
  ~WaylandDisplay();
  WaylandDisplay(const WaylandDisplay&) = delete;
  WaylandDisplay& operator=(const WaylandDisplay&) = delete;

  wl_display* display() const { return display_; }
  wl_registry* registry() const { return registry_; }
  const std::string& name() const { return name_; }

  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  // Bound at once: the compositor gives the keyboard and the pointer to surfaces only when
  // their client has the seat by the time they map.
  wl_seat* seat = nullptr;
  std::uint32_t seatCapabilities = 0;
  // Called when the seat's capabilities change.
  std::function<void()> seatChanged;
  zwlr_layer_shell_v1* layerShell = nullptr;
  zwlr_input_inhibit_manager_v1* inputInhibitManager = nullptr;
  ext_session_lock_manager_v1* sessionLockManager = nullptr;
  xdg_wm_base* wmBase = nullptr;
  wp_viewporter* viewporter = nullptr;
  wl_subcompositor* subcompositor = nullptr;

  // The outputs whose description is done, in the order the compositor announced them.
  std::vector<const WaylandOutput*> Outputs() const;
  // Called after an output was described anew, added or removed (before it is destroyed).
  std::function<void()> outputsChanged;

  // Sends what was asked; ends the program when the connection is gone.
  void Flush();
  // Sends what was asked and handles the events that came; with `timeout` (milliseconds, -1
  // for none) waits for the next one. True when `other` (a descriptor, or -1) became readable.
  bool Wait(int timeout, int other);
  // Waits until the compositor has handled everything sent so far, handling its events.
  void Roundtrip();
  // The protocol error that ended the connection, in words; empty while it stands.
  std::string ProtocolError() const;
  // Says that the compositor has gone and ends the program (EndForLostDisplay).
  [[noreturn]] void Lost() const;

 private:
  WaylandDisplay(wl_display* display, std::string name);
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  void AddOutput(std::uint32_t name, std::uint32_t version);
  void Dispatched(int result) const;

  wl_display* display_;
  wl_registry* registry_ = nullptr;
  std::string name_;
  std::vector<std::unique_ptr<WaylandOutput>> outputs_;
};

}  // namespace win16
