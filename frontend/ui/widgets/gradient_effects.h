#pragma once

// Mesh effects that tint a UI graphic's vertices with colour gradients, each vertex's colour
// multiplied by the gradient's colour there: a four-corner gradient over the graphic's rectangle,
// a two-colour gradient at an angle (or, per vertex, a colour of its own), and the same two per
// character quad of a text, so that every character carries the whole gradient.
//
//   auto fade = title->gameObject()->AddComponent<TextGradientEffect>();
//   fade->color1 = Color(1, 0.9f, 0.4f);      // top
//   fade->color2 = Color(0.8f, 0.4f, 0.1f);   // bottom
//
// All colours white leave the mesh as it was; so do a disabled effect and, for the rectangle
// effects, a graphic without width or height (its gradient has no extent to spread over).

#include <array>
#include <string_view>

#include "platform/engine/core/color.h"
#include "platform/engine/ui/base_mesh_effect.h"
#include "platform/engine/ui/vertex_helper.h"

namespace frontend {

class CornersGradientEffect final : public platform::engine::BaseMeshEffect {
 public:
  ENGINE_COMPONENT(CornersGradientEffect);
  static constexpr std::string_view kComponentMenu = "UI/Effects/4 Corners Gradient";

  platform::engine::Color topLeftColor = platform::engine::Color::white();
  platform::engine::Color topRightColor = platform::engine::Color::white();
  platform::engine::Color bottomRightColor = platform::engine::Color::white();
  platform::engine::Color bottomLeftColor = platform::engine::Color::white();

  void ModifyMesh(platform::engine::VertexHelper& vh) override;
};

class GradientEffect final : public platform::engine::BaseMeshEffect {
 public:
  ENGINE_COMPONENT(GradientEffect);
  static constexpr std::string_view kComponentMenu = "UI/Effects/Gradient";

  // Each of the first four vertices takes its entry of vertexColors instead (a plain image
  // quad); further vertices keep their colour.
  bool perVertexColors = false;
  platform::engine::Color color1 = platform::engine::Color::white();  // at the gradient's end
  platform::engine::Color color2 = platform::engine::Color::white();  // at its start
  // Degrees: 0 runs bottom to top, 90 left to right.
  float angle = 0.0f;
  // Off: the angle is kept on the screen, whatever the rectangle's shape.
  bool ignoreRatio = true;
  std::array<platform::engine::Color, 4> vertexColors = {
      platform::engine::Color::white(), platform::engine::Color::white(),
      platform::engine::Color::white(), platform::engine::Color::white()};

  void ModifyMesh(platform::engine::VertexHelper& vh) override;
};

class TextCornersGradientEffect final : public platform::engine::BaseMeshEffect {
 public:
  ENGINE_COMPONENT(TextCornersGradientEffect);
  static constexpr std::string_view kComponentMenu = "UI/Effects/Text 4 Corners Gradient";

  platform::engine::Color topLeftColor = platform::engine::Color::white();
  platform::engine::Color topRightColor = platform::engine::Color::white();
  platform::engine::Color bottomRightColor = platform::engine::Color::white();
  platform::engine::Color bottomLeftColor = platform::engine::Color::white();

  void ModifyMesh(platform::engine::VertexHelper& vh) override;
};

class TextGradientEffect final : public platform::engine::BaseMeshEffect {
 public:
  ENGINE_COMPONENT(TextGradientEffect);
  static constexpr std::string_view kComponentMenu = "UI/Effects/Text Gradient";

  platform::engine::Color color1 = platform::engine::Color::white();
  platform::engine::Color color2 = platform::engine::Color::white();
  float angle = 0.0f;

  void ModifyMesh(platform::engine::VertexHelper& vh) override;
};

}  // namespace frontend
