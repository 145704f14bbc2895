#pragma once

// The menu of the local challenges (GrandpumpChallenge assets): the challenges with saved
// progress that can be continued, and the available ones, each with the badge of its best result.
// It owns the process-wide cache of the best results (the unlock record), resets every
// challenge's progress, and restores the profile from the cloud. ChallengeBanner shows the
// current challenge wherever it is placed.
//
//   menu->challenges = {Resources::Load<GrandpumpCampaignChallenge>("Challenges/campaign")};
//   menu->continueRowPrefab = ...; menu->challengeRowPrefab = ...;   // the rows' prefabs
//   menu->Refresh();                                                   // rebuilds both lists
//
// Only one menu is live: a second one removes its own component. Main thread only.

#include <string_view>
#include <vector>

#include "frontend/app/grandpump_challenge.h"
#include "frontend/core/unlock_record.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

// A row of a challenge that can be continued.
class ChallengeContinueRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ChallengeContinueRow);

  platform::engine::Ref<GrandpumpChallenge> challenge;
  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> descriptionText;

  void Set(const platform::engine::Ref<GrandpumpChallenge>& offered);
  // Continues the stored challenge; nothing without one.
  void OnClick();
};

// A row of an available challenge, with the badge of its best result.
class ChallengeRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ChallengeRow);

  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> descriptionText;
  // Its object stays inactive without a badge.
  platform::engine::Ref<platform::engine::Image> badgeImage;
  platform::engine::Ref<GrandpumpChallenge> challenge;

  void Setup(const platform::engine::Ref<GrandpumpChallenge>& offered);
  // Starts the stored challenge anew (asking before saved progress is replaced).
  void OnClick();
};

// The current challenge's title, description and badge.
class ChallengeBanner final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ChallengeBanner);

  platform::engine::Ref<platform::engine::Behaviour> panelGraphic;
  platform::engine::Ref<platform::engine::Behaviour> frameGraphic;
  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> descriptionText;
  platform::engine::Ref<platform::engine::Image> badgeImage;

  // Without a current challenge only the two graphics go off; the texts stay.
  void Refresh();
};

class ChallengeMenu final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ChallengeMenu);

  static constexpr std::string_view kRestoreLogLine = "restoring the profile from the cloud";

  std::vector<platform::engine::Ref<GrandpumpChallenge>> challenges;
  platform::engine::Ref<platform::engine::Prefab> challengeRowPrefab;
  platform::engine::Ref<platform::engine::Prefab> continueRowPrefab;
  platform::engine::Ref<platform::engine::GameObject> continueRowParent;
  platform::engine::Ref<platform::engine::GameObject> challengeRowParent;
  // Hidden when a challenge starts (the screen the menu is on; its own object when unset).
  platform::engine::Ref<platform::engine::GameObject> hideOnPlay;

  // The best results, loaded on first use (an empty record without a file).
  static frontend::UnlockRecord& UnlockRecord();
  static platform::engine::Ref<ChallengeMenu> Instance();
  static void SetInstance(platform::engine::Ref<ChallengeMenu> menu);

  void Refresh();
  void BuildRows();
  // A new empty record on disk and in the cache, the challenges' saves deleted, then the cloud
  // copy updated; the menu is rebuilt when the upload has settled.
  void ResetProgress();
  // The cloud's profile merged in; the menu is rebuilt when it has settled.
  void RestoreFromCloud();

 protected:
  void Awake() override;
  void Start() override { Refresh(); }
  void OnDestroy() override;

 private:
  static void ClearChildren(const platform::engine::Ref<platform::engine::GameObject>& parent);
};

}  // namespace frontend
