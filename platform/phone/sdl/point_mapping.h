#pragma once

// Where the phone's screen lies in the window: its points scaled to the window's pixels (the
// same factor both ways, so nothing is stretched) and centred, as the engine's canvas scales its
// reference size to the window. The game is landscape: the phone's screen is taken with its long
// side across.
//
//   PointMapping map = PointMapping::Fit({896, 414}, 1280, 720);   // scale 1.43, 64 px down
//   double x = map.X(448);                                         // the window's middle

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/phone/geometry.h"

namespace platform::phone::sdl {

struct PointMapping {
  double scale = 1;  // pixels per point
  double offsetX = 0;
  double offsetY = 0;
  Size screen;  // the phone's screen, in points

  static PointMapping Fit(Size screen, int32_t pixelWidth, int32_t pixelHeight) {
    PointMapping map;
    map.screen = screen;
    if (!(screen.width > 0) || !(screen.height > 0) || pixelWidth <= 0 || pixelHeight <= 0) {
      return map;
    }
    map.scale = std::min(pixelWidth / screen.width, pixelHeight / screen.height);
    map.offsetX = std::floor((pixelWidth - screen.width * map.scale) / 2);
    map.offsetY = std::floor((pixelHeight - screen.height * map.scale) / 2);
    return map;
  }
  double X(double points) const { return offsetX + points * scale; }
  double Y(double points) const { return offsetY + points * scale; }
  Rect ToPixels(const Rect& r) const {
    return {X(r.MinX()), Y(r.MinY()), r.Width() * scale, r.Height() * scale};
  }
  // The phone's screen in the window's pixels.
  Rect ScreenPixels() const { return ToPixels({0, 0, screen.width, screen.height}); }
  Point ToPoints(double px, double py) const {
    return {(px - offsetX) / scale, (py - offsetY) / scale};
  }
};

}  // namespace platform::phone::sdl
