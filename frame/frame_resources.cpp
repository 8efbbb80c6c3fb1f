/*
 * Joins two resource sets by copying the saver's and appending the frame's strings, dialogs and
 * raw entries, which leaves both sources unchanged.
 */
#include "frame/frame_resources.h"

namespace {

template <typename Entry>
void Append(std::vector<Entry>& to, const std::vector<Entry>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

win16::ResourceSet WithFrameResources(const win16::ResourceSet& saver) {
  win16::ResourceSet joined = saver;
  const win16::ResourceSet& frame = FrameResources();
  Append(joined.strings, frame.strings);
  Append(joined.dialogs, frame.dialogs);
  Append(joined.raw, frame.raw);
  return joined;
}
