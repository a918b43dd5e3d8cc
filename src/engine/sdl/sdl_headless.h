#pragma once
// Headless runs (the driver, tests): no window system and no sound device are touched.

namespace engine {

// Points SDL at its dummy video and audio drivers. Call before anything initialises SDL;
// offscreen drawing and screenshots work the same afterwards.
void ConfigureHeadless();

}  // namespace engine
