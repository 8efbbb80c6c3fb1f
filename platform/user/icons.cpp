#include <algorithm>
#include <string>

#include "gdi/icon.h"
#include "kernel/resource_lookup.h"
#include "user/system_icons.h"
#include "user/user_state.h"
#include "win16/windows.h"

using namespace win16;

namespace {

std::string KeyOf(LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return name;
  // Appended rather than "#" + text: GCC 12 warns falsely (-Wrestrict) on that operator+
  // once it is inlined.
  std::string key = "#";
  key += std::to_string(reinterpret_cast<std::uintptr_t>(name));
  return key;
}

HICON MakeIcon(HINSTANCE instance, LPCSTR name) {
  if (instance == 0) {
    if (!IS_INTRESOURCE(name)) return 0;
    return CreateIconFromIcoFile(
        SystemIconFile(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name))));
  }
  return CreateIconFromIcoFile(FindRawResourceBytes(instance, name, RT_GROUP_ICON));
}

}  // namespace

// An icon group of the module (the bytes of an .ico file), or with no instance one of the
// platform's own. The same icon loaded again is the same handle.
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (name == nullptr) return 0;
  std::vector<LoadedIcon>& loaded = User().loadedIcons;
  const std::string key = KeyOf(name);
  auto found = std::ranges::find_if(loaded, [&](const LoadedIcon& icon) {
    return icon.instance == instance && icon.name == key;
  });
  if (found != loaded.end()) return found->icon;
  const HICON icon = MakeIcon(instance, name);
  if (icon != 0) loaded.push_back(LoadedIcon{instance, key, icon});
  return icon;
}
