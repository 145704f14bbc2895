#pragma once

// RoundSummary: the view that closes a round on the campaign screen: the year, one card per
// participant with what the finished round brought them (its result, the shop items bought in
// it, the money it ended with, a message such as "out"), the round's best marked (of equal best
// results the first in campaign order), and a button that goes on to the hub.
//
// The cards are revealed: they slide in one after the other from the lowest result to the best
// (equal results keep campaign order), their lines pop in one by one, the cards with a message
// get a stamp, and the best card gets its ribbons. Then the continue button shows and the game
// is saved. The round's record is the level progress's entry of the round that closed before
// the one shown (the screen enters round 3 with the record of round 2); without one (round 1)
// the cards show each participant as it stands, at once, without a reveal.
//
//   Ref<RoundSummary> summary = Object::Instantiate(prefab->As<RoundSummary>(), screen);
//   summary->ShowRound(3);
//   RoundSummary::BestOf({5, 9, 9});   // 1
//
// Timings and curves are the prefab's (the defaults below are the game's). Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/campaign/round_report_data.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/animation_curve.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/text.h"
#include "simulation/core/lcg_random.h"

namespace frontend {

class RoundSummaryCard;
class TimedLabel;

class RoundSummary final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RoundSummary);

  static constexpr const char* kYearKey = "campaign.summary.year";

  struct SlideSettings {
    // Rises past 1 a little: the card overshoots its place and settles.
    platform::engine::AnimationCurve curve = platform::engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 2.6f}, {0.7f, 1.08f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    float duration = 0.5f;
    // The fraction of the slide after which the card's particles play.
    float particleThreshold = 0.6f;
    // Seconds after the slide's start that its sound plays.
    float audioOffset = 0.05f;
    // Added to twice the card's place: where it starts (below the screen).
    float startOffset = -1400.0f;
  };
  struct PopSettings {
    platform::engine::AnimationCurve curve = platform::engine::AnimationCurve(
        {{0.0f, 0.0f, 0.0f, 4.0f}, {0.6f, 1.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    float duration = 0.2f;
  };
  struct StampSettings {
    platform::engine::AnimationCurve scaleCurve =
        platform::engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float startScale = 3.0f;
    // The stamp lands at 1 +- this.
    float scaleRange = 0.1f;
    float duration = 0.3f;
    // Degrees either way.
    float rotationRange = 12.0f;
    platform::engine::AnimationCurve alphaCurve =
        platform::engine::AnimationCurve::Linear(0, 0, 0.5f, 1);
    // Per kind, the range of the stamp sprite's own turn (degrees): upright, or upside down.
    std::vector<float> kindMinRotations{-8.0f, 172.0f};
    std::vector<float> kindMaxRotations{8.0f, 188.0f};
    std::vector<platform::engine::Ref<platform::engine::Sprite>> sprites;
  };
  struct WinnerSettings {
    platform::engine::AnimationCurve rotationCurve =
        platform::engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float rotationDuration = 0.4f;
    float rotationDelay = 0.1f;
    platform::engine::AnimationCurve scaleCurve =
        platform::engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float scaleDuration = 0.3f;
    float scaleDelay = 0.0f;
    // Degrees: the ribbons open from +- this to flat.
    float startAngle = 35.0f;
    float slideDelay = 0.2f;
    float slideDuration = 0.4f;
  };
  // Seconds.
  struct Waits {
    float beforeSlide = 0.3f;
    float betweenCards = 0.35f;
    float beforePops = 0.3f;
    float betweenPops = 0.08f;
    float beforeStamps = 0.2f;
    float betweenStamps = 0.25f;
    float beforeEnd = 0.5f;
  };

  // Scene wiring. `canvas` (the screen's, when none is set) gives the cards' sorting order.
  platform::engine::Ref<platform::engine::Canvas> canvas;
  platform::engine::Ref<platform::engine::Transform> cardParent;
  platform::engine::Ref<platform::engine::Prefab> cardPrefab;
  platform::engine::Ref<platform::engine::Text> yearText;
  platform::engine::Ref<TimedLabel> yearLabel;
  platform::engine::Ref<platform::engine::GameObject> continueObject;
  // Hidden before the best card's ribbons.
  platform::engine::Ref<platform::engine::GameObject> skipObject;
  // Enabled while the cards are prepared, off before they slide.
  platform::engine::Ref<platform::engine::Behaviour> cardMask;
  SlideSettings slide;
  PopSettings pop;
  StampSettings stamp;
  WinnerSettings winner;
  Waits waits;

  // State.
  std::vector<platform::engine::Ref<RoundSummaryCard>> cards;
  // The campaign places the cards show, in card order.
  std::vector<int32_t> slots;
  // The anchored y every card slides to.
  float slideTarget = 0.0f;
  int32_t round = 0;
  // The reveal ran to its end (continue shown, game saved).
  bool revealed = false;

  void ShowRound(int32_t shownRound);
  // Leaves the summary (the screen moving on to another round): it is destroyed and the screen
  // refreshes.
  void ContinueCampaign();
  // The continue button: on to the hub's level menu, or from the last round on to the hub.
  // Both ways out bring an online campaign's player up to the service's state, once.
  void NextStep();
  // The index of the best score; of equal scores the first. -1 for none.
  static int32_t BestOf(const std::vector<double>& scores);
  // The card indexes from the lowest score to the highest, equal scores in list order.
  static std::vector<int32_t> RevealOrder(const std::vector<double>& scores);
  // The level progress's record of the round, or none.
  static std::optional<report::RoundEntry> FindRoundEntry(int32_t closedRound);

  // The card animations, each started on the summary.
  platform::engine::IEnumerator Slide(platform::engine::Ref<RoundSummaryCard> card);
  platform::engine::IEnumerator Pop(platform::engine::Ref<platform::engine::GameObject> item);
  platform::engine::IEnumerator Stamp(platform::engine::Ref<RoundSummaryCard> card);
  platform::engine::IEnumerator Winner(platform::engine::Ref<RoundSummaryCard> card);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  platform::engine::IEnumerator RevealSequence();
  static platform::engine::IEnumerator PlayLater(
      platform::engine::Ref<platform::engine::AudioSource> source, float seconds);
  void DestroyCards();
  // The cards of the round's record, or without one the participants as they stand.
  void Build();
  void BuildFromEntry(const report::RoundEntry& entry);
  void BuildFromCampaign();

  // Once per summary: an online campaign game's player takes the service's state (money, loans,
  // items). True when it was taken now.
  bool TakeServiceState();

  bool serviceStateTaken_ = false;
  std::optional<report::RoundEntry> entry_;
  // The recorded scores of the cards built from `entry_`, in card order.
  std::vector<double> entryScores_;
  std::optional<simulation::LcgRandom> random_;
};

}  // namespace frontend
