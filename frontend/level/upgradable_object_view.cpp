/*
 * Bind hooks the attachment's events to handlers that change sounds, particles, text and animator
 * flags, while Update polls the attachment each frame for whatever changes continuously: inflow
 * loops, fill line, charge and marker. Spilled amounts take a third path: OnProduced adds them to
 * produced_, and FixedUpdate turns the sum into a push on the body spring and clears it. Nearly
 * every path starts by checking the attachment and the level, since a view may exist before it is
 * bound and after its level is gone. The handlers capture this view, so the subscription list has
 * to be emptied before the view goes away.
 */
#include "frontend/level/upgradable_object_view.h"

#include <algorithm>
#include <cmath>

#include "frontend/core/localization.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_views.h"
#include "frontend/level/object_pool.h"
#include "frontend/level/object_unlock_button.h"
#include "frontend/level/object_upgrade_button.h"
#include "frontend/level/pipe_view.h"
#include "frontend/level/spring_wobble.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/camera.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/level_node.h"
#include "simulation/model/storage_attachment.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Vector3;

void UpgradableObjectView::Awake() {
  if (!animator) animator = GetComponent<platform::engine::Animator>();
  if (!visibilityRenderer) visibilityRenderer = GetComponent<platform::engine::Renderer>();
  if (!fillLine) fillLine = GetComponent<platform::engine::LineRenderer>();
}

// A view without a level counts as muted, so code behind a !Muted() check may use levelScript
// without testing it again.
bool UpgradableObjectView::Muted() const { return !levelScript || !levelScript->CanPlaySounds(); }
bool UpgradableObjectView::Restoring() const { return levelScript && levelScript->IsRestoring; }

float UpgradableObjectView::Charge() const {
  return attachment != nullptr ? attachment->OverflowTimer.ToFloat() : 0.0f;
}

// Clearing first drops the handlers of an earlier Bind; otherwise a second call would make each
// event act twice. Without an attachment or a level it stops there and the view stays
// unsubscribed.
void UpgradableObjectView::Bind() {
  subscriptions_.clear();
  if (attachment == nullptr || !levelScript || !levelScript->Query().HasLevel()) return;
  simulation::StorageAttachment& a = *attachment;
  using simulation::EventSender;
  subscriptions_.push_back(a.NearlyFullStarted.Subscribe(
      [this](EventSender, const simulation::StorageAttachmentStateEventArgs&) {
        OnChargingStarted();
      }));
  subscriptions_.push_back(a.NearlyFullEnded.Subscribe(
      [this](EventSender, const simulation::StorageAttachmentStateEventArgs&) {
        OnChargingReset();
      }));
  subscriptions_.push_back(a.OverflowStarted.Subscribe(
      [this](EventSender, const simulation::StorageAttachmentStateEventArgs&) {
        OnChargeReached();
      }));
  subscriptions_.push_back(
      a.Spilled.Subscribe([this](EventSender, const simulation::StorageAttachmentIntEventArgs& e) {
        OnProduced(e.Amount.ToFloat());
      }));
  subscriptions_.push_back(a.SecondDiscarded.Subscribe(
      [this](EventSender, const simulation::StorageAttachmentValueEventArgs& e) {
        OnSecondPassed(static_cast<float>(e.Amount.ToDouble()));
      }));
  subscriptions_.push_back(
      a.DigHead.Subscribe([this](EventSender, const simulation::LinkHeadEventArgs& e) {
        OnDigHead(e.InRock, e.InLava);
      }));
  // Everything optional is hidden first, so a view bound again does not keep a button from its
  // previous binding; the blocks below switch back on what the level's query allows.
  if (unlockButton) unlockButton->gameObject()->SetActive(false);
  if (upgradeButton) upgradeButton->gameObject()->SetActive(false);
  if (unlockedVisual) unlockedVisual->SetActive(false);

  const LevelQuery& query = levelScript->Query();
  // Decided once, at bind time: an attachment that cannot be unlocked now gets neither the button
  // nor the unlock handlers.
  if (query.IsAttachmentUnlockOffered() && query.CanUnlockAttachment(a)) {
    subscriptions_.push_back(
        a.Unlocked.Subscribe([this](EventSender, const simulation::StorageAttachmentEventArgs&) {
          ShowUnlocked(true);
          if (unlockButton && unlockButton->targetGraphic) {
            unlockButton->targetGraphic->SetColor(levelScript->GetPaletteColor());
          }
        }));
    // The root node's unlock shows the same look but passes false, so the sound is left to the
    // attachment's own event.
    if (simulation::LevelNode* root = a.RootNode()) {
      subscriptions_.push_back(root->Unlocked.Subscribe(
          [this](EventSender, const simulation::LevelNodeEventArgs&) { ShowUnlocked(false); }));
    }
    if (unlockButton) {
      unlockButton->Bind(*this, levelScript);
      unlockButton->gameObject()->SetActive(true);
    }
  }
  if (!query.IsAttachmentAtMaxLevel(a)) {
    subscriptions_.push_back(
        a.Upgraded.Subscribe([this](EventSender, const simulation::StorageAttachmentEventArgs&) {
          if (!Muted() && upgradeSound) upgradeSound->Play();
          if (upgradeButton && upgradeButton->targetGraphic) {
            upgradeButton->targetGraphic->SetColor(levelScript->GetPaletteColor());
          }
        }));
    if (upgradeButton) {
      upgradeButton->Bind(*this, levelScript);
      upgradeButton->gameObject()->SetActive(true);
    }
  }
  Tint();
}

void UpgradableObjectView::Tint() {
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  const platform::engine::Color colour = levelScript->GetPaletteColor();
  if (unlockButton && unlockButton->targetGraphic) unlockButton->targetGraphic->SetColor(colour);
  if (upgradeButton && upgradeButton->targetGraphic) upgradeButton->targetGraphic->SetColor(colour);
}

void UpgradableObjectView::Start() {
  // The line's two points must be read before UpdateFillLine moves point 1, or the current level
  // would be taken for the full mark.
  if (fillLine && fillLine->positionCount() >= 2) {
    fillBase_ = fillLine->GetPosition(0);
    fillTop_ = fillLine->GetPosition(1);
  }
  UpdateFillLine();
  if (statusText) statusText->SetText("");
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  if (levelScript->UsesAltPalette()) {
    if (altBody) altBody->SetActive(true);
    if (normalBody) normalBody->SetActive(false);
  }
  Tint();
  if (tintedBody) tintedBody->color = levelScript->GetPaletteColor();
  if (Muted() && producedSound) {
    if (Ref<platform::engine::Transform> parent = producedSound->transform()->parent()) {
      parent->gameObject()->SetActive(false);
    }
  }
}

namespace {
// Only point 1 moves, and the clamp keeps an overfull tank at its top: with base y 0 and top y 4,
// a share of 0.25 ends at y 1 and a share of 1.3 at y 4.
void UpdateFillLineOf(const Ref<platform::engine::LineRenderer>& line, Vector3 base, Vector3 top,
                      float share) {
  if (!line || line->positionCount() < 2) return;
  line->SetPosition(1, Vector3::Lerp(base, top, std::clamp(share, 0.0f, 1.0f)));
}
}  // namespace

void UpgradableObjectView::UpdateFillLine() {
  if (attachment == nullptr || !levelScript || !levelScript->Query().HasLevel()) return;
  const float capacity = levelScript->Query().Config().AttachmentCapacity.ToFloat();
  const float contents = static_cast<float>(attachment->Contents.First.ToDouble());
  // Contents of 10 in a capacity of 40 give 0.25. A capacity of zero cannot be divided by, so
  // there any contents show as full and none as empty.
  const float share = capacity > 0.0f ? contents / capacity : (contents > 0.0f ? 1.0f : 0.0f);
  UpdateFillLineOf(fillLine, fillBase_, fillTop_, share);
}

// Compares the x axis only, so a tank far above the camera still counts as in view; Update relies
// on this to pick the tanks that deserve a marker. With an orthographic size of 5 on a 1920 by
// 1080 screen the half width is about 8.9. A screen height of zero returns before the division.
bool UpgradableObjectView::InCameraView() const {
  platform::engine::Camera* camera = levelScript ? LevelViews::For(*levelScript).Camera() : nullptr;
  if (camera == nullptr || platform::engine::Screen::height() <= 0) return false;
  const float halfWidth = camera->orthographicSize() * 2.0f *
                          static_cast<float>(platform::engine::Screen::width()) /
                          static_cast<float>(platform::engine::Screen::height()) * 0.5f;
  const float cx = camera->transform()->position().x;
  const float x = transform()->position().x;
  return cx - halfWidth < x && x < cx + halfWidth;
}

void UpgradableObjectView::Update() {
  // UpdateAudio and ShowMarker use the attachment and the level without checks of their own and
  // depend on this guard.
  if (attachment == nullptr || !levelScript || !levelScript->Query().HasLevel()) return;
  UpdateAudio();
  UpdateFillLine();
  const float target = levelScript->Query().Config().AttachmentOverflowDelay.ToFloat();
  const float charge = Charge();
  // A timer of 3 against a delay of 12 fills a quarter; a delay of zero or less leaves the fill
  // empty instead of dividing by it.
  if (chargeFill) chargeFill->SetFillAmount(target > 0.0f ? charge / target : 0.0f);
  platform::engine::Camera* camera = LevelViews::For(*levelScript).Camera();
  const bool visible = visibilityRenderer && visibilityRenderer->isVisible();
  // The marker needs all four conditions at once: tank not rendered, column within the view,
  // charge running, camera at or below surface height. When one fails the marker is hidden but
  // kept, so the next ShowMarker reuses it.
  if (!visible && InCameraView() && charge > 0.0f && camera != nullptr &&
      camera->transform()->position().y <= 0.0f) {
    ShowMarker();
  } else if (marker_) {
    marker_->gameObject()->SetActive(false);
  }
  // Written every frame, so it overrides what the charging handlers set: the flag follows whether
  // the loop is really playing.
  if (animator) animator->SetBool(kChargingParameter, chargingLoop && chargingLoop->isPlaying());
}

// Both helpers test isPlaying first, so a steady inflow does not restart its loop every frame. The
// combined loop starts only when both inflows are positive, and either branch stops it as soon as
// its own inflow ends.
void UpgradableObjectView::UpdateAudio() {
  if (Muted()) return;
  const bool first = attachment->Intake.First > simulation::FixedQ32::Zero;
  const bool second = attachment->Intake.Second > simulation::FixedQ32::Zero;
  const auto play = [](const Ref<platform::engine::AudioSource>& s) {
    if (s && !s->isPlaying()) s->Play();
  };
  const auto stop = [](const Ref<platform::engine::AudioSource>& s) {
    if (s && s->isPlaying()) s->Stop();
  };
  if (first) {
    play(firstInflowLoop);
    if (second) play(bothInflowsLoop);
  } else {
    stop(firstInflowLoop);
    stop(bothInflowsLoop);
  }
  if (second) {
    play(secondInflowLoop);
  } else {
    stop(secondInflowLoop);
    stop(bothInflowsLoop);
  }
}

void UpgradableObjectView::ShowMarker() {
  // Spawned from the level's pool on first need. If the pool gives nothing, marker_ stays null and
  // the next call tries again. The fill image is looked up on the first child, and may be missing.
  if (!marker_) {
    if (!markerPrefab) return;
    Ref<platform::engine::GameObject> made =
        LevelPipes::For(*levelScript).Pool()->Spawn(markerPrefab);
    if (!made) return;
    marker_ = made->transform();
    if (marker_->childCount() > 0) {
      markerFill_ = marker_->GetChild(0)->gameObject()->GetComponent<platform::engine::Image>();
    }
  }
  const float target = levelScript->Query().Config().AttachmentOverflowDelay.ToFloat();
  if (markerFill_) markerFill_->SetFillAmount(target > 0.0f ? Charge() / target : 0.0f);
  if (!marker_->gameObject()->activeInHierarchy()) marker_->gameObject()->SetActive(true);
  // Runs when the marker is not yet under the level object; the world position set at the end
  // replaces the local one on every call.
  if (marker_->parent().get() != levelScript->transform().get()) {
    marker_->SetParent(levelScript->transform(), false);
    marker_->SetLocalPosition(Vector3::zero());
  }
  // The level has no theme object of its own: the marker stands at the top of the view.
  platform::engine::Camera* camera = LevelViews::For(*levelScript).Camera();
  // With the camera at y -20, a size of 8 and a margin of 1, the marker stands at y -13.
  const float top = camera != nullptr ? camera->transform()->position().y +
                                            camera->orthographicSize() - markerTopMargin
                                      : 0.0f;
  marker_->SetPosition(
      Vector3(GridMath::GridToWorld(
                  simulation::FixedVector2(attachment->X, simulation::FixedQ16::Zero).ToPacked())
                  .x,
              top, 0.0f));
}

void UpgradableObjectView::FixedUpdate() {
  // Returning while paused also leaves produced_ untouched, so a spill just before the pause still
  // pushes the body on the first step after it.
  if (PauseState::IsPaused() || attachment == nullptr) return;
  const float inflow = static_cast<float>(attachment->Intake.First.ToDouble());
  if (bodySpring) {
    // With the default factors, an inflow of 2 and 3 spilled units give 2 * -0.75 + 3 * -1 = -4.5.
    // A negative inflow counts as zero.
    bodySpring->AddImpulse(std::max(inflow, 0.0f) * inflowFactor + produced_ * producedFactor);
  }
  // Cleared even without a spring, so the sum does not grow unused.
  produced_ = 0.0f;
}

void UpgradableObjectView::ShowUnlocked(bool withSound) {
  if (levelScript && levelScript->Query().HasLevel() && levelScript->UsesAltPalette()) {
    if (altUnlocked) {
      altUnlocked->SetActive(true);
      // OnDigHead knocks this spring, so unless altSpring was set beforehand, rock hits have no
      // effect until this look has been shown.
      altSpring = altUnlocked->GetComponentInChildren<SpringWobble>(true);
    }
  } else if (unlockedVisual) {
    unlockedVisual->SetActive(true);
  }
  if (withSound && !Muted() && upgradeSound) upgradeSound->Play();
}

void UpgradableObjectView::OnChargingStarted() {
  if (statusText) statusText->SetText(Localization::Get(kChargingTextKey));
  if (!Muted()) {
    if (fullSound) fullSound->Stop();
    if (chargingLoop) chargingLoop->Play();
  }
  if (animator) {
    animator->SetBool(kChargingParameter, true);
    animator->SetBool(kFullParameter, false);
  }
}

// Undoes both the charging and the full state, since it can follow either, and also cuts off a
// spill clip that is still playing.
void UpgradableObjectView::OnChargingReset() {
  if (statusText) statusText->SetText(kResetText);
  if (!Muted()) {
    if (fullSound) fullSound->Stop();
    if (chargingLoop) chargingLoop->Stop();
    if (producedSound) producedSound->Stop();
  }
  if (animator) {
    animator->SetBool(kChargingParameter, false);
    animator->SetBool(kFullParameter, false);
  }
}

void UpgradableObjectView::OnChargeReached() {
  if (tintedBody && levelScript) tintedBody->color = levelScript->GetPaletteColor();
  if (fullIndicator) fullIndicator->SetActive(true);
  if (!Muted() && fullSound) fullSound->Play();
  if (animator) animator->SetBool(kFullParameter, true);
}

void UpgradableObjectView::OnProduced(float amount) {
  // A clip still playing is left to finish, so spills in quick succession share one sound.
  if (!Muted() && !Restoring() && producedSound && !producedSound->isPlaying() &&
      !producedClips.empty()) {
    const int32_t pick =
        platform::engine::Random::Range(0, static_cast<int32_t>(producedClips.size()));
    producedSound->clip = producedClips[static_cast<std::size_t>(pick)];
    producedSound->Play();
  }
  if (!Restoring() && producedParticles) {
    // The fraction is dropped, not carried: at 0.25 per unit a spill of 10 emits 2 particles and
    // one below 4 emits none.
    producedParticles->Emit(static_cast<int32_t>(std::trunc(amount * producedParticlesPerUnit)));
  }
  produced_ += amount;
}

void UpgradableObjectView::OnSecondPassed(float amount) {
  // Also keeps the division at the end away from zero.
  if (secondParticlesPerUnit <= 0.0f) return;
  // Small amounts add up across calls. At 0.25 per unit, a first 3 gives 0.75, so nothing is
  // emitted and 3 is kept; another 3 gives 1.5, so one particle is emitted and 6 - 4 = 2 is kept.
  secondCarry_ += amount;
  const float n = std::trunc(secondCarry_ * secondParticlesPerUnit);
  // A huge amount emits at most a frame's worth; the rest is dropped, not kept to overflow.
  const int32_t count = static_cast<int32_t>(std::clamp(n, 0.0f, 10000.0f));
  // During a restore the whole particles are still taken off the carry below, so they do not burst
  // out once it ends.
  if (count > 0 && secondParticles && !Restoring()) secondParticles->Emit(count);
  secondCarry_ = n > 10000.0f ? 0.0f : secondCarry_ - n / secondParticlesPerUnit;
}

void UpgradableObjectView::OnDigHead(bool first, bool second) {
  if (Restoring()) return;
  // A head in rock knocks the alternative spring, one in neither rock nor lava knocks the base,
  // and one in lava alone knocks nothing.
  if (first) {
    if (altSpring) altSpring->AddImpulse(altKnock);
  } else if (!second && baseSpring) {
    baseSpring->AddImpulse(baseKnock);
  }
}

void UpgradableObjectView::OnDestroy() {
  // With the attachment null as well, a late Update or FixedUpdate returns at its guard.
  subscriptions_.clear();
  attachment = nullptr;
}

}  // namespace frontend
