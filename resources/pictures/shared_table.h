// The colour table every picture is shown through on an 8-bit screen: picture 200's own.
#pragma once

#include <span>
#include <vector>

#include "quantise.h"

// The 20 static colours of the 8-bit screen at their system-palette places (0–9 and
// 246–255), so realising the table maps every entry exactly; the 236 entries between them
// fitted to the colours of all the pictures together, each picture counting the same.
ColourTable MakeSharedTable(std::span<const std::vector<WeightedColour>> pictures);

// What each entry of `table` shows when drawn through `screen`: the screen's nearest colour.
ColourTable Through(const ColourTable& table, const ColourTable& screen);
