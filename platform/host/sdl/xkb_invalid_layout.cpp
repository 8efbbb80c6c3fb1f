// Part of the program, not of the SDL host module: a definition of libxkbcommon's
// xkb_keymap_key_get_syms_by_level in front of the library's own, which the program exports so
// that SDL's calls come here too (sdl_host_imports.list).
//
// libxkbcommon 1.5 brings XKB_LAYOUT_INVALID "into range" as the layout count itself on a key
// with one layout, and reads past the key's layouts. SDL 2.26's Wayland keyboard asks with that
// value for the keys already held when a keyboard enters its window before the compositor's
// first modifiers event: a virtual keyboard that typed at once (wtype), a key still held as a
// dialog opens. The program crashed there. An invalid layout is answered as the library
// documents it, with no keysyms; SDL then leaves those held keys aside, as it does any key it
// cannot name, and the modifiers event that follows sets its layout.
#include <dlfcn.h>
#include <xkbcommon/xkbcommon.h>

extern "C" int xkb_keymap_key_get_syms_by_level(xkb_keymap* keymap, xkb_keycode_t key,
                                                xkb_layout_index_t layout, xkb_level_index_t level,
                                                const xkb_keysym_t** symbols) {
  using Lookup = int (*)(xkb_keymap*, xkb_keycode_t, xkb_layout_index_t, xkb_level_index_t,
                         const xkb_keysym_t**);
  static const auto library =
      reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "xkb_keymap_key_get_syms_by_level"));
  if (layout == XKB_LAYOUT_INVALID || library == nullptr) {
    *symbols = nullptr;
    return 0;
  }
  return library(keymap, key, layout, level, symbols);
}
