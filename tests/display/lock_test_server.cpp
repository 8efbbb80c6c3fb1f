/*
 * Stands in for a compositor inside the test's own thread, with no thread or lock of its own. The
 * constructor opens a socket and registers the globals; a client that binds one reaches a Bind
 * function, which attaches a table of handlers from LockTestProtocol. Those handlers run only
 * while Serve dispatches, and they write what clients do into the server's lists and flags, which
 * the const queries read back. Each resource's user data leads back to the server or to one of its
 * Output or Surface records. A lock becomes locked through Commit, which calls CheckLocked after
 * every frame.
 */
#include "display/lock_test_server.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>

#include "wayland/ext-session-lock-v1-server-protocol.h"
#include "wayland/xdg-shell-server-protocol.h"

namespace win16 {

// One screen offered to clients. The heap address is the user data of the global and of the
// resources bound to it, so a record stays in outputs_ even after its global is taken away.
struct LockTestServer::Output {
  LockTestServer* server;
  int index;
  LockTestOutput size;
  wl_global* global = nullptr;
};

// What the server knows of one wl_surface, created in CreateSurface and freed in SurfaceGone. The
// same record is the user data of the surface's xdg_surface and xdg_toplevel, so a role request
// can mark it directly.
struct LockTestServer::Surface {
  LockTestServer* server;
  wl_resource* resource;
  // Set by Attach and used up by the next Commit; null means that commit brings no new picture.
  wl_resource* pendingBuffer = nullptr;
  // Frame callbacks asked for since the last commit, not yet answered.
  std::vector<wl_resource*> frames;
  wl_resource* lockSurface = nullptr;
  bool fullscreen = false;  // an xdg_toplevel that asked for fullscreen
  // Index into outputs_, set by GetLockSurface; -1 while the surface has no lock role.
  int output = -1;
  RgbImage frame;
};

namespace {

// Accepts a request and does nothing. The template arguments spell out the request's parameters
// after client and resource, so the instance matches the type of the table entry it fills.
template <class... Arguments>
void Ignore(wl_client*, wl_resource*, Arguments...) {}

// Destroying the resource also runs the destructor given with its implementation, such as
// SurfaceGone or LockGone. A client's destroy request and its disconnection therefore share one
// cleanup path.
void Destroy(wl_client*, wl_resource* resource) {
  wl_resource_destroy(resource);
}

// The frame the buffer holds, as a person sees it (XRGB8888).
RgbImage Read(wl_resource* buffer) {
  RgbImage image;
  wl_shm_buffer* shm = wl_shm_buffer_get(buffer);
  // A buffer that is not shared memory gives an empty image, whose width of 0 CheckLocked takes as
  // no frame.
  if (shm == nullptr) return image;
  image.width = wl_shm_buffer_get_width(shm);
  image.height = wl_shm_buffer_get_height(shm);
  const int stride = wl_shm_buffer_get_stride(shm);
  image.bytes.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  // The access bracket lets libwayland handle a client that shrinks its memory pool during the
  // read, which would otherwise kill the test with SIGBUS.
  wl_shm_buffer_begin_access(shm);
  const auto* data = static_cast<const BYTE*>(wl_shm_buffer_get_data(shm));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Rows are stride bytes apart in the buffer but packed in the image. With width 4 and stride
      // 16, pixel x 2, y 1 is read at 16 + 8 = 24 and written at (4 + 2) * 3 = 18.
      const BYTE* pixel = data + static_cast<std::size_t>(y) * stride + x * 4;
      BYTE* to = image.bytes.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
      // In memory the pixel lies as blue, green, red, unused, while the image wants red first.
      to[0] = pixel[2];
      to[1] = pixel[1];
      to[2] = pixel[0];
    }
  }
  wl_shm_buffer_end_access(shm);
  return image;
}

// Compiles the layout into the text form sent to clients. The null names leave rules, model,
// variant and options to xkbcommon's defaults; if compiling fails the text is empty.
std::string UsKeymap() {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names{nullptr, nullptr, "us", nullptr, nullptr};
  xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  std::string text;
  if (keymap != nullptr) {
    char* written = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    text = written;
    // The string was allocated by xkbcommon for the caller, so it is freed here once text holds a
    // copy.
    std::free(written);
    xkb_keymap_unref(keymap);
  }
  xkb_context_unref(context);
  return text;
}

}  // namespace

// The request handlers, gathered in one struct so that a single friend declaration opens the
// server's private state to them. They are static because libwayland calls them as plain C
// functions.
struct LockTestProtocol {
  using Server = LockTestServer;

  // Valid only for wl_surface resources, whose user data CreateSurface sets to the Surface.
  static Server::Surface& SurfaceOf(wl_resource* resource) {
    return *static_cast<Server::Surface*>(wl_resource_get_user_data(resource));
  }

  // Only remembers the buffer: by the protocol an attach takes effect at the commit. Attaching
  // null leaves the last frame in place.
  static void Attach(wl_client*, wl_resource* resource, wl_resource* buffer, std::int32_t,
                     std::int32_t) {
    SurfaceOf(resource).pendingBuffer = buffer;
  }

  static void Frame(wl_client* client, wl_resource* resource, std::uint32_t id) {
    SurfaceOf(resource).frames.push_back(wl_resource_create(client, &wl_callback_interface, 1, id));
  }

  // The buffer is read at once and given back; the frame callbacks are answered at once.
  static void Commit(wl_client*, wl_resource* resource) {
    Server::Surface& surface = SurfaceOf(resource);
    if (surface.pendingBuffer != nullptr) {
      // Read before the release, because after it the client may draw into the same memory again.
      surface.frame = Read(surface.pendingBuffer);
      wl_buffer_send_release(surface.pendingBuffer);
      surface.pendingBuffer = nullptr;
    }
    for (wl_resource* callback : surface.frames) {
      // The time is a counter, not a clock: each callback moves it on by 16 ms, and SendKey moves
      // the same counter, so event times never go back.
      wl_callback_send_done(callback, surface.server->time_ += 16);
      wl_resource_destroy(callback);
    }
    // The callbacks are gone by now; left in the list, they would be destroyed again by the next
    // commit or by SurfaceGone.
    surface.frames.clear();
    // Last, so that the frame just stored counts.
    surface.server->CheckLocked();
  }

  static void SurfaceGone(wl_resource* resource) {
    Server::Surface* surface = &SurfaceOf(resource);
    for (wl_resource* callback : surface->frames) wl_resource_destroy(callback);
    // Frees the record itself, so nothing may use surface after this.
    std::erase_if(surface->server->surfaces_,
                  [&](const auto& kept) { return kept.get() == surface; });
  }

  static void CreateSurface(wl_client* client, wl_resource* resource, std::uint32_t id) {
    // The word struct is needed because libwayland also has a variable of this name, the one
    // passed to wl_resource_create. The table is static because the resource keeps a pointer to
    // it.
    static constexpr struct wl_surface_interface kSurface {
      .destroy = Destroy, .attach = Attach,
      .damage = Ignore<std::int32_t, std::int32_t, std::int32_t, std::int32_t>, .frame = Frame,
      .set_opaque_region = Ignore<wl_resource*>, .set_input_region = Ignore<wl_resource*>,
      .commit = Commit, .set_buffer_transform = Ignore<std::int32_t>,
      .set_buffer_scale = Ignore<std::int32_t>,
      .damage_buffer = Ignore<std::int32_t, std::int32_t, std::int32_t, std::int32_t>,
      .offset = Ignore<std::int32_t, std::int32_t>,
    };
    auto* server = static_cast<Server*>(wl_resource_get_user_data(resource));
    auto surface = std::make_unique<Server::Surface>();
    surface->server = server;
    surface->resource =
        wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(resource), id);
    // The raw pointer stays good after the move below and when the vector grows, since only the
    // unique_ptr moves.
    wl_resource_set_implementation(surface->resource, &kSurface, surface.get(), SurfaceGone);
    server->surfaces_.push_back(std::move(surface));
  }

  static void CreateRegion(wl_client* client, wl_resource*, std::uint32_t id) {
    static constexpr struct wl_region_interface kRegion {
      .destroy = Destroy, .add = Ignore<std::int32_t, std::int32_t, std::int32_t, std::int32_t>,
      .subtract = Ignore<std::int32_t, std::int32_t, std::int32_t, std::int32_t>,
    };
    wl_resource* region = wl_resource_create(client, &wl_region_interface, 1, id);
    wl_resource_set_implementation(region, &kRegion, nullptr, nullptr);
  }

  static void GetKeyboard(wl_client* client, wl_resource* resource, std::uint32_t id) {
    static constexpr struct wl_keyboard_interface kKeyboard { .release = Destroy };
    auto* server = static_cast<Server*>(wl_resource_get_user_data(resource));
    wl_resource* keyboard =
        wl_resource_create(client, &wl_keyboard_interface, wl_resource_get_version(resource), id);
    // The destructor takes the keyboard out of the list, so SendKey never sends to a destroyed
    // resource.
    wl_resource_set_implementation(keyboard, &kKeyboard, server, [](wl_resource* gone) {
      auto* owner = static_cast<Server*>(wl_resource_get_user_data(gone));
      std::erase(owner->keyboards_, gone);
    });
    const int file = memfd_create("keymap", MFD_CLOEXEC);
    const std::string& text = server->keymap_;
    if (file >= 0 &&
        ::write(file, text.c_str(), text.size() + 1) == static_cast<ssize_t>(text.size() + 1)) {
      // The size counts the closing zero byte, which was written with the text.
      wl_keyboard_send_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, file,
                              static_cast<std::uint32_t>(text.size() + 1));
    }
    // Sending duplicates the descriptor, so this one can be closed at once.
    if (file >= 0) ::close(file);
    server->keyboards_.push_back(keyboard);
  }

  // The seat announces only a keyboard, but a client may still ask for a pointer; it gets one that
  // never sends an event.
  static void GetPointer(wl_client* client, wl_resource* resource, std::uint32_t id) {
    static constexpr struct wl_pointer_interface kPointer {
      .set_cursor = Ignore<std::uint32_t, wl_resource*, std::int32_t, std::int32_t>,
      .release = Destroy
    };
    wl_resource* pointer =
        wl_resource_create(client, &wl_pointer_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(pointer, &kPointer, nullptr, nullptr);
  }

  static void AckConfigure(wl_client*, wl_resource*, std::uint32_t) {}

  static void GetLockSurface(wl_client* client, wl_resource* resource, std::uint32_t id,
                             wl_resource* surfaceResource, wl_resource* outputResource) {
    static constexpr struct ext_session_lock_surface_v1_interface kLockSurface {
      .destroy = Destroy, .ack_configure = AckConfigure
    };
    auto* server = static_cast<Server*>(wl_resource_get_user_data(resource));
    Server::Surface& surface = SurfaceOf(surfaceResource);
    const auto* output = static_cast<Server::Output*>(wl_resource_get_user_data(outputResource));
    surface.lockSurface = wl_resource_create(client, &ext_session_lock_surface_v1_interface, 1, id);
    wl_resource_set_implementation(surface.lockSurface, &kLockSurface, nullptr, nullptr);
    surface.output = output->index;
    // Tells the client the size to draw. Its next commit with a buffer supplies the frame that
    // CheckLocked waits for.
    ext_session_lock_surface_v1_send_configure(surface.lockSurface, ++server->serial_,
                                               static_cast<std::uint32_t>(output->size.width),
                                               static_cast<std::uint32_t>(output->size.height));
  }

  static void UnlockAndDestroy(wl_client*, wl_resource* resource) {
    auto* server = static_cast<Server*>(wl_resource_get_user_data(resource));
    // Counts as an unlock only after the locked event was sent. Destroying the resource then runs
    // LockGone.
    if (server->locked_) server->unlocked_ = true;
    wl_resource_destroy(resource);
  }

  // Destroyed without an unlock (the client died, or gave up the lock): the session stays
  // locked, as a compositor keeps it.
  static void LockGone(wl_resource* resource) {
    auto* server = static_cast<Server*>(wl_resource_get_user_data(resource));
    server->lock_ = nullptr;
  }

  // A toplevel is sized to the first output at once, fullscreen once it asks.
  static void SetFullscreen(wl_client*, wl_resource* resource, wl_resource*) {
    static_cast<Server::Surface*>(wl_resource_get_user_data(resource))->fullscreen = true;
  }

  static void GetToplevel(wl_client* client, wl_resource* resource, std::uint32_t id) {
    static constexpr struct xdg_toplevel_interface kToplevel {
      .destroy = Destroy, .set_title = Ignore<const char*>, .set_fullscreen = SetFullscreen,
    };
    auto& surface = *static_cast<Server::Surface*>(wl_resource_get_user_data(resource));
    wl_resource* toplevel = wl_resource_create(client, &xdg_toplevel_interface, 1, id);
    wl_resource_set_implementation(toplevel, &kToplevel, &surface, nullptr);
    // Needs at least one output.
    const LockTestOutput& size = surface.server->outputs_.front()->size;
    wl_array states;
    wl_array_init(&states);
    *static_cast<std::uint32_t*>(wl_array_add(&states, sizeof(std::uint32_t))) =
        XDG_TOPLEVEL_STATE_FULLSCREEN;
    xdg_toplevel_send_configure(toplevel, size.width, size.height, &states);
    wl_array_release(&states);
    // This event closes the configure sequence: the client applies the toplevel's size and states
    // only when it arrives.
    xdg_surface_send_configure(resource, ++surface.server->serial_);
  }

  static void GetXdgSurface(wl_client* client, wl_resource*, std::uint32_t id,
                            wl_resource* surfaceResource) {
    static constexpr struct xdg_surface_interface kXdgSurface {
      .destroy = Destroy, .get_toplevel = GetToplevel, .ack_configure = Ignore<std::uint32_t>,
    };
    wl_resource* shell = wl_resource_create(client, &xdg_surface_interface, 1, id);
    wl_resource_set_implementation(shell, &kXdgSurface, &SurfaceOf(surfaceResource), nullptr);
  }

  static void Lock(wl_client* client, wl_resource* resource, std::uint32_t id) {
    static constexpr struct ext_session_lock_v1_interface kLock {
      .destroy = Destroy, .get_lock_surface = GetLockSurface, .unlock_and_destroy = UnlockAndDestroy
    };
    auto* server = static_cast<Server*>(wl_resource_get_user_data(resource));
    server->lock_ = wl_resource_create(client, &ext_session_lock_v1_interface, 1, id);
    // Stays true after LockGone clears lock_, so a test can still see that a lock was asked for.
    server->lockAsked_ = true;
    wl_resource_set_implementation(server->lock_, &kLock, server, LockGone);
  }
};

// On failure it returns before any global exists, so callers check failure() first.
LockTestServer::LockTestServer(std::vector<LockTestOutput> outputs, Offers offers) {
  keymap_ = UsKeymap();
  display_ = wl_display_create();
  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket_ = (folder_ / "wayland-test").string();
  // The address starts zeroed and the last byte is never written, so the path stays terminated.
  std::strncpy(address.sun_path, socket_.c_str(), sizeof address.sun_path - 1);
  // libwayland takes a descriptor that is already listening, hence bind and listen come first.
  if (listening < 0 ||
      bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listening, 4) != 0 || wl_display_add_socket_fd(display_, listening) != 0) {
    failure_ = "cannot listen on " + socket_;
    return;
  }
  wl_display_init_shm(display_);
  wl_global_create(display_, &wl_compositor_interface, 4, this, BindCompositor);
  wl_global_create(display_, &wl_seat_interface, 5, this, BindSeat);
  if (offers == Offers::SessionLock) {
    wl_global_create(display_, &ext_session_lock_manager_v1_interface, 1, this, BindLockManager);
  } else {
    wl_global_create(display_, &xdg_wm_base_interface, 1, this, BindWmBase);
  }
  for (const LockTestOutput& size : outputs) {
    // The index is the list's size before the push: 0 for the first output, 1 for the second.
    auto output =
        std::make_unique<Output>(Output{this, static_cast<int>(outputs_.size()), size, {}});
    output->global = wl_global_create(display_, &wl_output_interface, 3, output.get(), BindOutput);
    outputs_.push_back(std::move(output));
  }
}

LockTestServer::~LockTestServer() {
  if (display_ == nullptr) return;
  // Clients go first and while the members still live, since the resource destructors reach into
  // surfaces_, keyboards_ and lock_.
  wl_display_destroy_clients(display_);
  wl_display_destroy(display_);
}

void LockTestServer::BindCompositor(wl_client* client, void* data, std::uint32_t version,
                                    std::uint32_t id) {
  static constexpr struct wl_compositor_interface kCompositor {
    .create_surface = LockTestProtocol::CreateSurface,
    .create_region = LockTestProtocol::CreateRegion
  };
  wl_resource* resource = wl_resource_create(client, &wl_compositor_interface, version, id);
  wl_resource_set_implementation(resource, &kCompositor, data, nullptr);
}

void LockTestServer::BindOutput(wl_client* client, void* data, std::uint32_t version,
                                std::uint32_t id) {
  static constexpr struct wl_output_interface kOutput { .release = Destroy };
  auto* output = static_cast<Output*>(data);
  wl_resource* resource = wl_resource_create(client, &wl_output_interface, version, id);
  // GetLockSurface reads this Output back to learn the index and size.
  wl_resource_set_implementation(resource, &kOutput, output, nullptr);
  wl_output_send_geometry(resource, 0, 0, 0, 0, WL_OUTPUT_SUBPIXEL_UNKNOWN, "test", "test",
                          WL_OUTPUT_TRANSFORM_NORMAL);
  wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT, output->size.width, output->size.height,
                      60000);
  wl_output_send_scale(resource, 1);
  // Ends the batch: clients apply the properties above together.
  wl_output_send_done(resource);
}

void LockTestServer::BindSeat(wl_client* client, void* data, std::uint32_t version,
                              std::uint32_t id) {
  static constexpr struct wl_seat_interface kSeat {
    .get_pointer = LockTestProtocol::GetPointer, .get_keyboard = LockTestProtocol::GetKeyboard,
    .get_touch = Ignore<std::uint32_t>, .release = Destroy
  };
  wl_resource* resource = wl_resource_create(client, &wl_seat_interface, version, id);
  wl_resource_set_implementation(resource, &kSeat, data, nullptr);
  wl_seat_send_capabilities(resource, WL_SEAT_CAPABILITY_KEYBOARD);
}

void LockTestServer::BindWmBase(wl_client* client, void* data, std::uint32_t version,
                                std::uint32_t id) {
  static constexpr struct xdg_wm_base_interface kWmBase {
    .destroy = Destroy, .get_xdg_surface = LockTestProtocol::GetXdgSurface,
    .pong = Ignore<std::uint32_t>,
  };
  wl_resource* resource = wl_resource_create(client, &xdg_wm_base_interface, version, id);
  wl_resource_set_implementation(resource, &kWmBase, data, nullptr);
}

void LockTestServer::BindLockManager(wl_client* client, void* data, std::uint32_t version,
                                     std::uint32_t id) {
  static constexpr struct ext_session_lock_manager_v1_interface kManager {
    .destroy = Destroy, .lock = LockTestProtocol::Lock
  };
  wl_resource* resource =
      wl_resource_create(client, &ext_session_lock_manager_v1_interface, version, id);
  wl_resource_set_implementation(resource, &kManager, data, nullptr);
}

// Locked once every output has a lock surface with a frame on it.
void LockTestServer::CheckLocked() {
  // locked_ is never reset, so the locked event is sent at most once per server.
  if (lock_ == nullptr || locked_) return;
  const std::vector<int> counts = LockSurfacesPerOutput();
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    const bool shown = std::any_of(surfaces_.begin(), surfaces_.end(), [&](const auto& surface) {
      return surface->output == static_cast<int>(i) && surface->frame.width > 0;
    });
    // With two outputs and a frame only on the first, i = 1 stops here and the commit on the
    // second tries again.
    if (counts[i] == 0 || !shown) return;
  }
  ext_session_lock_v1_send_locked(lock_);
  locked_ = true;
}

std::vector<int> LockTestServer::LockSurfacesPerOutput() const {
  std::vector<int> counts(outputs_.size(), 0);
  for (const auto& surface : surfaces_) {
    if (surface->lockSurface != nullptr && surface->output >= 0) ++counts[surface->output];
  }
  return counts;
}

RgbImage LockTestServer::LockFrame(int output) const {
  for (const auto& surface : surfaces_) {
    if (surface->lockSurface != nullptr && surface->output == output) return surface->frame;
  }
  return {};
}

bool LockTestServer::Serve(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  wl_event_loop* loop = wl_display_get_event_loop(display_);
  for (;;) {
    // Flushed before asking done, so that queued events leave even when this call returns at once.
    wl_display_flush_clients(display_);
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Waits at most 50 ms, so done is asked again even when no client speaks. With 30 ms left it
    // waits 30.
    wl_event_loop_dispatch(loop, static_cast<int>(std::min<long>(left.count(), 50)));
  }
}

RgbImage LockTestServer::ToplevelFrame() const {
  for (const auto& surface : surfaces_) {
    if (surface->fullscreen) return surface->frame;
  }
  return {};
}

bool LockTestServer::HasClient() const {
  return !wl_list_empty(wl_display_get_client_list(display_));
}

void LockTestServer::RemoveOutput(int output) {
  wl_global_destroy(outputs_[output]->global);
  // The record itself stays, which keeps the other indices and the user data of bound resources
  // valid.
  outputs_[output]->global = nullptr;
  wl_display_flush_clients(display_);
}

void LockTestServer::SendKey(std::uint32_t key, std::uint32_t state) {
  for (wl_resource* keyboard : keyboards_) {
    wl_keyboard_send_key(keyboard, ++serial_, time_ += 10, key, state);
  }
}

void LockTestServer::Tap(std::uint32_t key) {
  SendKey(key, WL_KEYBOARD_KEY_STATE_PRESSED);
  SendKey(key, WL_KEYBOARD_KEY_STATE_RELEASED);
  // Sent at once, so the keys reach the client even if no Serve follows.
  wl_display_flush_clients(display_);
}

}  // namespace win16
