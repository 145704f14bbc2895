#pragma once

// CampaignEntryRow: one row of the campaign's standings of level slots: the slot's price in
// thousands (0 to 1000) and a bar whose length follows it, coloured by the participant that holds
// the slot (brightened so that it reads on the dark panel). A row shows its slot once the slot is
// completed, or when it was refreshed (forced); else its placeholder.
//
//   row->Show(campaign.Levels[3], /*onlyWhenForced=*/false, palette);
//   CampaignEntryRow::ShownValue(2'500'000);   // 1000
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

// Named colours of the participants.
struct CampaignColourPalette {
  struct Entry {
    std::string Name;
    platform::engine::Color Colour;
  };
  std::vector<Entry> Entries;
  // The first entry of the name; a zero colour when none.
  platform::engine::Color Find(const std::string& name) const;
};

class CampaignEntryRow final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignEntryRow);

  static constexpr int32_t kMaxShownValue = 1000;

  platform::engine::Ref<platform::engine::GameObject> placeholder;
  platform::engine::Ref<platform::engine::Image> bar;
  platform::engine::Vector3 baseScale{1.0f, 1.0f, 1.0f};
  // Added per 100 of the shown value.
  platform::engine::Vector3 scaleStep{1.0f, 0.0f, 0.0f};
  platform::engine::Ref<platform::engine::Text> valueLabel;
  platform::engine::Ref<platform::engine::GameObject> marker;

  void Show(const simulation::CampaignLevel& entry, bool onlyWhenForced,
            const CampaignColourPalette* palette);
  void Refresh();
  const std::optional<simulation::CampaignLevel>& Entry() const { return entry_; }
  bool Forced() const { return forced_; }

  // The price in thousands, toward zero, within 0 .. 1000.
  static int32_t ShownValue(int32_t price);
  // The bar's colour for a participant's colour: brightness 0.25 + 0.75 v, and at least 0.6 for
  // the blues (hue strictly between 0.56 and 0.67), which read darkest.
  static platform::engine::Color BarColour(platform::engine::Color participant);
  // The participant holding the slot: the running campaign's participant whose slot it is.
  static const simulation::Participant* FindParticipant(const simulation::Campaign& campaign,
                                                        const simulation::CampaignLevel& entry);

 private:
  std::optional<simulation::CampaignLevel> entry_;
  bool forced_ = false;
};

}  // namespace frontend
