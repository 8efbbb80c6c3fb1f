// The stored form of a screen-saver password: upper-cased, then scrambled in two passes into
// bytes that a settings line can hold. The form is never turned back into the typed text;
// typed passwords are encoded and the encoded forms compared.
#pragma once

#include "win16/windows.h"

void EncodePassword(LPSTR text);
void ScramblePassword(LPSTR text);
WORD MixPasswordChar(BYTE* byte, WORD value);
