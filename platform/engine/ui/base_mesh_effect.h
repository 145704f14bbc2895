#pragma once

// Components that change their graphic's vertices after it built them, in component order.
// Shadow adds one offset copy in its colour under the graphic (twice the vertices); Outline
// adds four, one per diagonal direction (five times the vertices).
//
//   auto shadow = label->AddComponent<Shadow>();
//   shadow->effectDistance = {2, -2};

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/ui/vertex_helper.h"

namespace platform::engine {

class Graphic;

class BaseMeshEffect : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(BaseMeshEffect);
  virtual void ModifyMesh(VertexHelper& vh) = 0;
  Ref<Graphic> graphic() const;

 protected:
  BaseMeshEffect() = default;
  void OnEnable() override { Refresh(); }
  void OnDisable() override { Refresh(); }
  // Marks the graphic's vertices dirty (call after changing a setting).
  void Refresh();
};

class Shadow : public BaseMeshEffect {
 public:
  ENGINE_COMPONENT(Shadow);
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 effectDistance{1.0f, -1.0f};
  bool useGraphicAlpha = true;
  void ModifyMesh(VertexHelper& vh) override;

 protected:
  // Puts a copy of vertices [start, end) and their triangles, moved by (x, y) and recoloured,
  // in front of the existing ones (so it draws underneath).
  void ApplyShadow(VertexHelper& vh, int32_t start, int32_t end, float x, float y);
};

class Outline final : public Shadow {
 public:
  ENGINE_COMPONENT(Outline);
  void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace platform::engine
