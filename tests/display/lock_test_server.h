// A small Wayland compositor on libwayland-server for the tests of the saver's side of
// ext-session-lock-v1, which no compositor of Debian 12 offers: two outputs, a seat with a
// keyboard (the "us" keymap) whose keys the test presses, outputs it can take away, shared memory,
// surfaces whose last frame the test reads, and the session lock; or, in its place, only xdg-shell,
// as a compositor that offers no way to hold the screen (GNOME, KDE). It runs in the test's own
// thread: each Serve handles what the clients sent until a condition holds.
#pragma once

#include <wayland-server.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/png_image.h"
#include "support/temp_dir.h"

namespace win16 {

struct LockTestOutput {
  int width;
  int height;
};

class LockTestServer {
 public:
  enum class Offers { SessionLock, XdgShellOnly };
  LockTestServer(std::vector<LockTestOutput> outputs, Offers offers = Offers::SessionLock);
  ~LockTestServer();
  LockTestServer(const LockTestServer&) = delete;
  LockTestServer& operator=(const LockTestServer&) = delete;

  // Empty when the server listens; else why it could not start.
  const std::string& failure() const { return failure_; }
  // WAYLAND_DISPLAY for the client under test: the socket by its whole path.
  const std::string& socket() const { return socket_; }

  // Handles the clients until `done` holds or `limit` has passed; returns `done`'s last answer.
  bool Serve(const std::function<bool()>& done,
             std::chrono::milliseconds limit = std::chrono::seconds(10));

  // What the session lock has seen.
  bool lockAsked() const { return lock_ != nullptr || lockAsked_; }
  bool locked() const { return locked_; }
  bool unlocked() const { return unlocked_; }
  // The lock surfaces made for each output, in the outputs' order.
  std::vector<int> LockSurfacesPerOutput() const;
  // The last frame committed on the lock surface of output `output`; empty when none.
  RgbImage LockFrame(int output) const;
  // The last frame committed on a fullscreen toplevel; empty when none.
  RgbImage ToplevelFrame() const;
  // Whether a client has the keyboard.
  bool HasKeyboard() const { return !keyboards_.empty(); }
  // Whether a client is connected.
  bool HasClient() const;

  // Takes output `output` away, as when its monitor is unplugged; the others keep their indices.
  void RemoveOutput(int output);

  // Presses and releases the key of this evdev code on the keyboard.
  void Tap(std::uint32_t key);

  // Everything the handlers of the protocol need to reach.
  struct Surface;
  struct Output;

 private:
  static void BindCompositor(wl_client* client, void* data, std::uint32_t version,
                             std::uint32_t id);
  static void BindOutput(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
  static void BindSeat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
  static void BindWmBase(wl_client* client, void* data, std::uint32_t version, std::uint32_t id);
  static void BindLockManager(wl_client* client, void* data, std::uint32_t version,
                              std::uint32_t id);
  void CheckLocked();
  void SendKey(std::uint32_t key, std::uint32_t state);

  TempDir folder_{"lock-server"};
  wl_display* display_ = nullptr;
  std::string socket_;
  std::string failure_;
  std::string keymap_;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::vector<std::unique_ptr<Surface>> surfaces_;
  std::vector<wl_resource*> keyboards_;
  wl_resource* lock_ = nullptr;
  bool lockAsked_ = false;
  bool locked_ = false;
  bool unlocked_ = false;
  std::uint32_t serial_ = 0;
  std::uint32_t time_ = 0;

  friend struct LockTestProtocol;
};

}  // namespace win16
