// The instance record on X: a selection on the display, owned by a small unmapped window of a
// connection of its own, which the server drops with the connection when the program ends.
// A saver owns the saver selection of its place; a configuration dialog the configuration one
// when no other dialog does.
#include <xcb/xcb.h>

#include <string>

#include "host/backends.h"
#include "host/x/x_display.h"

namespace win16 {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
  auto reply = TakeReply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t OwnerOf(xcb_connection_t* connection, xcb_atom_t selection) {
  auto reply = TakeReply(xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection), nullptr));
  return reply ? reply->owner : xcb_window_t{XCB_NONE};
}

class XInstanceRecord final : public InstanceRecord {
 public:
  XInstanceRecord(xcb_connection_t* connection, bool otherRuns)
      : connection_(connection), otherRuns_(otherRuns) {}
  ~XInstanceRecord() override { xcb_disconnect(connection_); }
  XInstanceRecord(const XInstanceRecord&) = delete;
  XInstanceRecord& operator=(const XInstanceRecord&) = delete;

  bool OtherInstanceRuns() const override { return otherRuns_; }

 private:
  xcb_connection_t* connection_;
  bool otherRuns_;
};

}  // namespace

std::unique_ptr<InstanceRecord> JoinXInstances(const std::string& moduleName,
                                               const std::string& place, InstanceMode mode) {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  if (!screens.rem) {
    xcb_disconnect(connection);
    return nullptr;
  }
  const std::string stem = "WIN16_" + moduleName + "_S" + std::to_string(screenNumber) + place;
  const xcb_atom_t saver = Atom(connection, stem + "_SAVER");
  const xcb_atom_t configuration = Atom(connection, stem + "_CONFIGURATION");
  const xcb_window_t owner = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, owner, screens.data->root, -1, -1, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  // Looking and taking are one step for every other client: two savers that start together
  // cannot both find the selection free.
  xcb_grab_server(connection);
  const bool saverRuns = OwnerOf(connection, saver) != XCB_NONE;
  bool otherRuns = saverRuns;
  if (mode == InstanceMode::Saver) {
    if (!saverRuns) xcb_set_selection_owner(connection, owner, saver, XCB_CURRENT_TIME);
  } else {
    const bool dialogRuns = OwnerOf(connection, configuration) != XCB_NONE;
    otherRuns = saverRuns || dialogRuns;
    if (!dialogRuns) xcb_set_selection_owner(connection, owner, configuration, XCB_CURRENT_TIME);
  }
  xcb_ungrab_server(connection);
  // A round trip, so that the selection is this instance's before it goes on.
  OwnerOf(connection, saver);
  return std::make_unique<XInstanceRecord>(connection, otherRuns);
}

}  // namespace win16
