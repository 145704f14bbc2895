#include "frontend/app/campaign_screen.h"

#include "platform/engine/core/engine_local.h"

namespace frontend {
namespace {

struct Registered {
  CampaignScreen* screen = nullptr;
};

Registered& State() { return platform::engine::EngineLocal<Registered>::Get(); }

}  // namespace

CampaignScreen* CampaignScreen::Current() { return State().screen; }

void CampaignScreen::Register(CampaignScreen* screen) { State().screen = screen; }

void CampaignScreen::Clear(CampaignScreen* screen) {
  if (State().screen == screen) State().screen = nullptr;
}

}  // namespace frontend
