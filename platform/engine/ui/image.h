#pragma once

// A UI image: a sprite drawn over the rect (simple), in nine slices by its border (sliced), or
// cut by fillAmount along a direction (filled). As a layout element it prefers its sprite's size.
//
//   auto img = go->AddComponent<Image>();
//   img->SetSprite(Resources::Load<Sprite>("UI/bar"));
//   img->SetType(Image::Type::Filled);
//   img->SetFillAmount(0.25f);                  // clamped to [0, 1]

#include <cstdint>

#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/layout_element.h"

namespace platform::engine {

class Image : public Graphic, public ILayoutElement {
 public:
  ENGINE_COMPONENT(Image);
  enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod : int32_t {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
  };

  const Ref<Sprite>& sprite() const { return sprite_; }
  void SetSprite(Ref<Sprite> s);
  // Shown instead of sprite while set (selectables' sprite swaps).
  const Ref<Sprite>& overrideSprite() const { return override_ ? override_ : sprite_; }
  void SetOverrideSprite(Ref<Sprite> s);
  Type type() const { return type_; }
  void SetType(Type t);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // 0: from the left (or bottom); 1: from the right (or top).
  int32_t fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;
  // Makes the rect the sprite's size in pixels.
  void SetNativeSize();

  Ref<Texture> mainTexture() const override;
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0.0f; }
  float minHeight() const override { return 0.0f; }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Ref<Sprite> sprite_;
  Ref<Sprite> override_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
};

}  // namespace platform::engine
