/*
 * Moves the walker from frame to frame and switches between walking, idling, arriving and sitting.
 * Start draws the side and variant and places it at the edge. Update moves it while walking is set
 * and otherwise waits for idleEnd_. Both the end of a walk and the end of an idle lead to
 * ChooseNext, which plays another idle or walks on. Arrive holds it in place until SitDown clears
 * arrived, after which it only idles.
 */
#include "frontend/campaign/campaign_walker.h"

#include <string>

#include "frontend/app/achievements.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Random;
using platform::engine::Time;
using platform::engine::Vector3;

void CampaignWalker::Start() {
  // On about half of the openings nobody walks (the rest is set up all the same).
  if (Random::Range(0.0f, 1.0f) < 0.5f) gameObject()->SetActive(false);
  fromLeft = Random::Range(0.0f, 1.0f) < 0.5f;
  variantB = Random::Range(0.0f, 1.0f) < 0.5f;
  stopEnabled = false;
  if (CampaignUI* screen = CampaignUI::Instance()) {
    const auto campaign = CampaignUI::GetCampaign();
    if (CampaignPanel* auction = screen->Panel(CampaignPanel::Kind::Auction)) {
      stopEnabled = campaign && campaign->Round >= auction->RequiredRound();
    }
  }
  seated = false;
  // Unmirrored it walks left, as Update's negative speed does, so coming from the left it is
  // flipped.
  if (fromLeft) {
    const Vector3 scale = transform()->localScale();
    transform()->SetLocalScale(Vector3(-scale.x, scale.y, 0.0f));
  }
  const float height = static_cast<float>(platform::engine::Screen::height());
  const float width = static_cast<float>(platform::engine::Screen::width());
  // Half the screen width in layout units: 1280x720 gives 640 / (720 / 1080) = 960.
  float edge = height > 0.0f ? (width / 2.0f) / (height / kLayoutHeight) : 0.0f;
  // On the screen's canvas, its own half width: a canvas that keeps the whole layout in a 4:3
  // window is more than 1080 units high, and the walker appeared inside the window there.
  if (const auto parent = transform()->parent().As<platform::engine::RectTransform>()) {
    if (parent->rect().width > 0.0f) edge = parent->rect().width / 2.0f;
  }
  Vector3 position = transform()->localPosition();
  position.x = fromLeft ? -edge : edge;
  transform()->SetLocalPosition(position);
  Play(variantB ? kWalkStateB : kWalkStateA);
  idleCount = 0;
  nextStopTime = Time::time() + Random::Range(minWalkTime, maxWalkTime);
  // It walks off at once; the first stop comes at nextStopTime.
  walking = true;
  if (bubble) bubble->SetActive(false);
}

void CampaignWalker::Play(const char* state) {
  if (animator) animator->Play(state);
}

void CampaignWalker::StartWalking() {
  Play(variantB ? kWalkStateB : kWalkStateA);
  walking = true;
  nextStopTime = Time::time() + Random::Range(minWalkTime, maxWalkTime);
}

void CampaignWalker::Update() {
  // After Arrive the timer is ignored, so the arrival pose is not replaced by an idle.
  if (!walking) {
    // The end of an idle animation.
    if (!arrived && Time::time() >= idleEnd_) ChooseNext();
    return;
  }
  float speed = variantB ? speedB : speedA;
  if (!fromLeft) speed = -speed;
  Vector3 position = transform()->localPosition();
  position.x += Time::deltaTime() * speed;
  transform()->SetLocalPosition(position);
  if (Time::time() >= nextStopTime) {
    walking = false;
    idleCount = Random::Range(minIdleCount, maxIdleCount);
    ChooseNext();
  }
  // Testing walking again lets a stop begun in this same frame go first; the arrival then waits
  // for the next walking frame, which snaps x back to stopX.
  if (walking && variantB && !fromLeft && stopEnabled && position.x <= stopX) {
    transform()->SetLocalPosition(Vector3(stopX, position.y, 0.0f));
    Arrive();
  }
}

void CampaignWalker::ChooseNext() {
  const int32_t before = idleCount;
  // A seated walker keeps counting down without end, so the guard avoids signed overflow.
  idleCount = before > INT32_MIN ? before - 1 : before;
  // The count before the decrement decides: a draw of 3 idles at 3 and at 2, then walks at 1. A
  // draw of 1 walks on at once.
  if (before >= 2 || seated) {
    Play(Random::Range(0.0f, 1.0f) < 0.5f ? kIdleStateA : kIdleStateB);
    ++idlesPlayed_;
    walking = false;
    idleEnd_ = Time::time() + kIdleSeconds;
  } else {
    StartWalking();
  }
}

void CampaignWalker::Arrive() {
  walking = false;
  arrived = true;
  Play(kArriveState);
}

void CampaignWalker::NudgeUp() {
  // The offset adds to the current local position, so repeated calls accumulate.
  transform()->SetLocalPosition(transform()->localPosition() + Vector3(-72.835f, 71.719f, 0.0f));
}

void CampaignWalker::SitDown() {
  transform()->SetLocalPosition(transform()->localPosition() + Vector3(-48.373f, 16.691f, 0.0f));
  seated = true;
  arrived = false;
  Play(kIdleStateB);
}

void CampaignWalker::OnTapped() {
  // The integer range leaves out its upper bound, hence the + 1 to reach the last line.
  const int32_t line = Random::Range(1, kLineCount + 1);
  if (bubbleText) bubbleText->SetText(CampaignText(kLinePrefix + std::to_string(line)));
  if (bubble) {
    if (bubbleTarget) bubble->transform()->SetPosition(bubbleTarget->position());
    bubble->SetActive(true);
  }
  Achievements::Unlock(Achievements::kWalkerGreeted);
}

void CampaignWalker::HideBubble() {
  if (bubble) bubble->SetActive(false);
}

}  // namespace frontend
