#pragma once

// OnlineUserRow: a participant's portrait with its colours (the podium of the campaign's end).
// Setup takes the participant's look by name from the campaign's looks: its portrait sprite and
// its colours (the first graphic the look's first colour, the second and third its second). For a
// participant that is an online user (unless told to skip), the user's chosen picture replaces
// the portrait once the online data has it; until then, and when the service knows no such user
// or cannot be reached, the look's portrait stays. The user is the member of the campaign
// manager's online state of that name, or, when the text is a user id, of that id.
//
//   row->Setup(participant.Name, /*skipOnline=*/!SceneLoader::State().IsCampaignGame);
//
// The portrait shows only while it has a sprite. A later Setup wins over a picture of an
// earlier one still on its way. Main thread only.

#include <cstdint>
#include <string>

#include "frontend/app/online_campaign_records.h"
#include "frontend/menus/character_select_panel.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"

namespace frontend {

class OnlineUserRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(OnlineUserRow);

  platform::engine::Ref<platform::engine::Image> portraitImage;
  platform::engine::Ref<platform::engine::Graphic> firstGraphic;
  platform::engine::Ref<platform::engine::Graphic> secondGraphic;
  platform::engine::Ref<platform::engine::Graphic> thirdGraphic;
  // The participants' looks; the running campaign's (ReportLooks) when not set.
  platform::engine::Ref<GuyMapping> looks;

  void Setup(const std::string& participantName, bool skipOnline);

  // The member a row's text names: the first of that name, else, for a text that is a user id,
  // the first of that id; null for none.
  static const OnlineCampaignMember* FindMember(const OnlineCampaignState& state,
                                                const std::string& text);

 private:
  void ShowPortrait(const platform::engine::Ref<platform::engine::Sprite>& sprite);

  int32_t setups_ = 0;
};

}  // namespace frontend
