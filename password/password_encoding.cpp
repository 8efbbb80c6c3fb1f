#include "password/password_encoding.h"

namespace {

// The encoding's one constant: any non-zero byte, the same for every encoding.
constexpr WORD kFixedMixByte = 0x5A;

// The bytes a mix may produce: never a control character, a blank, most of 0x7F-0x9F, or one
// of "=", "[" and "]", which give a settings line its structure.
bool IsAcceptedByte(BYTE value) {
  if (value >= 0x21 && value <= 0x7E) return value != '=' && value != '[' && value != ']';
  return value == 0x91 || value == 0x92 || value >= 0xA0;
}

void MixPosition(BYTE* byte, WORD length, WORD position, const BYTE* neighbour) {
  MixPasswordChar(byte, length);
  if (neighbour == nullptr) {
    MixPasswordChar(byte, kFixedMixByte);
    return;
  }
  MixPasswordChar(byte, position);
  MixPasswordChar(byte, *neighbour);
}

}  // namespace

WORD MixPasswordChar(BYTE* byte, WORD value) {
  auto mixed = static_cast<BYTE>(*byte ^ (value & 0xFF));
  if (!IsAcceptedByte(mixed)) return 0;
  *byte = mixed;
  return 1;
}

void ScramblePassword(LPSTR text) {
  auto* bytes = reinterpret_cast<BYTE*>(text);
  auto length = static_cast<WORD>(lstrlen(text));
  if (length == 0) return;
  for (WORD i = 0; i < length; ++i) {
    MixPosition(&bytes[i], length, i, i == 0 ? nullptr : &bytes[i - 1]);
  }
  if (length < 2) return;
  for (WORD i = length; i-- > 0;) {
    MixPosition(&bytes[i], length, i, i == length - 1 ? nullptr : &bytes[i + 1]);
  }
}

void EncodePassword(LPSTR text) {
  AnsiUpper(text);
  ScramblePassword(text);
}
