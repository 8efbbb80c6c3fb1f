/*
 * Takes the chosen hold on the session, gives outputs their surfaces and keeps both in step with
 * the compositor until the end. Open starts it all and blocks until the surfaces have a size;
 * after that the work is driven by events. An output change goes through FollowOutputs to Cover or
 * Drop, and a configure event is acknowledged and goes to Configured, which blacks the view where
 * needed and calls `changed` so that the screen is drawn again. The views live in views_, while
 * listeners hold plain pointers to them, so Drop destroys the protocol objects before the view's
 * memory goes.
 */
#include "host/wayland/wayland_views.h"

#include <algorithm>

#include "host/monotonic_clock.h"
#include "host/wayland/wayland_protocols.h"

namespace win16 {
namespace {

// How long the compositor may take to lock the session or size the surfaces at the start.
constexpr DWORD kStartLimitMs = 5000;

// The black buffer's side: its middle pixel is stretched over a view, so that a compositor that
// reads a little past the source's edge still reads black (wlroots 0.15's pixman renderer takes
// one column past a pixel stretched to a whole output, and showed the background there).
constexpr int kBlackSide = 3;

// Cover sets no size on a layer surface. The layer shell allows that only when opposite edges are
// anchored, and then the compositor chooses the width and height itself.
constexpr std::uint32_t kAllEdges =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

EdgeError HoldError(const WaylandDisplay& display, const std::string& message) {
  return EdgeError{"Wayland host", "", "the Wayland display \"" + display.name() + "\" " + message};
}

}  // namespace

// The inhibitor counts only together with the layer shell, since Cover needs the latter for its
// surfaces. Toplevel is the answer for lack of anything else and does not promise a shell; Open
// checks that.
WaylandHold StrongestHold(const WaylandDisplay& display) {
  if (display.sessionLockManager != nullptr) return WaylandHold::SessionLock;
  if (display.inputInhibitManager != nullptr && display.layerShell != nullptr) {
    return WaylandHold::InputInhibitor;
  }
  return WaylandHold::Toplevel;
}

WaylandViews::WaylandViews(WaylandDisplay& display, WaylandHold hold)
    : display_(display), hold_(hold) {}

// Expects a hold whose globals the display offers, as StrongestHold picks it: only the Toplevel's
// shell is checked here. On an error return the half-built object is destroyed, and its destructor
// takes back what was made so far.
EdgeResult<std::unique_ptr<WaylandViews>> WaylandViews::Open(WaylandDisplay& display,
                                                             WaylandHold hold) {
  if (hold == WaylandHold::Toplevel && display.wmBase == nullptr) {
    return HoldError(display, "offers no shell to show a window in");
  }
  if (display.Outputs().empty()) return HoldError(display, "has no output");
  std::unique_ptr<WaylandViews> views(new WaylandViews(display, hold));
  // black_ exists only where the viewporter does, since one small buffer can cover a view only by
  // being stretched. Cover relies on this when it tests black_ before adding a sub-surface.
  if (display.viewporter != nullptr)
    views->black_ = WaylandBuffer::Make(display.shm, kBlackSide, kBlackSide);
  if (hold == WaylandHold::SessionLock) {
    static constexpr ext_session_lock_v1_listener kLockEvents{.locked = Locked,
                                                              .finished = Finished};
    // The lock has to be requested before FollowOutputs, because Cover makes each lock surface
    // from lock_.
    views->lock_ = ext_session_lock_manager_v1_lock(display.sessionLockManager);
    ext_session_lock_v1_add_listener(views->lock_, &kLockEvents, views.get());
  } else if (hold == WaylandHold::InputInhibitor) {
    views->inhibitor_ = zwlr_input_inhibit_manager_v1_get_inhibitor(display.inputInhibitManager);
    // Lets the compositor handle the inhibitor before any surface is made. A refusal comes as a
    // protocol error, which WaitUntil notices.
    display.Roundtrip();
  }
  views->FollowOutputs();
  // The captured address stays good when the unique_ptr is handed to the caller, as the object
  // itself does not move. The destructor clears the hook.
  display.outputsChanged = [raw = views.get()] { raw->FollowOutputs(); };
  const bool sized = views->WaitUntil([&] {
    return std::all_of(views->views_.begin(), views->views_.end(),
                       [](const auto& view) { return view->configured; });
  });
  // The compositor reports the lock only once the outputs are covered, so this wait follows the
  // one for sizes. The lock is judged before `sized`, so that a refused lock is reported as such
  // even if no surface got a size. Each wait has its own limit, so a start can take about 10
  // seconds before it fails.
  if (hold == WaylandHold::SessionLock) {
    views->WaitUntil([&] { return views->locked_ || views->lockFinished_; });
    if (!views->locked_) {
      return HoldError(display, "would not lock the session: another program may hold the lock");
    }
  }
  if (!sized) return HoldError(display, "did not give the saver's surfaces a size");
  return views;
}

// Both hooks are cleared first: Drop calls `changed`, which must not reach a presenter while the
// views are being taken down. Views go before the inhibitor and the lock they were shown under.
WaylandViews::~WaylandViews() {
  display_.outputsChanged = nullptr;
  changed = nullptr;
  while (!views_.empty()) Drop(*views_.back());
  if (inhibitor_ != nullptr) zwlr_input_inhibitor_v1_destroy(inhibitor_);
  if (lock_ != nullptr) ext_session_lock_v1_destroy(lock_);
}

// Unlocking is valid only after the compositor has reported the lock, hence the test of locked_.
// The request also destroys the lock object, so lock_ is cleared to keep the destructor from
// destroying it again. The round trip makes sure the compositor has handled the unlock before the
// program can exit; otherwise the session could stay locked.
void WaylandViews::Release() {
  if (lock_ == nullptr || !locked_) return;
  ext_session_lock_v1_unlock_and_destroy(lock_);
  lock_ = nullptr;
  display_.Roundtrip();
}

bool WaylandViews::WaitUntil(const std::function<bool()>& done) {
  const DWORD start = MonotonicTicks();
  while (!done()) {
    // Unsigned subtraction gives the right elapsed time even when the tick counter wraps: from
    // 0xFFFFFF00 to 0x100 is 0x200, or 512 ms, leaving 4488. Past the limit the difference wraps
    // too, and the cast makes it negative: 5200 ms elapsed gives -200, which ends the wait.
    const auto left = static_cast<std::int32_t>(kStartLimitMs - (MonotonicTicks() - start));
    if (left <= 0 || !display_.ProtocolError().empty()) return false;
    display_.Wait(left, -1);
  }
  return true;
}

// Null until the compositor has sized the right view, so callers have to test the result. A
// Toplevel is accepted on whatever output it covers, as it is the sole view and may have been made
// before another output came first in the list.
WaylandView* WaylandViews::ScreenView() {
  const std::vector<const WaylandOutput*> outputs = display_.Outputs();
  for (const auto& view : views_) {
    if (view->configured &&
        (outputs.empty() || view->output == outputs.front() || hold_ == WaylandHold::Toplevel)) {
      return view.get();
    }
  }
  return nullptr;
}

// Null for a surface that is not a view's main one. The lit sub-surface is not looked for, since
// it takes no input and the pointer never enters it.
WaylandView* WaylandViews::ViewOf(const wl_surface* surface) {
  for (const auto& view : views_) {
    if (view->surface == surface) return view.get();
  }
  return nullptr;
}

// Every output that is described gets a view, and a view whose output went goes with it. A
// fullscreen window shows on the first output alone.
void WaylandViews::FollowOutputs() {
  const std::vector<const WaylandOutput*> outputs = display_.Outputs();
  // Runs backwards because Drop erases from views_: the entries still to be visited keep their
  // index. Dropping comes before covering, so a fullscreen window whose output went is replaced on
  // the first one left.
  for (std::size_t i = views_.size(); i-- > 0;) {
    if (std::find(outputs.begin(), outputs.end(), views_[i]->output) == outputs.end()) {
      Drop(*views_[i]);
    }
  }
  for (const WaylandOutput* output : outputs) {
    if (hold_ == WaylandHold::Toplevel && !views_.empty()) break;
    const bool covered = std::any_of(views_.begin(), views_.end(),
                                     [&](const auto& view) { return view->output == output; });
    if (!covered) Cover(*output);
  }
  for (const auto& view : views_) {
    // A new scale comes as the output's description, not as a configure.
    if (view->configured) Configured(*view, view->width, view->height);
  }
}

// The new view has no size yet and counts as unconfigured until its first configure event. That
// event is handled in a later dispatch, when the view is already in views_. The listeners get the
// view's heap address, which stays the same when the vector grows.
void WaylandViews::Cover(const WaylandOutput& output) {
  auto view = std::make_unique<WaylandView>();
  view->owner = this;
  view->output = &output;
  view->surface = wl_compositor_create_surface(display_.compositor);
  if (display_.viewporter != nullptr) {
    view->viewport = wp_viewporter_get_viewport(display_.viewporter, view->surface);
  }
  if (display_.subcompositor != nullptr && black_ != nullptr) AddLitSurface(*view);
  switch (hold_) {
    case WaylandHold::SessionLock: {
      static constexpr ext_session_lock_surface_v1_listener kEvents{.configure =
                                                                        LockSurfaceConfigure};
      // No commit follows here, unlike in the other cases: a lock surface is sent its size as soon
      // as it is made, and committing before that size is acknowledged is a protocol error.
      view->lockSurface = ext_session_lock_v1_get_lock_surface(lock_, view->surface, output.output);
      ext_session_lock_surface_v1_add_listener(view->lockSurface, &kEvents, view.get());
      break;
    }
    case WaylandHold::InputInhibitor: {
      static constexpr zwlr_layer_surface_v1_listener kEvents{.configure = LayerConfigure,
                                                              .closed = LayerClosed};
      view->layerSurface =
          zwlr_layer_shell_v1_get_layer_surface(display_.layerShell, view->surface, output.output,
                                                ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "brindlemark");
      zwlr_layer_surface_v1_add_listener(view->layerSurface, &kEvents, view.get());
      zwlr_layer_surface_v1_set_anchor(view->layerSurface, kAllEdges);
      // -1: over the panels' exclusive zones too, reserving none of its own.
      zwlr_layer_surface_v1_set_exclusive_zone(view->layerSurface, -1);
      zwlr_layer_surface_v1_set_keyboard_interactivity(
          view->layerSurface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
      // A commit without a buffer asks for the first configure event. The anchors and the zone set
      // above take effect with it, and a buffer may be attached only after that event is
      // acknowledged.
      wl_surface_commit(view->surface);
      break;
    }
    case WaylandHold::Toplevel: {
      static constexpr xdg_surface_listener kSurfaceEvents{.configure = XdgConfigure};
      static constexpr xdg_toplevel_listener kToplevelEvents{.configure = ToplevelConfigure,
                                                             .close = ToplevelClose};
      view->xdgSurface = xdg_wm_base_get_xdg_surface(display_.wmBase, view->surface);
      xdg_surface_add_listener(view->xdgSurface, &kSurfaceEvents, view.get());
      view->toplevel = xdg_surface_get_toplevel(view->xdgSurface);
      xdg_toplevel_add_listener(view->toplevel, &kToplevelEvents, view.get());
      xdg_toplevel_set_title(view->toplevel, "Brindlemark");
      xdg_toplevel_set_fullscreen(view->toplevel, output.output);
      // As with the layer surface, the first commit has to be without a buffer; it carries the
      // fullscreen wish and brings the first size.
      wl_surface_commit(view->surface);
      break;
    }
  }
  views_.push_back(std::move(view));
}

// The sub-surface takes no input: the pointer over the picture stays over the view.
void WaylandViews::AddLitSurface(WaylandView& view) {
  view.lit = wl_compositor_create_surface(display_.compositor);
  wl_region* nowhere = wl_compositor_create_region(display_.compositor);
  wl_surface_set_input_region(view.lit, nowhere);
  wl_region_destroy(nowhere);
  view.litSubsurface =
      wl_subcompositor_get_subsurface(display_.subcompositor, view.lit, view.surface);
  view.litViewport = wp_viewporter_get_viewport(display_.viewporter, view.lit);
}

// Frees the view itself, so neither the caller nor a listener may touch it afterwards. The frame
// callback goes first, or its event could still arrive for freed memory. Role objects go before
// their wl_surface, and the toplevel before its xdg_surface, as the protocols demand. `changed`
// comes last, when the view can no longer be found in views_.
void WaylandViews::Drop(WaylandView& view) {
  if (view.frame != nullptr) wl_callback_destroy(view.frame);
  if (view.lit != nullptr) {
    wp_viewport_destroy(view.litViewport);
    wl_subsurface_destroy(view.litSubsurface);
    wl_surface_destroy(view.lit);
  }
  if (view.viewport != nullptr) wp_viewport_destroy(view.viewport);
  if (view.lockSurface != nullptr) ext_session_lock_surface_v1_destroy(view.lockSurface);
  if (view.layerSurface != nullptr) zwlr_layer_surface_v1_destroy(view.layerSurface);
  if (view.toplevel != nullptr) xdg_toplevel_destroy(view.toplevel);
  if (view.xdgSurface != nullptr) xdg_surface_destroy(view.xdgSurface);
  wl_surface_destroy(view.surface);
  std::erase_if(views_, [&](const auto& kept) { return kept.get() == &view; });
  if (changed) changed();
}

// A view sized anew starts black, its buffers dropped; the screen's presenter then draws the
// screen into the one that shows it.
void WaylandViews::Configured(WaylandView& view, int width, int height) {
  // A change of scale alone counts as a new size: 1280x720 at scale 2 needs 2560x1440 buffer
  // pixels instead of 1280x720. The callers have acknowledged the configure before this runs, so
  // the next commit answers it.
  const bool fresh = !view.configured || view.width != width || view.height != height ||
                     view.scale != view.output->scale;
  view.width = width;
  view.height = height;
  view.scale = view.output->scale;
  view.configured = true;
  if (fresh) {
    view.buffers[0].reset();
    view.buffers[1].reset();
    view.showsScreen = false;
  }
  // A view that is still black is drawn black again even at an unchanged size, which gives the
  // acknowledged configure its commit. A view that shows the screen is left to whoever handles
  // `changed`.
  if (!view.showsScreen) ShowBlack(view);
  if (changed) changed();
}

void WaylandViews::ShowBlack(WaylandView& view) {
  view.showsScreen = false;
  if (view.lit != nullptr) {
    // A null buffer unmaps the sub-surface. While it is synchronized, as sub-surfaces are at
    // first, this waits for the parent's commit below, so the picture goes and the black comes in
    // one frame.
    wl_surface_attach(view.lit, nullptr, 0, 0);
    wl_surface_commit(view.lit);
    view.litShown = RECT{};
  }
  if (view.viewport != nullptr && black_ != nullptr) {
    // The source is the 1x1 square at (1, 1), the middle pixel of the 3x3 buffer. The buffer scale
    // has to be 1 here: the source is measured after scaling, and a side of 3 is not a multiple of
    // 2, which the protocol forbids at scale 2.
    const wl_fixed_t one = wl_fixed_from_int(1);
    wl_surface_set_buffer_scale(view.surface, 1);
    wp_viewport_set_source(view.viewport, one, one, one, one);
    wp_viewport_set_destination(view.viewport, view.width, view.height);
    wl_surface_attach(view.surface, black_->buffer(), 0, 0);
  } else {
    view.buffers[0] =
        WaylandBuffer::Make(display_.shm, view.width * view.scale, view.height * view.scale);
    // Without memory nothing is committed to the view's surface, which keeps what it showed; a
    // later configure tries again.
    if (view.buffers[0] == nullptr) return;
    wl_surface_set_buffer_scale(view.surface, view.scale);
    wl_surface_attach(view.surface, view.buffers[0]->buffer(), 0, 0);
    view.buffers[0]->Attached();
  }
  // Damage larger than the buffer is clipped to it, so this marks the whole buffer whatever its
  // size.
  wl_surface_damage_buffer(view.surface, 0, 0, INT32_MAX, INT32_MAX);
  wl_surface_commit(view.surface);
}

void WaylandViews::LockSurfaceConfigure(void* data, ext_session_lock_surface_v1* surface,
                                        std::uint32_t serial, std::uint32_t width,
                                        std::uint32_t height) {
  auto& view = *static_cast<WaylandView*>(data);
  ext_session_lock_surface_v1_ack_configure(surface, serial);
  view.owner->Configured(view, static_cast<int>(width), static_cast<int>(height));
}

void WaylandViews::LayerConfigure(void* data, zwlr_layer_surface_v1* surface, std::uint32_t serial,
                                  std::uint32_t width, std::uint32_t height) {
  auto& view = *static_cast<WaylandView*>(data);
  zwlr_layer_surface_v1_ack_configure(surface, serial);
  view.owner->Configured(view, static_cast<int>(width), static_cast<int>(height));
}

// The compositor closes a layer surface when its output goes, for one. The view is freed here, so
// `data` must not be used after the call.
void WaylandViews::LayerClosed(void* data, zwlr_layer_surface_v1*) {
  auto& view = *static_cast<WaylandView*>(data);
  view.owner->Drop(view);
}

// Ends a group of xdg events: ToplevelConfigure has stored the size before this one arrives, and
// only now is it acknowledged and applied.
void WaylandViews::XdgConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto& view = *static_cast<WaylandView*>(data);
  xdg_surface_ack_configure(surface, serial);
  // A fullscreen window the compositor leaves unsized takes its output's logical size.
  if (view.width <= 0 || view.height <= 0) {
    // An output of 3840x2160 at scale 2 gives a window of 1920x1080.
    const int scale = view.output->scale;
    view.width = view.output->width / scale;
    view.height = view.output->height / scale;
    view.configured = false;
  }
  view.owner->Configured(view, view.width, view.height);
}

void WaylandViews::ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width,
                                     std::int32_t height, wl_array*) {
  auto& view = *static_cast<WaylandView*>(data);
  // A size of 0 leaves the choice to the client, so the earlier size stays, or XdgConfigure fills
  // one in.
  if (width > 0 && height > 0 && (width != view.width || height != view.height)) {
    view.width = width;
    view.height = height;
    // The new size is already stored, so Configured would find no difference and keep the old
    // buffers; clearing the flag makes it treat the view as new.
    view.configured = false;
  }
}

void WaylandViews::ToplevelClose(void* data, xdg_toplevel*) {
  auto& view = *static_cast<WaylandView*>(data);
  // Only reports the wish to close. The view stays until the owner of this object destroys it.
  if (view.owner->ended) view.owner->ended();
}

void WaylandViews::Locked(void* data, ext_session_lock_v1*) {
  static_cast<WaylandViews*>(data)->locked_ = true;
}

// The compositor ends the lock (or refuses it): the saver cannot hold the session.
void WaylandViews::Finished(void* data, ext_session_lock_v1*) {
  auto* views = static_cast<WaylandViews*>(data);
  // Before the lock was granted this is a refusal, and the flag alone ends the wait in Open.
  // Afterwards nobody is waiting, so `ended` carries the news.
  views->lockFinished_ = true;
  if (views->locked_ && views->ended) views->ended();
}

}  // namespace win16
