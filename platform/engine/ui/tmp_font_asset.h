#pragma once

// A font of the rich text components: a named data asset, <path>.asset.json in the resources
// folder (headless it holds no glyphs: every font lays text out with FontMetrics, so only its
// name and identity matter).
//
//   Ref<TMP_FontAsset> sans = Resources::Load<TMP_FontAsset>("Fonts/NotoSans");  // "{}" will do
//   label->SetFont(sans);

#include <string_view>
#include <tuple>

#include "platform/engine/core/scriptable_object.h"

namespace platform::engine {

class TMP_FontAsset final : public ScriptableObject {
 public:
  std::string_view GetTypeName() const override { return "TMP_FontAsset"; }
  static constexpr auto JsonFields() { return std::make_tuple(); }
};

}  // namespace platform::engine
