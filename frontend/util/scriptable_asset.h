#pragma once

// The base of the front end's own data assets: an engine data asset and nothing more, so that a
// later shared step has one place to go.
//
//   class KeyedAssetA final : public ScriptableAsset { ... };
//   Ref<KeyedAssetA> asset = Resources::Load<KeyedAssetA>("Data/keyed");

#include <string_view>

#include "platform/engine/core/scriptable_object.h"

namespace frontend {

class ScriptableAsset : public platform::engine::ScriptableObject {
 public:
  std::string_view GetTypeName() const override { return "ScriptableAsset"; }

 protected:
  ScriptableAsset() = default;
};

}  // namespace frontend
