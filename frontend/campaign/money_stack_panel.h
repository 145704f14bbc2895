#pragma once

// MoneyStackPanel: one participant's pile on a campaign results screen: portrait, colour and
// name, a count line, and an amount counted up while bundles of 10,000 and 1,000 and notes of
// 100 drop onto a growing stack at randomised intervals, with money sounds. Past the bundle
// limit nothing more drops and the amount runs to the target by interpolation. When every live
// panel is full, the panels stop and may show their extra objects.
//
//   MoneyStackPanel::ClearAll();             // before the screen makes a new set
//   panel->SetUser(name, &look, userId, true);
//   panel->SetTarget(12500.0f);
//   panel->SetOwner(resultsScreen);           // its pace (CampaignResultsScreen::DelayFactor)
//
// Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frontend/app/profile_picture_view.h"
#include "frontend/campaign/campaign_results_screen.h"
#include "frontend/menus/character_select_panel.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

namespace money_stack {
// What drops next for the amount still to go.
struct Drop {
  int32_t Value = 0;
  float Rise = 0.0f;
  float MarkerOffset = 0.0f;
  // 0 for the 10,000 bundle, 1 for the 1,000 bundle, 2 for the note.
  int32_t Kind = 0;
};
Drop NextDrop(float remaining, float target);
// Halves to the even neighbour.
float RoundHalfEven(float x);
// The amount shown: the dropped amount up to the target, or past the bundle limit the
// interpolation from it to the target over `seconds` from `start`.
float Displayed(float dropped, float target, bool pastLimit, float start, float now, float seconds);
}  // namespace money_stack

class MoneyStackPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(MoneyStackPanel);

  static constexpr const char* kCountKey = "campaign.results.count";
  static constexpr const char* kCountValue = "count";

  float stackBase = 0.0f;
  int32_t bundleLimit = 15;
  float interpolationSeconds = 1.0f;
  float baseDelay = 0.2f;
  float delayStep = 0.02f;
  float extraDelay = 0.1f;
  float pauseChance = 0.01f;
  float pauseSeconds = 0.5f;
  float remainingThreshold = 3000.0f;
  float spreadBig = 5.0f;
  float spreadMedium = 5.0f;
  float spreadNote = 5.0f;
  float tiltMedium = 10.0f;
  float bundleVolume = 1.0f;
  float noteVolume = 0.5f;
  platform::engine::Ref<platform::engine::Image> portraitImage;
  platform::engine::Ref<platform::engine::Graphic> colourGraphic;
  platform::engine::Ref<ProfilePictureView> picture;
  platform::engine::Ref<platform::engine::Text> nameText;
  platform::engine::Ref<platform::engine::Text> amountText;
  platform::engine::Ref<platform::engine::Transform> stack;
  platform::engine::Ref<platform::engine::GameObject> extraA;
  platform::engine::Ref<platform::engine::GameObject> extraB;
  platform::engine::Ref<platform::engine::Text> countText;
  platform::engine::Ref<platform::engine::GameObject> extraC;
  platform::engine::Ref<platform::engine::AudioSource> audio;
  platform::engine::Ref<platform::engine::Prefab> bigBundle;
  platform::engine::Ref<platform::engine::Prefab> bundle;
  platform::engine::Ref<platform::engine::Prefab> note;
  std::vector<platform::engine::Ref<platform::engine::AudioClip>> bundleSounds;
  std::vector<platform::engine::Ref<platform::engine::AudioClip>> noteSounds;
  // The results screen: its delay factor paces the drops and the panel holds still while its
  // timed label shows. Without one the pace is normal.
  const platform::engine::Ref<CampaignResultsScreen>& Owner() const { return owner_; }
  void SetOwner(platform::engine::Ref<CampaignResultsScreen> owner) { owner_ = std::move(owner); }
  // The owner's delay factor, 1 without an owner.
  float DelayFactor() const { return owner_ ? owner_->DelayFactor() : 1.0f; }

  static void ClearAll();
  static const std::vector<MoneyStackPanel*>& All();
  void SetTarget(float x);
  void SetCount(int32_t n);
  void SetUser(const std::string& name, const GuyMap* look, int32_t userId, bool skipOnline);
  void SetShowExtras(bool show) { showExtras_ = show; }
  bool IsFull() const { return displayed_ >= target_ - 0.01f; }
  bool IsNearlyDone() const { return target_ - dropped_ < remainingThreshold; }
  bool IsDone() const { return done_; }
  float Target() const { return target_; }
  float Dropped() const { return dropped_; }
  float DisplayedAmount() const { return displayed_; }
  int32_t BigBundles() const { return bigBundles_; }
  float StackTop() const { return stackTop_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void DropItem(const platform::engine::Ref<platform::engine::Prefab>& prefab,
                const money_stack::Drop& drop, float spread, float tilt);
  void PlaySound(bool bundleSound);

  float stackTop_ = 0.0f;
  float target_ = 0.0f;
  float dropped_ = 0.0f;
  float nextDrop_ = -99.0f;
  bool showExtras_ = false;
  platform::engine::Vector2 topPoint_;
  float displayed_ = 0.0f;
  int32_t bigBundles_ = 0;
  float interpolationStart_ = -1.0f;
  bool done_ = false;
  bool listed_ = false;
  platform::engine::Ref<CampaignResultsScreen> owner_;
};

}  // namespace frontend
