#pragma once

// RegionalContent: an illustration item (a loading tip) as a data asset: its caption key, an
// optional linked object, the image loaded from the resources only while it is shown, and the
// rules that make it eligible as a loading tip. (A stand-in with what the loading screen reads,
// until the regional content asset lands: one image path, no choice by region and language.)
//
//   Ref<RegionalContent> tip = Resources::Load<RegionalContent>("Tips/drill");
//   tip->Load(); image->SetSprite(tip->Asset()); ... tip->Unload();

#include <cstdint>
#include <string>

#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

struct RegionalContent final : platform::engine::ScriptableObject {
  std::string captionKey;
  // Set by the scene that holds the object (not stored).
  platform::engine::Ref<platform::engine::Object> Target;
  std::string defaultPath;
  // The tip rules: thresholds of the profile's three progress counters (-1: not set), the
  // campaign-mode restrictions of the second and third, a required mark id and a campaign kind
  // (0: none) with its name.
  int32_t thresholdA = -1;
  int32_t thresholdB = -1;
  int32_t thresholdC = -1;
  bool restrictB = false;
  bool restrictC = false;
  std::string requiredFlagId;
  int32_t campaignKind = 0;
  std::string campaignKindName;

  std::string_view GetTypeName() const override { return "RegionalContent"; }
  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    return std::make_tuple(JsonField("captionKey", &RegionalContent::captionKey),
                           JsonField("defaultPath", &RegionalContent::defaultPath),
                           JsonField("thresholdA", &RegionalContent::thresholdA),
                           JsonField("thresholdB", &RegionalContent::thresholdB),
                           JsonField("thresholdC", &RegionalContent::thresholdC),
                           JsonField("restrictB", &RegionalContent::restrictB),
                           JsonField("restrictC", &RegionalContent::restrictC),
                           JsonField("requiredFlagId", &RegionalContent::requiredFlagId),
                           JsonField("campaignKind", &RegionalContent::campaignKind),
                           JsonField("campaignKindName", &RegionalContent::campaignKindName));
  }

  bool HasAsset() const { return static_cast<bool>(Target); }
  const platform::engine::Ref<platform::engine::Sprite>& Asset() const { return loaded_; }
  void Load();
  void Unload();

 private:
  platform::engine::Ref<platform::engine::Sprite> loaded_;
};

}  // namespace frontend
