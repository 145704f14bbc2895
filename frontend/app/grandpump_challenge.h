#pragma once

// The Grandpump challenges: fixed challenges that the player starts, continues and replays for a
// better result, each a data asset. A campaign challenge plays a whole campaign from a campaign
// definition; a seed challenge plays one level generated from a fixed seed. Their common base
// holds the texts of the challenge menu, whether the challenge is available, the badges earned
// by the best result, the play decision (continue, or start anew after asking) and the
// process-wide current challenge. The best results live in the unlock record
// (UnlockRecord::Instance), which the end-of-level code writes; the assets only read it.
//
//   Ref<GrandpumpCampaignChallenge> c =
//       Resources::Load<GrandpumpCampaignChallenge>("Challenges/campaign");
//   if (c->IsAvailable()) c->Play(false);        // asks before replacing saved progress
//   Ref<Sprite> badge = c->GetBadge();           // the badge of the best result, or none
//
// An asset is checked when it loads: a campaign challenge whose definition does not read, or a
// seed challenge whose seed text is not a number, is logged with the reason and counts as
// unavailable (no progress, no badge, nothing to play), so one bad asset fails nobody else.
// The challenge menu installs the hook that hides it (SetMenuHider). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "frontend/core/unlock_pair_record.h"
#include "frontend/util/promise.h"
#include "frontend/util/serializable_dictionary.h"
#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scriptable_object.h"
#include "platform/engine/render/sprite.h"
#include "simulation/campaign/campaign_definition.h"

namespace frontend {

// Threshold to the badge sprite's resource path.
using BadgeTable = SerializableDictionary<int32_t, std::string>;

class GrandpumpChallenge : public platform::engine::ScriptableObject {
 public:
  // The confirmation popup before saved progress is replaced.
  static constexpr const char* kReplaceTitleKey = "challenge.replace.title";
  static constexpr const char* kReplaceMessageKey = "challenge.replace.message";
  static constexpr const char* kReplaceButtonKey = "challenge.replace.confirm";

  std::string title;
  std::string description;
  bool alwaysAvailable = false;
  BadgeTable badges;

  std::string_view GetTypeName() const override { return "GrandpumpChallenge"; }

  // False for an asset that did not pass its check; else the base gives alwaysAvailable.
  virtual bool IsAvailable() const { return IsValid() && alwaysAvailable; }
  // Continue resumes the saved progress; otherwise saved progress is replaced only after the
  // player confirms, and without progress the challenge starts anew. Hides the challenge menu.
  void Play(bool continueFlag);
  virtual bool CanContinue() const = 0;
  virtual void Continue() = 0;
  virtual void StartNew() = 0;
  // The sprite of the badge for the stored best result: the largest threshold t with
  // -1 <= t < best; none without a result or such a threshold.
  platform::engine::Ref<platform::engine::Sprite> GetBadge() const;
  // That threshold.
  std::optional<int32_t> GetBadgeThreshold() const;

  // Whether the asset passed its check when it loaded, and why not.
  bool IsValid() const { return invalidReason_.empty(); }
  const std::string& InvalidReason() const { return invalidReason_; }

  static platform::engine::Ref<GrandpumpChallenge> Current();
  static void SetCurrent(platform::engine::Ref<GrandpumpChallenge> challenge);
  // Installed by the challenge menu: hides its game object. Empty removes it.
  static void SetMenuHider(std::function<void()> hide);

  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    return std::make_tuple(JsonField("title", &GrandpumpChallenge::title),
                           JsonField("description", &GrandpumpChallenge::description),
                           JsonField("alwaysAvailable", &GrandpumpChallenge::alwaysAvailable),
                           JsonField("badges", &GrandpumpChallenge::badges));
  }

 protected:
  // The stored best of this challenge, when there is one.
  virtual std::optional<int32_t> FindBest() const = 0;
  // Marks the asset unavailable and logs why.
  void Invalidate(std::string reason);
  void Validated() { invalidReason_.clear(); }
  static void HideMenu();

 private:
  std::string invalidReason_ = "not checked";
};

class GrandpumpCampaignChallenge final : public GrandpumpChallenge {
 public:
  // The one save file of the running challenge campaign.
  static constexpr const char* kSaveFileName = "grandpump_campaign";

  // The resource path of the definition's JSON text asset.
  std::string definitionAsset;
  // Passed unchanged to the new-campaign launch: the player's name.
  std::string startArguments;
  ChallengeOptions options;

  std::string_view GetTypeName() const override { return "GrandpumpCampaignChallenge"; }

  // The definition read when the asset loaded; null for an invalid asset.
  std::shared_ptr<const simulation::CampaignDefinition> GetDefinition() const {
    return definition_;
  }
  const ChallengeOptions& Options() const { return options; }

  bool CanContinue() const override;
  void Continue() override;
  void StartNew() override;

  void OnAfterDeserialize();
  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    return std::tuple_cat(
        GrandpumpChallenge::JsonFields(),
        std::make_tuple(JsonField("definitionAsset", &GrandpumpCampaignChallenge::definitionAsset),
                        JsonField("startArguments", &GrandpumpCampaignChallenge::startArguments),
                        JsonField("optionsFirst", &GrandpumpCampaignChallenge::optionsFirst_),
                        JsonField("optionsSecond", &GrandpumpCampaignChallenge::optionsSecond_)));
  }

 protected:
  std::optional<int32_t> FindBest() const override;

 private:
  int32_t optionsFirst_ = 0;
  int32_t optionsSecond_ = 0;
  std::shared_ptr<const simulation::CampaignDefinition> definition_;
};

class GrandpumpSeedChallenge final : public GrandpumpChallenge {
 public:
  // The save slot whose slot information holds the seed challenge's progress.
  static constexpr int32_t kProgressSlot = 2;

  std::string seedText;
  // The resource path of the level preset.
  std::string preset;

  std::string_view GetTypeName() const override { return "GrandpumpSeedChallenge"; }

  // The seed text read when the asset loaded (0 for an invalid asset).
  uint64_t Seed() const { return seed_; }
  // An unsigned decimal with optional surrounding white space and an optional '+'.
  static std::optional<uint64_t> ParseSeed(std::string_view text);

  bool IsAvailable() const override;
  bool CanContinue() const override;
  void Continue() override;
  void StartNew() override;
  // Rebuilds the saved level as the scene loader's replay: resolved when slot 2 holds a replay,
  // rejected otherwise.
  Promise<> RestoreSeedLevel() const;

  void OnAfterDeserialize();
  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    return std::tuple_cat(GrandpumpChallenge::JsonFields(),
                          std::make_tuple(JsonField("seedText", &GrandpumpSeedChallenge::seedText),
                                          JsonField("preset", &GrandpumpSeedChallenge::preset)));
  }

 protected:
  std::optional<int32_t> FindBest() const override;

 private:
  uint64_t seed_ = 0;
};

}  // namespace frontend
