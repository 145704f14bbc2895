#pragma once

// CampaignEndCeremony: the closing show of a campaign. It fills a podium (four places: place
// groups, place labels, the participants' portraits in their colours, participant rows),
// announces the winner, builds one ranking text per
// statistic of the results and then plays: a fade through black, the places revealed one after
// the other, the music, and the ranking texts scrolling up like credits (twice as fast while the
// player holds the mouse button or touches the screen). At the end it hands back to the campaign
// campaign results (CampaignResultsScreen: the participants' money counted onto stacks), and after
// them to the campaign screen, whose continue button then returns to the menu.
//
//   ceremony->results = end_ceremony::ResultsOf(*campaign);
//   ceremony->gameObject()->SetActive(true);     // HideGroups, then Show
//
// The texts are built by the pure functions of end_ceremony (tested without a scene). User names
// go into rich text escaped. A statistic missing for an entry is written as 0 with one warning.
// Main thread only.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace simulation {
class Campaign;
}

namespace frontend {

class OnlineUserRow;
class ParticipantRow;

namespace end_ceremony {

inline constexpr const char* kWinnerKey = "campaign.end.winner";
// The player's win, said to the player ("You win", not "You wins").
inline constexpr const char* kPlayerWinnerKey = "campaign.end.winner.you";
inline constexpr const char* kWinnerName = "name";
inline constexpr const char* kCaptionPrefix = "campaign.end.caption.";
inline constexpr const char* kFormatPrefix = "campaign.end.format.";
inline constexpr const char* kFormatValue = "value";
inline constexpr const char* kNamePrefix = "campaign.participant.";
inline constexpr const char* kMoneyKey = "money";
inline constexpr const char* kShareKey = "share";
inline constexpr const char* kItemsKey = "items";
inline constexpr const char* kPrefabPath = "Campaign/EndCeremony";

struct StatValue {
  std::string Key;
  float Amount = 0.0f;
};
struct ResultEntry {
  int32_t UserId = -1;
  int32_t Number = 0;
  // 1 = the winner.
  int32_t Place = 0;
  std::string Key;
  std::vector<StatValue> Values;
};
struct Results {
  std::vector<ResultEntry> Entries;
};

// A local campaign's final results: the winner first, then by share and money; the statistics
// money, share and items bought.
Results ResultsOf(const simulation::Campaign& campaign);
// The entries ordered by place (stable).
std::vector<ResultEntry> SortedByPlace(const Results& results);

// The absolute amount rounded up, grouped by `separator` every three digits from the right,
// with a minus sign when negative: -1234.2 gives "-1,235".
std::string FormatGrouped(float amount, const std::string& separator);

using TextFn = std::function<std::string(const std::string& key, const std::string& value)>;
using WarnFn = std::function<void(const std::string&)>;
// The entry's amount for the key as the format key's text; money with cents, everything else
// grouped. A missing statistic is 0 and one warning.
std::string FormatStatistic(const ResultEntry& entry, const std::string& key,
                            const std::string& formatKey, const std::string& separator,
                            const TextFn& text, const WarnFn& warn);

// One ranking text per statistic of the first entry with values: the caption, then every entry
// (highest amount first, an entry without the key counts 0) with its escaped name and amount.
std::vector<std::string> RankingTexts(const Results& results,
                                      const std::function<std::string(const ResultEntry&)>& nameOf,
                                      const std::function<std::string(const std::string&)>& caption,
                                      const std::string& separator, const TextFn& text,
                                      const WarnFn& warn);

// What the podium shows of the results.
struct PodiumPlan {
  // Per place label i: the entry of place i + 1, or hidden.
  std::vector<const ResultEntry*> Labels;
  // The second place group's two rows and the fourth place.
  bool SecondRowA = true;
  bool SecondRowB = true;
  bool FourthPlace = true;
  // Per place 2..4: whether it has an entry (else both its markers are hidden).
  bool Markers[3] = {false, false, false};
  // Participant rows 0..3: shown for an entry of the sorted list.
  bool Rows[4] = {false, false, false, false};
};
PodiumPlan PlanPodium(const Results& results, std::size_t labelCount);

// Where the scroll stops.
float ScrollEnd(float startY, float contentHeight, float extra,
                const std::vector<float>& childHeights, float spacing);
// One frame of the scroll: factor while held, else 1.
float ScrollStep(float y, float speed, float deltaTime, bool held, float heldFactor);

}  // namespace end_ceremony

class CampaignEndCeremony final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignEndCeremony);

  platform::engine::Ref<platform::engine::Text> winnerText;
  platform::engine::Ref<platform::engine::GameObject> hideOnStart;
  std::vector<platform::engine::Ref<platform::engine::GameObject>> revealedObjects;
  platform::engine::Ref<platform::engine::Image> overlay;
  float overlayFadeDuration = 1.0f;
  platform::engine::Ref<platform::engine::GameObject> standingsGroup;
  platform::engine::Ref<platform::engine::RectTransform> scrollContent;
  float scrollStartY = 0.0f;
  float scrollSpeed = 120.0f;
  float touchSpeedFactor = 2.0f;
  std::vector<platform::engine::Ref<ParticipantRow>> participantRows =
      std::vector<platform::engine::Ref<ParticipantRow>>(4);
  std::vector<platform::engine::Ref<platform::engine::Text>> placeLabels;
  platform::engine::Ref<platform::engine::GameObject> placeGroup1;
  platform::engine::Ref<platform::engine::GameObject> placeGroup2;
  // The second group's two rows.
  platform::engine::Ref<platform::engine::GameObject> placeGroup2RowA;
  platform::engine::Ref<platform::engine::GameObject> placeGroup2RowB;
  platform::engine::Ref<platform::engine::GameObject> placeGroup3;
  platform::engine::Ref<platform::engine::GameObject> finalGroup;
  // The portraits of the places, in place order: row 0 in the first group, 1 and 2 in the
  // second, 3 in the third.
  std::vector<platform::engine::Ref<OnlineUserRow>> onlineRows =
      std::vector<platform::engine::Ref<OnlineUserRow>>(4);
  // Marker pairs of the second, third and fourth places.
  platform::engine::Ref<platform::engine::GameObject> markerOn[3];
  platform::engine::Ref<platform::engine::GameObject> markerOff[3];
  float revealDelay1 = 1.0f;
  float revealDelay2 = 4.0f;
  float revealDelay3 = 6.0f;
  float scrollDelay = 2.0f;
  float standingsFadeDuration = 0.5f;
  platform::engine::Ref<platform::engine::Prefab> rankingTextPrefab;
  std::set<std::string> markedIds;
  platform::engine::Ref<platform::engine::AudioSource> music;
  end_ceremony::Results results;
  float scrollExtra = 400.0f;

  // State.
  float scrollEndY = 0.0f;
  std::vector<end_ceremony::ResultEntry> sortedEntries;
  bool finished = false;

  void HideGroups();
  void Show();
  void Finish();
  // The name an entry shows: its online user's, else its participant's.
  static std::string GetParticipantName(const end_ceremony::ResultEntry& entry);
  // Whether the scroll goes at the held speed this frame.
  static bool IsHeld();

 protected:
  void Awake() override { HideGroups(); }
  void OnEnable() override { Show(); }

 private:
  bool revealing_ = false;
  platform::engine::IEnumerator Fade();
  platform::engine::IEnumerator Reveal();
  platform::engine::IEnumerator Scroll();
};

void RegisterEndCeremonyPrefab();
// Opens the ceremony over the campaign screen for the running campaign's results.
void StartEndCeremony(platform::engine::Transform* parent);

}  // namespace frontend
