#pragma once

// ParticipantRow: the row of one campaign participant on the campaign screen: portrait, name,
// money (green, or red in debt, with a marker for the player) and share. The screen makes one per
// participant; the row refreshes itself when the screen's state or the participant's money
// changes, and a round's change of money is shown as a count from the old value to the new one.
// The row of a participant who is out is hidden.
//
//   row->Setup(campaign, participant, /*isPlayer=*/true);
//   CampaignList::Refresh(*row, campaign);                   // name, money, share now
//   StartCoroutine(CampaignStandingsView::CreateRowData(row, change));
//
// The round report shows participants with the same row (Show): a look's portrait and colour, a
// label, and an online user's picture fetched through the online data cache.
//
// SignedValueLabel, CampaignStandingsView and CampaignList are the row's three faces: its money
// and share labels, its standings part and its change animation, and the refresh of a whole row.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/event.h"
#include "frontend/app/profile_picture_view.h"
#include "frontend/campaign/participant_marker.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

struct GuyMap;
class CampaignUI;
struct CampaignChange;

class ParticipantRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ParticipantRow);

  // The name key of a participant: this prefix and its name (the player's reads "You").
  static constexpr const char* kNameKeyPrefix = "campaign.participant.";
  static constexpr const char* kShareFormatKey = "campaign.row.share";
  static constexpr const char* kShareValueName = "share";
  // Seconds of the change animation.
  static constexpr float kChangeSeconds = 1.0f;

  // Scene wiring.
  platform::engine::Ref<platform::engine::Text> nameText;
  platform::engine::Ref<platform::engine::Text> moneyText;
  platform::engine::Ref<platform::engine::Text> shareText;
  platform::engine::Ref<platform::engine::GameObject> avatar;
  platform::engine::Ref<platform::engine::GameObject> playerMarker;
  platform::engine::Ref<platform::engine::Graphic> colourGraphic;
  platform::engine::Ref<platform::engine::Image> portraitImage;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  // The report's row: decorations switched on by Show, and the online picture.
  platform::engine::Ref<platform::engine::GameObject> decorationA;
  platform::engine::Ref<platform::engine::GameObject> decorationB;
  platform::engine::Ref<ProfilePictureView> onlineView;
  // An online member's level progress, on a holder of its own (inactive until the row shows an
  // online member; the player's own row has none).
  platform::engine::Ref<ParticipantMarker> levelMarker;
  platform::engine::Color positiveColour{0.55f, 0.9f, 0.55f, 1.0f};
  platform::engine::Color negativeColour{0.95f, 0.45f, 0.4f, 1.0f};

  // State.
  CampaignUI* screen = nullptr;
  const simulation::Participant* participant = nullptr;
  bool isPlayer = false;
  int32_t userId = -1;
  // The name is the online member's (OnlineParticipantRow): refreshes leave it.
  bool nameFromMember = false;
  // A change animation runs: refreshes leave the money label to it.
  bool busy = false;

  void Setup(const simulation::Campaign& campaign, const simulation::Participant& shown,
             bool player);
  // The report's row: the look's portrait and colour, the label in that colour, and for an
  // online id of 0 or more the user's picture (a negative id leaves the online part as it is).
  void Show(const GuyMap& entry, const std::string& label, int32_t onlineId);
  // Refreshes on the screen's state and the participant's money changes.
  void Subscribe();
  void HideWhenOut();
  // The colour of the participant at this place of the campaign.
  static platform::engine::Color ColourOf(std::size_t index);
  // The name shown for a participant, localised (the player's is "You").
  static std::string DisplayName(const simulation::Participant& participant);
  // A computer participant's name in the loaded language, or the name itself without a text.
  static std::string LocalizedName(const std::string& name);

 protected:
  void OnDestroy() override;

 private:
  base::Subscription stateChanged_;
  base::Subscription moneyChanged_;
};

class SignedValueLabel {
 public:
  // The row's money label, coloured by sign; the share label shows only once some participant
  // holds a share.
  static void Refresh(ParticipantRow& row, bool anyShare);
  // The money text: the amount with its sign.
  static std::string MoneyText(int32_t money);
};

class CampaignStandingsView {
 public:
  static void Refresh(ParticipantRow& row, const simulation::Campaign& campaign);
  // Counts the row's money label from the change's old money to the participant's money.
  static platform::engine::IEnumerator CreateRowData(platform::engine::Ref<ParticipantRow> row,
                                                     int32_t fromMoney);
};

class CampaignList {
 public:
  // Name, money and share of the row now (when the row is active).
  static void Refresh(ParticipantRow& row, const simulation::Campaign& campaign);
};

}  // namespace frontend
