#pragma once

// RegionalContent: an illustration item (a loading tip, a stage picture) as a data asset: its
// caption key, an optional linked object, the image chosen by the build's region and the current
// language and loaded from the resources only while it is shown, and the rules that make it
// eligible as a loading tip.
//
//   Ref<RegionalContent> tip = Resources::Load<RegionalContent>("Tips/drill");
//   tip->Load(); image->SetSprite(tip->Asset()); ... tip->Unload();
//
// The image path: pathA in overseas builds or in language kLanguageA, else pathB in kLanguageB,
// else pathC in kLanguageC, else the default path; an empty alternative falls through to the
// next rule. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

struct RegionalContent final : platform::engine::ScriptableObject {
  // The languages of the alternative images (Localization::LanguageCode).
  static constexpr std::string_view kLanguageA = "en";
  static constexpr std::string_view kLanguageB = "ja";
  static constexpr std::string_view kLanguageC = "ko";

  std::string captionKey;
  // Set by the scene that holds the object (not stored).
  platform::engine::Ref<platform::engine::Object> Target;
  std::string defaultPath;
  // Overseas builds or language A; language B; language C.
  std::string pathA;
  std::string pathB;
  std::string pathC;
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
                           JsonField("pathA", &RegionalContent::pathA),
                           JsonField("pathB", &RegionalContent::pathB),
                           JsonField("pathC", &RegionalContent::pathC),
                           JsonField("thresholdA", &RegionalContent::thresholdA),
                           JsonField("thresholdB", &RegionalContent::thresholdB),
                           JsonField("thresholdC", &RegionalContent::thresholdC),
                           JsonField("restrictB", &RegionalContent::restrictB),
                           JsonField("restrictC", &RegionalContent::restrictC),
                           JsonField("requiredFlagId", &RegionalContent::requiredFlagId),
                           JsonField("campaignKind", &RegionalContent::campaignKind),
                           JsonField("campaignKindName", &RegionalContent::campaignKindName));
  }

  bool HasDefaultPath() const { return !defaultPath.empty(); }
  bool HasAsset() const { return static_cast<bool>(Target); }
  // None before Load.
  const platform::engine::Ref<platform::engine::Sprite>& Asset() const { return loaded_; }
  // The path for this build and language (see above).
  const std::string& ChoosePath() const;
  // Loads the chosen image unless one is loaded already; an empty path loads nothing.
  void Load();
  // Releases the loaded image; the next Load loads again.
  void Unload();

 private:
  platform::engine::Ref<platform::engine::Sprite> loaded_;
};

}  // namespace frontend
