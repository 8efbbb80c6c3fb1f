// The ten scenes of the picture show, in the order of their resource numbers 200 to 209.
#pragma once

#include <array>

#include "image.h"

Image RenderMountainLakeAtDawn();
Image RenderStarryDunes();
Image RenderAutumnForest();
Image RenderOceanSunset();
Image RenderAuroraOverSnow();
Image RenderCoralReef();
Image RenderBambooGrove();
Image RenderStormLighthouse();
Image RenderFlowerMeadow();
Image RenderCityAtDusk();

// A plain function pointer keeps the table a compile-time constant; no picture is drawn until
// `render` is called, and the image comes back by value.
struct Scene {
  const char* name;
  Image (*render)();
};

// Position carries meaning: entry 7, the lighthouse, is resource 207, so reordering entries
// renumbers pictures. With the size fixed at ten, an extra entry fails to compile, but a dropped
// one leaves a null `render` at the end.
inline constexpr std::array<Scene, 10> kScenes = {{
    {"mountain lake at dawn", RenderMountainLakeAtDawn},
    {"starry night over dunes", RenderStarryDunes},
    {"autumn forest", RenderAutumnForest},
    {"ocean sunset", RenderOceanSunset},
    {"aurora over snow", RenderAuroraOverSnow},
    {"coral reef", RenderCoralReef},
    {"misty bamboo grove", RenderBambooGrove},
    {"lighthouse in a storm", RenderStormLighthouse},
    {"field of flowers", RenderFlowerMeadow},
    {"city skyline at dusk", RenderCityAtDusk},
}};
