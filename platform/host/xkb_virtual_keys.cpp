/*
 * Finds virtual keys by two separate, stateless lookups, one from a key symbol and one from a
 * key's place name. Runs of consecutive codes are converted by arithmetic, and the remaining keys
 * are searched for in small constant tables. Both lookups answer nullopt for what they do not
 * know, so a caller can try the symbol first and fall back on the place.
 */
#include "host/xkb_virtual_keys.h"

#include <array>

#include "host/key_names.h"
#include "win16/messages.h"

namespace win16 {
namespace {

struct SymbolKey {
  xkb_keysym_t symbol;
  WORD virtualKey;
};

// Several symbols may share a virtual key, as both Shifts do, but each symbol stands here once,
// since the search stops at the first match. The size has to equal the number of entries: a spare
// slot would be zero-filled and match symbol 0, XKB_KEY_NoSymbol, with virtual key 0.
constexpr std::array<SymbolKey, 73> kSymbolKeys{{
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_KP_Space, VK_SPACE},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_Meta_L, VK_MENU},
    {XKB_KEY_Meta_R, VK_MENU},
    {XKB_KEY_ISO_Level3_Shift, VK_RMENU},
    {XKB_KEY_Mode_switch, VK_RMENU},
    {XKB_KEY_Super_L, VK_LWIN},
    {XKB_KEY_Super_R, VK_RWIN},
    {XKB_KEY_Menu, VK_APPS},
    {XKB_KEY_Pause, VK_PAUSE},
    {XKB_KEY_Caps_Lock, VK_CAPITAL},
    {XKB_KEY_Num_Lock, VK_NUMLOCK},
    {XKB_KEY_Scroll_Lock, VK_SCROLL},
    {XKB_KEY_Print, VK_SNAPSHOT},
    {XKB_KEY_Prior, VK_PRIOR},
    {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_End, VK_END},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_KP_Prior, VK_PRIOR},
    {XKB_KEY_KP_Next, VK_NEXT},
    {XKB_KEY_KP_End, VK_END},
    {XKB_KEY_KP_Home, VK_HOME},
    {XKB_KEY_KP_Left, VK_LEFT},
    {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Right, VK_RIGHT},
    {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_KP_Begin, VK_CLEAR},
    {XKB_KEY_KP_Insert, VK_INSERT},
    {XKB_KEY_KP_Delete, VK_DELETE},
    {XKB_KEY_KP_Multiply, VK_MULTIPLY},
    {XKB_KEY_KP_Add, VK_ADD},
    {XKB_KEY_KP_Separator, VK_SEPARATOR},
    {XKB_KEY_KP_Subtract, VK_SUBTRACT},
    {XKB_KEY_KP_Decimal, VK_DECIMAL},
    {XKB_KEY_KP_Divide, VK_DIVIDE},
    {XKB_KEY_XF86Back, 0xA6},
    {XKB_KEY_XF86Forward, 0xA7},
    {XKB_KEY_XF86Reload, 0xA8},
    {XKB_KEY_XF86Stop, 0xA9},
    {XKB_KEY_XF86Search, 0xAA},
    {XKB_KEY_XF86Favorites, 0xAB},
    {XKB_KEY_XF86HomePage, 0xAC},
    {XKB_KEY_XF86AudioMute, 0xAD},
    {XKB_KEY_XF86AudioLowerVolume, 0xAE},
    {XKB_KEY_XF86AudioRaiseVolume, 0xAF},
    {XKB_KEY_XF86AudioNext, 0xB0},
    {XKB_KEY_XF86AudioPrev, 0xB1},
    {XKB_KEY_XF86AudioStop, 0xB2},
    {XKB_KEY_XF86AudioPlay, 0xB3},
    {XKB_KEY_XF86AudioPause, 0xB3},
    {XKB_KEY_XF86Mail, 0xB4},
    {XKB_KEY_XF86AudioMedia, 0xB5},
    {XKB_KEY_XF86Launch0, 0xB6},
    {XKB_KEY_XF86Launch1, 0xB7},
    {XKB_KEY_XF86Sleep, 0x5F},
}};

struct PlaceKey {
  std::string_view name;
  WORD virtualKey;
};

// The keys outside the letter and digit rows, or past their ends: row C has nine letters, so AC10
// is the first place after them.
constexpr std::array<PlaceKey, 13> kPlaceKeys{{
    {"TLDE", VK_OEM_GRAVE},
    {"AE11", VK_OEM_MINUS},
    {"AE12", VK_OEM_PLUS},
    {"AD11", VK_OEM_LBRACKET},
    {"AD12", VK_OEM_RBRACKET},
    {"AC10", VK_OEM_SEMICOLON},
    {"AC11", VK_OEM_QUOTE},
    {"BKSL", VK_OEM_BACKSLASH},
    {"AB08", VK_OEM_COMMA},
    {"AB09", VK_OEM_PERIOD},
    {"AB10", VK_OEM_SLASH},
    {"LSGT", VK_OEM_102},
    {"AC12", VK_OEM_BACKSLASH},
}};

// The letters of each row of a US keyboard, from its first key ("AD01" is Q).
constexpr std::array<std::string_view, 3> kLetterRows{"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// The 0 comes last because it stands at AE10: place 10 reads index 9.
constexpr std::string_view kDigitRow = "1234567890";

// The key's number in its row, from "AE01"'s 1; 0 when the name is not a row's.
int PlaceInRow(std::string_view keyName) {
  // Function keys ("FK01") and names of another length, such as "LFSH" by its first letter or "UP"
  // by its size, stop here.
  if (keyName.size() != 4 || keyName[0] != 'A') return 0;
  if (keyName[2] < '0' || keyName[2] > '9' || keyName[3] < '0' || keyName[3] > '9') return 0;
  // "AC10" gives 1 * 10 + 0 = 10. A name ending in "00" also gives 0, so RowKey never reads before
  // the start of a row.
  return (keyName[2] - '0') * 10 + (keyName[3] - '0');
}

std::optional<WORD> RowKey(std::string_view keyName) {
  const int place = PlaceInRow(keyName);
  if (place == 0) return std::nullopt;
  const auto inRow = [place](std::string_view row) -> std::optional<WORD> {
    if (place > static_cast<int>(row.size())) return std::nullopt;
    // The virtual keys of letters and digits are their ASCII codes, so the row's character is the
    // answer: "AD03" reads index 2 of the top row, 'E', 0x45.
    return static_cast<WORD>(row[place - 1]);
  };
  switch (keyName[1]) {
    case 'E':
      return inRow(kDigitRow);
    case 'D':
      return inRow(kLetterRows[0]);
    case 'C':
      return inRow(kLetterRows[1]);
    case 'B':
      return inRow(kLetterRows[2]);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<WORD> VirtualKeyOfSymbol(xkb_keysym_t symbol) {
  // Latin letter symbols equal their ASCII codes, and virtual keys use the capitals: a, 0x61,
  // becomes 0x41. Both cases therefore give the same key.
  if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z) return static_cast<WORD>(symbol - 0x20);
  if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z) return static_cast<WORD>(symbol);
  if (symbol >= XKB_KEY_F1 && symbol <= XKB_KEY_F24) {
    // Both sets of codes run without gaps, so F5 is VK_F1 + 4; the keypad digits below work the
    // same way.
    return static_cast<WORD>(VK_F1 + (symbol - XKB_KEY_F1));
  }
  if (symbol >= XKB_KEY_KP_0 && symbol <= XKB_KEY_KP_9) {
    return static_cast<WORD>(VK_NUMPAD0 + (symbol - XKB_KEY_KP_0));
  }
  for (const SymbolKey& key : kSymbolKeys) {
    if (key.symbol == symbol) return key.virtualKey;
  }
  return std::nullopt;
}

bool IsKeypadSymbol(xkb_keysym_t symbol) {
  // The range holds the keypad's navigation symbols and its digits alike, so KP_Home and KP_7 both
  // count whatever Num Lock says. Enter and the operators lie in it too.
  return symbol >= XKB_KEY_KP_Space && symbol <= XKB_KEY_KP_9;
}

// The table and the rows share no name, as the table's row places start where the letters and
// digits end, so the order of the two searches does not change the answer.
std::optional<WORD> VirtualKeyOfPlace(std::string_view keyName) {
  for (const PlaceKey& key : kPlaceKeys) {
    if (key.name == keyName) return key.virtualKey;
  }
  return RowKey(keyName);
}

}  // namespace win16
