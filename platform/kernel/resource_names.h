// How a resource type or name given to the kernel (an integer id made with MAKEINTRESOURCE, a
// text "#123" meaning id 123, or any other text) picks out a resource.
#pragma once

#include "win16/module.h"
#include "win16/types.h"

namespace win16 {

bool ResourceKeyMatches(const ResourceKey& key, LPCSTR name);

}  // namespace win16
