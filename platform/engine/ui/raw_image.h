#pragma once

// A UI graphic that draws a texture (a render texture, say) over its rect as it is, without a
// sprite.
//
//   auto raw = go->AddComponent<RawImage>();
//   raw->SetTexture(RenderTexture::Create(400, 224));

#include "platform/engine/render/texture.h"
#include "platform/engine/ui/graphic.h"

namespace platform::engine {

class RawImage final : public Graphic {
 public:
  ENGINE_COMPONENT(RawImage);

  const Ref<Texture>& texture() const { return texture_; }
  void SetTexture(Ref<Texture> texture);
  Ref<Texture> mainTexture() const override;

 private:
  Ref<Texture> texture_;
};

}  // namespace platform::engine
