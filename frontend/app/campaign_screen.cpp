/*
 * Keeps a non-owning pointer to the registered screen in engine-local storage; Clear compares
 * before it resets, so if screen B registers before A is destroyed, A's Clear leaves B in place.
 */
#include "frontend/app/campaign_screen.h"

#include "platform/engine/core/engine_local.h"

namespace frontend {
namespace {

struct Registered {
  CampaignScreen* screen = nullptr;
};

Registered& CampaignScreenLocals() { return platform::engine::EngineLocal<Registered>::Get(); }

}  // namespace

CampaignScreen* CampaignScreen::Current() { return CampaignScreenLocals().screen; }

void CampaignScreen::Register(CampaignScreen* screen) { CampaignScreenLocals().screen = screen; }

void CampaignScreen::Clear(CampaignScreen* screen) {
  if (CampaignScreenLocals().screen == screen) CampaignScreenLocals().screen = nullptr;
}

}  // namespace frontend
