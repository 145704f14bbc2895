#pragma once

// The base of data assets: records read from <path>.asset.json in the resources folder by their
// JsonFields table, with OnAfterDeserialize run after reading (a serializable dictionary rebuilds
// itself there).
//
//   struct LevelPreset final : ScriptableObject {
//     int32_t periods = 12;
//     static constexpr auto JsonFields() {
//       return std::make_tuple(JsonField("periods", &LevelPreset::periods));
//     }
//   };
//   Ref<LevelPreset> preset = Resources::Load<LevelPreset>("Presets/easy");

#include <memory>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/object.h"

namespace platform::engine {

class ScriptableObject : public Object {
 public:
  std::string_view GetTypeName() const override { return "ScriptableObject"; }

  // A new asset owned by the engine until destroyed.
  template <class T>
  static Ref<T> CreateInstance() {
    static_assert(std::is_base_of_v<ScriptableObject, T>);
    return Ref<T>(static_cast<T*>(Engine::current().AdoptAsset(std::make_unique<T>())));
  }

 protected:
  ScriptableObject() = default;
};

}  // namespace platform::engine
