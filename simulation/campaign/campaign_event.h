#pragma once

// CampaignEvent: what a campaign tells the front end, queued first in first out: the end of the
// campaign (kinds 0 to 3), a majority reached, the debt limit reached.

#include <cstdint>

namespace simulation {

class Participant;

enum class CampaignEventKind : int32_t {
  PlayerEliminated = 0,
  PlayerWon = 1,
  ParticipantEliminated = 2,
  ParticipantWon = 3,
  MajorityReached = 4,
  DebtLimitReached = 5,
};

struct CampaignEvent {
  // A participant of the campaign that queued the event; may be null.
  simulation::Participant* Participant = nullptr;
  CampaignEventKind Kind = CampaignEventKind::PlayerEliminated;
  int32_t Value = 0;
};

}  // namespace simulation
