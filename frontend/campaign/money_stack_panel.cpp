/*
 * Drops money onto one participant's pile and counts up the amount beside it. Each Update chooses
 * a drop from what is left, DropItem adds it to dropped_, and Displayed turns that into the figure
 * shown, since dropped_ may overshoot the target. Panels register themselves in a shared list in
 * Start and leave it in OnDestroy; each one reads the others through it to decide on pauses and on
 * when to stop.
 */
#include "frontend/campaign/money_stack_panel.h"

#include <algorithm>
#include <cmath>

#include "frontend/app/online_data_cache.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/core/platform_helpers.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Random;
using platform::engine::Ref;
using platform::engine::Time;

namespace money_stack {

// The largest piece that fits is taken: 1200 drops as 1000, 100, 100. Amounts below 100 still take
// a whole note, so 250 ends with 300 dropped, which Displayed cuts back to 250.
Drop NextDrop(float remaining, float target) {
  if (remaining >= 10000.0f && target > 0.0f) return {10000, 32.0f, 60.0f, 0};
  if (remaining >= 1000.0f && target > 0.0f) return {1000, 5.0f, 30.0f, 1};
  return {100, 5.0f, 30.0f, 2};
}

// nearbyint follows the current rounding mode, which is half-to-even by default.
float RoundHalfEven(float x) { return std::nearbyint(x); }

float Displayed(float dropped, float target, bool pastLimit, float start, float now,
                float seconds) {
  // Taking min and max with 0 keeps the bounds in order for a negative target: with -500 and
  // nothing dropped the figure is 0, which IsFull already accepts.
  if (!pastLimit) return std::clamp(dropped, std::min(0.0f, target), std::max(0.0f, target));
  // A duration of zero or less jumps straight to the target. Otherwise, 0.25 s into a 1 s run from
  // 160,000 to 200,000 shows 170,000.
  const float t = seconds > 0.0f ? std::clamp((now - start) / seconds, 0.0f, 1.0f) : 1.0f;
  return RoundHalfEven(dropped + (target - dropped) * t);
}

}  // namespace money_stack

namespace {
// The list holds plain pointers and owns none of the panels.
std::vector<MoneyStackPanel*>& Panels() {
  static std::vector<MoneyStackPanel*> panels;
  return panels;
}
// Which clip plays next; the panels share the counters and never advance them.
const uint32_t kBundleClip = 0;
const uint32_t kNoteClip = 0;
}  // namespace

// Only forgets the panels, without destroying them. A forgotten panel that still updates is no
// longer waited for by the others.
void MoneyStackPanel::ClearAll() { Panels().clear(); }

const std::vector<MoneyStackPanel*>& MoneyStackPanel::All() { return Panels(); }

void MoneyStackPanel::Start() {
  Panels().push_back(this);
  listed_ = true;
  for (const auto& extra : {extraA, extraB, extraC}) {
    if (extra) extra->SetActive(false);
  }
  // Read once here, so stackBase has to be set before Start to have an effect.
  stackTop_ = stackBase;
}

void MoneyStackPanel::OnDestroy() {
  auto& panels = Panels();
  // Other panels dereference these pointers in Update, so a destroyed panel must leave the list.
  // Erasing nothing after ClearAll is harmless.
  panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
}

void MoneyStackPanel::SetTarget(float x) { target_ = money_stack::RoundHalfEven(x); }

void MoneyStackPanel::SetCount(int32_t n) {
  if (countText) countText->SetText(CampaignText(kCountKey, {kCountValue, std::to_string(n)}));
}

// A null look leaves the portrait and colour as they are, and skipOnline leaves the picture alone.
void MoneyStackPanel::SetUser(const std::string& name, const GuyMap* look, int32_t userId,
                              bool skipOnline) {
  if (look != nullptr) {
    if (portraitImage && look->portraitSprite) portraitImage->SetSprite(look->portraitSprite);
    if (colourGraphic) colourGraphic->SetColor(look->itemColor);
  }
  if (nameText) nameText->SetText(RoundSummaryCard::EscapeMarkup(name));
  if (!skipOnline && picture) OnlineDataCache::GetByIdThen(picture, userId).ThenOrReport();
}

void MoneyStackPanel::PlaySound(bool bundleSound) {
  const auto& clips = bundleSound ? bundleSounds : noteSounds;
  // No clips: a silent drop.
  if (!audio || clips.empty()) return;
  audio->volume = bundleSound ? bundleVolume : noteVolume;
  const uint32_t counter = bundleSound ? kBundleClip : kNoteClip;
  const Ref<platform::engine::AudioClip>& clip = clips[counter % clips.size()];
  if (clip) audio->PlayOneShot(clip);
}

void MoneyStackPanel::DropItem(const Ref<platform::engine::Prefab>& prefab,
                               const money_stack::Drop& drop, float spread, float tilt) {
  // The count may pass the limit by one: with a limit of 15 the sixteenth big bundle still lands,
  // and after it no piece of any kind does.
  if (bigBundles_ > bundleLimit) return;
  const Ref<platform::engine::Transform> parent = stack ? stack : transform();
  const Ref<platform::engine::GameObject> item =
      prefab ? platform::engine::detail::InstantiatePrefab(prefab, parent, false)
             : Ref<platform::engine::GameObject>();
  // One random number drives both offset and tilt, so a piece leans in step with its shift: 0.5
  // with spread 5 and tilt 10 gives 2.5 units and 5 degrees.
  const float r = Random::Range(-1.0f, 1.0f);
  if (item) {
    if (const auto rt = item->transform().As<platform::engine::RectTransform>()) {
      rt->SetAnchoredPosition({r * spread, stackTop_});
    }
    const auto euler = item->transform()->localEulerAngles();
    item->transform()->SetLocalEulerAngles({euler.x, euler.y, r * tilt});
  }
  topPoint_ = {0.0f, stackTop_ + drop.MarkerOffset};
  // Height and money grow even when there is no prefab to show, so the count reaches the target
  // regardless.
  stackTop_ += drop.Rise;
  dropped_ += static_cast<float>(drop.Value);
}

void MoneyStackPanel::Update() {
  if (done_ || (owner_ && owner_->IsLabelShowing())) return;
  const auto& panels = Panels();
  // Fullness is judged by the amounts shown so far, so a panel that is already full keeps waiting
  // for the slowest one in the list.
  if (std::all_of(panels.begin(), panels.end(),
                  [](const MoneyStackPanel* p) { return p->IsFull(); })) {
    done_ = true;
    if (showExtras_) {
      for (const auto& extra : {extraA, extraB, extraC}) {
        if (extra) extra->SetActive(true);
      }
      if (extraC) extraC->transform()->SetAsLastSibling();
    }
    return;
  }
  const float now = Time::time();
  // nextDrop_ starts far below zero, so the first piece falls at once. At most one falls per
  // frame.
  if (dropped_ < target_ && now >= nextDrop_) {
    const float delayFactor = DelayFactor();
    // With the default values this is 0.2 to 0.3 s, and a delay factor of 0.25 makes it 0.05 to
    // 0.075 s. Bundles add their own delay further down.
    nextDrop_ = now + (baseDelay + Random::Range(0.0f, extraDelay)) * delayFactor;
    const float remaining = target_ - dropped_;
    const bool othersFarOff =
        std::any_of(panels.begin(), panels.end(),
                    [this](const MoneyStackPanel* p) { return p != this && !p->IsNearlyDone(); });
    // A rare pause, taken only while this panel and at least one other still have much to go, so a
    // lone panel never pauses.
    if (remaining > remainingThreshold && othersFarOff && Random::value() < pauseChance) {
      nextDrop_ += pauseSeconds * delayFactor;
    }
    const money_stack::Drop drop = money_stack::NextDrop(remaining, target_);
    if (drop.Kind == 0) {
      DropItem(bigBundle, drop, spreadBig, 0.0f);
      nextDrop_ += 2.0f * delayStep * delayFactor;
      ++bigBundles_;
      PlaySound(true);
    } else if (drop.Kind == 1) {
      DropItem(bundle, drop, spreadMedium, tiltMedium);
      nextDrop_ += delayStep * delayFactor;
      PlaySound(true);
    } else {
      DropItem(note, drop, spreadNote, 0.0f);
      PlaySound(false);
    }
  }
  const bool pastLimit = bigBundles_ > bundleLimit;
  // A negative start means the run has not begun. It is stamped once, as restamping it each frame
  // would hold the interpolation at its beginning.
  if (pastLimit && interpolationStart_ < 0.0f) interpolationStart_ = now;
  displayed_ = money_stack::Displayed(dropped_, target_, pastLimit, interpolationStart_, now,
                                      interpolationSeconds);
  if (amountText) amountText->SetText(PlatformHelpers::FormatMoneyRounded(displayed_));
}

}  // namespace frontend
