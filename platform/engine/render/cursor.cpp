/*
 * Keeps the cursor's image, hot spot and mode in one record held through EngineLocal. SetCursor
 * replaces all three together, and the getters read them back.
 */
#include "platform/engine/render/cursor.h"

#include "platform/engine/core/engine_local.h"

namespace platform::engine {
namespace {

struct CursorState {
  // Null until SetCursor gives an image, so isSystemCursor() starts out true.
  Ref<Texture2D> texture;
  Vector2 hotspot = Vector2::zero();
  CursorMode mode = CursorMode::Auto;
};

CursorState& State() { return EngineLocal<CursorState>::Get(); }

}  // namespace

void Cursor::SetCursor(Ref<Texture2D> texture, Vector2 hotspot, CursorMode mode) {
  CursorState& state = State();
  state.texture = std::move(texture);
  state.hotspot = hotspot;
  state.mode = mode;
}

Ref<Texture2D> Cursor::texture() { return State().texture; }
Vector2 Cursor::hotspot() { return State().hotspot; }
CursorMode Cursor::mode() { return State().mode; }

}  // namespace platform::engine
