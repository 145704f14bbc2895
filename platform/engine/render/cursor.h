#pragma once

// The pointer's look as state of the running engine: a custom image with its hot spot (the pixel
// that points), or the system cursor (no image). The window layer may draw it; tests read it.
//
//   Cursor::SetCursor(texture, Vector2(24, 24), CursorMode::Auto);   // the game's own cursor
//   Cursor::SetCursor(nullptr, Vector2::zero(), CursorMode::Auto);   // the system cursor

#include <cstdint>

#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/render/texture.h"

namespace platform::engine {

enum class CursorMode : int32_t { Auto = 0, ForceSoftware = 1 };

class Cursor {
 public:
  static void SetCursor(Ref<Texture2D> texture, Vector2 hotspot, CursorMode mode);
  // The custom image; null for the system cursor.
  static Ref<Texture2D> texture();
  static Vector2 hotspot();
  static CursorMode mode();
  static bool isSystemCursor() { return !texture(); }
};

}  // namespace platform::engine
