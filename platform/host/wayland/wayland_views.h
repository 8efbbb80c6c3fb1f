// The surfaces that cover the outputs in saver mode, one on every output, and the hold the saver
// takes on the session while they show:
// - SessionLock: ext-session-lock-v1, each surface a lock surface. The compositor keeps the
//   session locked when the saver dies; only the saver's own end unlocks it.
// - InputInhibitor: wlr-input-inhibitor, each surface a layer-shell surface on the overlay layer
//   (anchored to every edge, over every exclusive zone, with the keyboard exclusively): no other
//   client gets input while the saver runs.
// - Toplevel: neither is offered; one fullscreen xdg_toplevel on the first output, which holds
//   nothing.
// Every surface is black from its first frame; the first output's shows the screen.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/areas.h"
#include "core/edge_error.h"
#include "host/wayland/wayland_buffer.h"
#include "host/wayland/wayland_display.h"

struct ext_session_lock_v1;
struct ext_session_lock_surface_v1;
struct wp_viewport;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_input_inhibitor_v1;
struct zwlr_layer_surface_v1;

namespace win16 {

enum class WaylandHold { SessionLock, InputInhibitor, Toplevel };

class WaylandViews;

struct WaylandView {
  WaylandViews* owner = nullptr;
  const WaylandOutput* output = nullptr;
  wl_surface* surface = nullptr;
  ext_session_lock_surface_v1* lockSurface = nullptr;
  zwlr_layer_surface_v1* layerSurface = nullptr;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  wp_viewport* viewport = nullptr;
  int width = 0;  // the size the compositor gave, in its logical units
  int height = 0;
  int scale = 1;  // the output's, when the view was last sized
  bool configured = false;
  // Where the compositor can stack and scale a surface on another, the screen's lit part shows
  // on a sub-surface of its own, over this one's stretched black, in buffers only as big as
  // that part; else the screen shows whole in buffers of the view's size.
  wl_surface* lit = nullptr;
  wl_subsurface* litSubsurface = nullptr;
  wp_viewport* litViewport = nullptr;
  // What the screen's presenter keeps for this view: its two buffers, what each misses of the
  // screen, and whether a frame is on its way. With the sub-surface, also the part of the
  // screen's buffer each holds, and the one shown.
  std::unique_ptr<WaylandBuffer> buffers[2];
  AreaSet stale[2];
  RECT held[2]{};
  RECT litShown{};
  wl_callback* frame = nullptr;
  bool showsScreen = false;
};

class WaylandViews {
 public:
  // Takes the hold and covers every output; an error when the compositor refuses the hold.
  static EdgeResult<std::unique_ptr<WaylandViews>> Open(WaylandDisplay& display, WaylandHold hold);
  ~WaylandViews();
  WaylandViews(const WaylandViews&) = delete;
  WaylandViews& operator=(const WaylandViews&) = delete;

  WaylandHold hold() const { return hold_; }
  // The view that shows the screen: the first output's, once the compositor has sized it.
  WaylandView* ScreenView();
  WaylandView* ViewOf(const wl_surface* surface);
  // Called when a view was sized anew, made or dropped: the screen is then drawn again.
  std::function<void()> changed;
  // Called when the compositor ends the hold or closes the only view.
  std::function<void()> ended;
  // Shows `view` black, as it starts.
  void ShowBlack(WaylandView& view);
  // The saver ends as it should: the session is unlocked (a saver that dies leaves it locked).
  void Release();

 private:
  WaylandViews(WaylandDisplay& display, WaylandHold hold);
  void FollowOutputs();
  void Cover(const WaylandOutput& output);
  void AddLitSurface(WaylandView& view);
  void Configured(WaylandView& view, int width, int height);
  void Drop(WaylandView& view);
  bool WaitUntil(const std::function<bool()>& done);

  static void LockSurfaceConfigure(void* data, ext_session_lock_surface_v1* surface,
                                   std::uint32_t serial, std::uint32_t width, std::uint32_t height);
  static void LayerConfigure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial,
                             std::uint32_t width, std::uint32_t height);
  static void LayerClosed(void* data, zwlr_layer_surface_v1* surface);
  static void XdgConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
  static void ToplevelConfigure(void* data, xdg_toplevel* toplevel, std::int32_t width,
                                std::int32_t height, wl_array* states);
  static void ToplevelClose(void* data, xdg_toplevel* toplevel);
  static void Locked(void* data, ext_session_lock_v1* lock);
  static void Finished(void* data, ext_session_lock_v1* lock);

  WaylandDisplay& display_;
  WaylandHold hold_;
  ext_session_lock_v1* lock_ = nullptr;
  bool locked_ = false;
  bool lockFinished_ = false;
  zwlr_input_inhibitor_v1* inhibitor_ = nullptr;
  std::unique_ptr<WaylandBuffer> black_;  // black pixels, the middle one stretched
  std::vector<std::unique_ptr<WaylandView>> views_;
};

// The hold the compositor can give: the session lock where offered, else the input inhibitor
// with layer surfaces, else a plain fullscreen window.
WaylandHold StrongestHold(const WaylandDisplay& display);

}  // namespace win16
