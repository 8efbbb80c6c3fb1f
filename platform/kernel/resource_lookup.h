// Typed lookups in the resources of a loaded module, for the platform's own use.
#pragma once

#include <span>

#include "win16/module.h"
#include "win16/types.h"

namespace win16 {

// The dialog template named `name` (an integer id or a text) in the instance's module, or null.
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name);
// The bytes of raw resource `name` of `type`, or an empty span when absent.
std::span<const BYTE> FindRawResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type);

}  // namespace win16
