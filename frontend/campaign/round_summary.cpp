/*
 * Builds and animates the cards that close a campaign round, then saves and leads on to the hub.
 * ShowRound clears the old state and starts RevealSequence, which finds the record of the round
 * before, has Build make the cards from it or from the live campaign, and starts the card
 * animations as coroutines of their own. OnEnable rebuilds the finished view from the same kept
 * record, without animation. Both stop the running coroutines before they destroy cards, since
 * those coroutines walk the same list. NextStep and ContinueCampaign are the ways out, and both go
 * through TakeServiceState first.
 */
#include "frontend/campaign/round_summary.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "base/logging.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/core/platform_service.h"
#include "frontend/ui/widgets/timed_label.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/render/camera.h"
#include "simulation/core/random.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Vector2;
using platform::engine::Vector3;
using platform::engine::WaitForSeconds;

namespace {

std::shared_ptr<spdlog::logger> SummaryLogger() { return base::GetLogger("RoundSummary"); }

// The elapsed fraction of a span; a span of 0 or less is over at once.
float SummaryFraction(float elapsed, float duration) {
  // Not capped at 1: 0.6 s of a 0.5 s span gives 1.2. Stamp and Winner draw a last pass beyond
  // their span, so they clamp the scales, angles and positions they derive from this.
  return duration > 0.0f ? elapsed / duration : 1.0f;
}

float SummaryClamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Like the three helpers below, it skips a null reference, so a prefab may leave such a part
// unwired.
void SummarySetY(const Ref<platform::engine::RectTransform>& rect, float y) {
  if (rect) rect->SetAnchoredPosition(Vector2(rect->anchoredPosition().x, y));
}

void SummaryTurn(const Ref<platform::engine::RectTransform>& rect, float degrees) {
  if (rect) rect->SetLocalEulerAngles(Vector3(0.0f, 0.0f, degrees));
}

void SummaryScale(const Ref<platform::engine::RectTransform>& rect, float scale) {
  if (rect) rect->SetLocalScale(Vector3(scale, scale, scale));
}

void SummaryShow(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// Who the card is of: the participant's name, a dark shade of its colour and a frame by place.
void SummaryDress(RoundSummaryCard& card, const simulation::Participant& participant,
                  std::size_t slot) {
  card.SetName(ParticipantRow::DisplayName(participant));
  if (card.colourGraphic) {
    const Color c = ParticipantRow::ColourOf(slot);
    card.colourGraphic->SetColor({c.r * 0.35f, c.g * 0.35f, c.b * 0.35f, 1.0f});
  }
  // Frames are numbered from 1 and repeat: with a frame count of 4, slot 3 gets frame 4 and slot 4
  // gets frame 1 again.
  card.SelectFrame(static_cast<int32_t>(slot % RoundSummaryCard::kFrameCount) + 1);
}

}  // namespace

// The index, not the score, tells whether there is a best yet, so negative scores work: {-5, -2}
// gives 1. The strict comparison keeps the first of equals.
int32_t RoundSummary::BestOf(const std::vector<double>& scores) {
  int32_t best = -1;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    if (best < 0 || scores[i] > scores[static_cast<std::size_t>(best)]) {
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

// Sorts indexes and leaves the scores alone: {9, 5, 9} gives {1, 0, 2}. The sort has to be stable
// to keep equal scores in list order, and the scores must not be NaN, which has no place in an
// ordering.
std::vector<int32_t> RoundSummary::RevealOrder(const std::vector<double>& scores) {
  std::vector<int32_t> order(scores.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&scores](int32_t a, int32_t b) {
    return scores[static_cast<std::size_t>(a)] < scores[static_cast<std::size_t>(b)];
  });
  return order;
}

// Returns the first section whose ValueA is the round, converted to an entry. No level progress
// and no matching section both give nullopt, which callers take as "nothing recorded".
std::optional<report::RoundEntry> RoundSummary::FindRoundEntry(int32_t closedRound) {
  const auto& progress = GameSession::GetLevelProgress();
  if (!progress) return std::nullopt;
  for (const simulation::SaveSection& section : progress->LevelSections) {
    if (section.ValueA == closedRound) return report::FromSection(section);
  }
  return std::nullopt;
}

void RoundSummary::Awake() {
  // Before the first ShowRound: the sequence shows it at its end.
  SummaryShow(continueObject, false);
  // Seeds the generator that Stamp picks its sprites with; until Awake has run, random_ is empty
  // and Stamp leaves the sprite as it is.
  random_.emplace(simulation::LcgRandom::CreateFromInt(
      platform::engine::Random::Range(0, std::numeric_limits<int32_t>::max())));
  if (!canvas) canvas = GetComponentInParent<platform::engine::Canvas>();
}

void RoundSummary::Start() {
  if (canvas) canvas->worldCamera = platform::engine::Camera::main();
  PlatformService::Instance().SetActivity(PlatformActivity::LevelSideScreen);
}

void RoundSummary::OnEnable() {
  // Stopped first: a reveal still under way would go on moving and hiding the cards that are
  // rebuilt below.
  StopAllCoroutines();
  // Enabled again after it was shown: the cards stand at their places, the reveal is not rerun.
  if (slots.empty() && cards.empty()) return;
  DestroyCards();
  // Works from the entry_ the last reveal found, so the record is not looked up again.
  Build();
  if (cardMask) cardMask->SetEnabled(true);
  if (yearLabel) yearLabel->gameObject()->SetActive(false);
  SummaryShow(skipObject, false);
  SummaryShow(continueObject, true);
  // A reveal cut short (the summary hidden before its end) stands finished now: its end's save
  // is made here, so that Continue never shows over an unsaved round.
  if (entry_ && !revealed) {
    revealed = true;
    GameSession::SaveCampaignProgress(false);
  }
}

void RoundSummary::DestroyCards() {
  for (const Ref<RoundSummaryCard>& card : cards) {
    // A card may have been destroyed by other means; its reference is then null and there is
    // nothing left to detach.
    if (!card) continue;
    // Out of the parent at once: a layout in the same frame sees only the new cards.
    card->transform()->SetParent(nullptr, false);
    Object::Destroy(Ref<Object>(card->gameObject()));
  }
  cards.clear();
}

void RoundSummary::ShowRound(int32_t shownRound) {
  // A second call restarts the reveal rather than running two.
  StopAllCoroutines();
  round = shownRound;
  revealed = false;
  // A newly shown round may take the service's state again when it is left.
  serviceStateTaken_ = false;
  if (!canvas) canvas = GetComponentInParent<platform::engine::Canvas>();
  DestroyCards();
  // With cards and slots both empty, an OnEnable that comes before the next Build returns early
  // and neither rebuilds nor saves.
  slots.clear();
  if (yearLabel) yearLabel->gameObject()->SetActive(true);
  SummaryShow(continueObject, false);
  SummaryShow(skipObject, true);
  StartCoroutine(RevealSequence(), "RoundSummary.RevealSequence");
}

void RoundSummary::Build() {
  if (entry_) {
    BuildFromEntry(*entry_);
  } else {
    BuildFromCampaign();
  }
}

void RoundSummary::BuildFromEntry(const report::RoundEntry& entry) {
  // Cleared ahead of the early return, so that a reveal without cards does not get an order from
  // an earlier build's scores.
  entryScores_.clear();
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || !cardPrefab) return;
  // One card per participant the record holds, in campaign order.
  std::vector<const report::RoundItem*> items;
  // From here slots, items and entryScores_ run in parallel, indexed by k, which is not the
  // campaign place. With records for participants 0 and 2 only, slots is {0, 2} and k = 1 stands
  // for participant 2.
  slots.clear();
  for (std::size_t i = 0; i < campaign->Participants.size(); ++i) {
    const auto found = std::find_if(
        entry.Items.begin(), entry.Items.end(),
        [i](const report::RoundItem& item) { return item.Slot == static_cast<int32_t>(i); });
    if (found == entry.Items.end()) {
      SummaryLogger()->warn("round {} has no record of participant {}: it gets no card",
                            entry.Round, i);
      continue;
    }
    slots.push_back(static_cast<int32_t>(i));
    // Points into the entry's own list, which must stay unchanged until the cards are filled.
    items.push_back(&*found);
  }
  for (const report::RoundItem* item : items) entryScores_.push_back(item->Score);
  const int32_t best = BestOf(entryScores_);
  for (std::size_t k = 0; k < items.size(); ++k) {
    const report::RoundItem& item = *items[k];
    const auto slot = static_cast<std::size_t>(slots[k]);
    const Ref<RoundSummaryCard> card =
        Object::Instantiate(cardPrefab->As<RoundSummaryCard>(), cardParent);
    if (!card) continue;
    if (card->canvas && canvas) card->canvas->SetSortingOrder(canvas->sortingOrder());
    card->Reset();
    card->AddMoneyItem(static_cast<float>(item.Score));
    card->AddShopItems(campaign->Def(), item.BoughtIds);
    card->SetCount(item.Amount);
    // Takes the campaign place rather than k, so a participant keeps its colour and frame even
    // when one before it has no card.
    SummaryDress(*card, *campaign->Participants[slot], slot);
    card->ShowMessage(item.Message);
    if (static_cast<int32_t>(k) == best) card->MarkCurrent();
    // Tied to campaign place 0, not to the first card: if that participant has no record, no card
    // is selected.
    if (slot == 0) card->Select();
    cards.push_back(card);
  }
}

void RoundSummary::BuildFromCampaign() {
  // Reads the live participants, so the amounts and items are those of this moment and not of a
  // closed round.
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || !cardPrefab) return;
  slots.clear();
  std::vector<double> scores;
  for (std::size_t i = 0; i < campaign->Participants.size(); ++i) {
    const simulation::Participant& p = *campaign->Participants[i];
    const Ref<RoundSummaryCard> card =
        Object::Instantiate(cardPrefab->As<RoundSummaryCard>(), cardParent);
    if (!card) continue;
    if (card->canvas && canvas) card->canvas->SetSortingOrder(canvas->sortingOrder());
    card->Reset();
    card->AddMoneyItem(p.LastResult);
    card->AddShopItems(campaign->Def(), p.OwnedItems);
    card->SetCount(p.Money());
    SummaryDress(*card, p, i);
    card->ShowMessage(p.IsOut ? report::kOutMessageKey : "");
    cards.push_back(card);
    slots.push_back(static_cast<int32_t>(i));
    // NaN and infinity count as 0: a leading NaN would stay best, since no comparison with it is
    // true, and an infinity would beat every real result. The score is added only along with a
    // card, so the best index fits the cards list.
    scores.push_back(std::isfinite(p.LastResult) ? p.LastResult : 0.0);
  }
  const int32_t best = BestOf(scores);
  if (best >= 0 && static_cast<std::size_t>(best) < cards.size()) {
    cards[static_cast<std::size_t>(best)]->MarkCurrent();
  }
  if (!cards.empty()) cards.front()->Select();
}

platform::engine::IEnumerator RoundSummary::RevealSequence() {
  if (auto& progress = GameSession::GetLevelProgress()) progress->ShownRound = round;
  SummaryLogger()->info("the round summary shows round {}", round);
  // The slot's state is asked for again, not waited for: the reveal is of the saved record.
  if (SceneLoader::IsCampaignGame() && !CampaignManager::IsQuitting()) {
    if (const auto manager = CampaignManager::Instance()) {
      manager->RequestById(manager->CurrentSlot()).ThenOrReport();
    }
  }
  // The screen in round n closes round n - 1.
  entry_ = FindRoundEntry(round - 1);
  // The year belongs to the round that was closed: the screen of round 3 shows the year of round
  // 2. Without a record it is the year of the shown round itself.
  const int32_t year = PrefabPanel::YearOfRound(entry_ ? entry_->Round : round);
  if (yearText) yearText->SetText(std::to_string(year));
  if (yearLabel) yearLabel->ShowFormatted(year, kYearKey);
  Build();
  if (!entry_) {
    // Nothing was played yet: the participants as they stand, and on to the hub.
    SummaryShow(continueObject, true);
    // revealed stays false here, but OnEnable asks for an entry as well, so this view does not
    // lead to a save.
    co_return;
  }
  const std::vector<int32_t> order = RevealOrder(entryScores_);
  // Read before the loop below lowers the cards, because this is the order they are put back to
  // once the layout has settled.
  const int32_t baseOrder = !cards.empty() && cards.front() && cards.front()->canvas
                                ? cards.front()->canvas->sortingOrder()
                                : 0;
  // What later steps bring in starts hidden: Pop switches the item lines on, Stamp the stamp, and
  // Winner the badge and ribbons.
  for (const Ref<RoundSummaryCard>& card : cards) {
    if (card->itemParent) {
      for (int32_t i = 0; i < card->itemParent->childCount(); ++i) {
        card->itemParent->GetChild(i)->gameObject()->SetActive(false);
      }
    }
    SummaryShow(card->stamp, false);
    SummaryShow(card->ribbonGroup, false);
    SummaryShow(card->badge, false);
    // Behind the screen while the layout settles.
    if (card->canvas && canvas) card->canvas->SetSortingOrder(canvas->sortingOrder() - 1);
  }
  if (cardMask) cardMask->SetEnabled(true);

  // Card positions are read only after these frames; read earlier, they might not yet be the ones
  // the layout gives.
  for (int frame = 0; frame < 4; ++frame) co_yield nullptr;

  if (cardMask) cardMask->SetEnabled(false);
  for (const Ref<RoundSummaryCard>& card : cards) {
    if (!card) continue;
    if (card->canvas) card->canvas->SetSortingOrder(baseOrder);
    if (!card->body) continue;
    const Vector2 p = card->body->anchoredPosition();
    slideTarget = p.y;
    // With the default offset of -1400, a card whose place is y = 100 starts at 2 * 100 - 1400 =
    // -1200. The x stays, so the card moves straight up.
    card->body->SetAnchoredPosition(Vector2(p.x, 2.0f * p.y + slide.startOffset));
  }
  co_await WaitForSeconds{waits.beforeSlide};

  // Slides are started, not awaited, so they overlap. With the default times three cards start at
  // 0, 0.35 and 0.7 s; no gap follows the last, so the pops begin at about 1.0 s while the last
  // slide runs to 1.2 s.
  for (std::size_t k = 0; k < order.size(); ++k) {
    const auto index = static_cast<std::size_t>(order[k]);
    if (index < cards.size() && cards[index]) StartCoroutine(Slide(cards[index]));
    if (k + 1 < order.size() && waits.betweenCards > 0.0f) {
      co_await WaitForSeconds{waits.betweenCards};
    }
  }
  co_await WaitForSeconds{waits.beforePops};

  // Lines pop in card order, not in the order of the slides, and one card's lines are all started
  // before the next card's.
  for (const Ref<RoundSummaryCard>& card : cards) {
    if (!card || !card->itemParent) continue;
    for (int32_t i = 0; i < card->itemParent->childCount(); ++i) {
      StartCoroutine(Pop(card->itemParent->GetChild(i)->gameObject()));
      if (waits.betweenPops > 0.0f) co_await WaitForSeconds{waits.betweenPops};
      // The card may have been destroyed during the wait, and the loop condition reads its
      // itemParent next.
      if (!card || !card->itemParent) break;
    }
  }
  co_await WaitForSeconds{waits.beforeStamps};

  for (const Ref<RoundSummaryCard>& card : cards) {
    if (!card || !card->IsMessageShown) continue;
    StartCoroutine(Stamp(card));
    if (waits.betweenStamps > 0.0f) co_await WaitForSeconds{waits.betweenStamps};
  }
  SummaryShow(skipObject, false);
  for (const Ref<RoundSummaryCard>& card : cards) {
    if (card && card->IsCurrent) StartCoroutine(Winner(card));
  }
  // Counted from the start of the ribbons, not from their end: by default 0.5 s against the 0.6 s
  // that Winner takes, so Continue can show while they still move.
  co_await WaitForSeconds{waits.beforeEnd};

  SummaryShow(continueObject, true);
  // Marks the save as done, so a later OnEnable does not save the round a second time.
  revealed = true;
  GameSession::SaveCampaignProgress(false);
  co_yield nullptr;
}

// The source is passed by value, so the coroutine holds its own reference across the wait, and it
// is checked afterwards because the card may be gone by then.
platform::engine::IEnumerator RoundSummary::PlayLater(Ref<platform::engine::AudioSource> source,
                                                      float seconds) {
  if (seconds > 0.0f) co_await WaitForSeconds{seconds};
  if (source) source->Play();
}

platform::engine::IEnumerator RoundSummary::Slide(Ref<RoundSummaryCard> card) {
  if (!card || !card->body) co_return;
  const Ref<platform::engine::RectTransform> rect = card->body;
  const float startY = rect->anchoredPosition().y;
  // Copied at the start, so a change of slideTarget does not bend a slide already under way.
  const float target = slideTarget;
  if (card->slideSound) StartCoroutine(PlayLater(card->slideSound, slide.audioOffset));
  bool particlesPlayed = false;
  const float t0 = Time::time();
  for (float elapsed = 0.0f; elapsed < slide.duration; elapsed = Time::time() - t0) {
    const float fraction = SummaryFraction(elapsed, slide.duration);
    // Not clamped: a curve above 1 carries the card past its place.
    SummarySetY(rect, startY + (target - startY) * slide.curve.Evaluate(fraction));
    if (fraction > slide.particleThreshold && card->particles) {
      card->particles->Play();
      particlesPlayed = true;
    }
    co_yield nullptr;
    if (!card || !rect) co_return;
  }
  // The loop ends before fraction 1 is drawn, so the last frame can leave the card short of its
  // place or past it; this puts it exactly there.
  SummarySetY(rect, target);
  // Covers a slide in which no frame came after the threshold, such as one with a duration of 0 or
  // a single long frame.
  if (!particlesPlayed && card->particles) card->particles->Play();
}

platform::engine::IEnumerator RoundSummary::Pop(Ref<GameObject> item) {
  if (!item) co_return;
  // Switched on and scaled with no yield between, so with the default curve, which starts at 0,
  // the line does not flash at full size.
  item->SetActive(true);
  const Ref<platform::engine::Transform> t = item->transform();
  const float t0 = Time::time();
  for (float elapsed = 0.0f; elapsed < pop.duration; elapsed = Time::time() - t0) {
    const float scale = pop.curve.Evaluate(SummaryFraction(elapsed, pop.duration));
    t->SetLocalScale(Vector3(scale, scale, scale));
    co_yield nullptr;
    if (!item) co_return;
  }
  // As in Slide, the end value is set outright, since the loop stops before the curve's end.
  t->SetLocalScale(Vector3::one());
}

platform::engine::IEnumerator RoundSummary::Stamp(Ref<RoundSummaryCard> card) {
  if (!card) co_return;
  using platform::engine::Random;
  const Ref<platform::engine::Image> image = card->stampImage;
  if (image) {
    image->transform()->SetLocalEulerAngles(
        Vector3(0.0f, 0.0f, Random::Range(-stamp.rotationRange, stamp.rotationRange)));
  }
  const float targetScale = 1.0f + Random::Range(-stamp.scaleRange, stamp.scaleRange);
  if (random_ && card->stampSpriteImage) {
    const Ref<platform::engine::Sprite> sprite =
        simulation::Random::PickFromList(*random_, stamp.sprites);
    if (sprite) card->stampSpriteImage->SetSprite(sprite);
  }
  // One drawn index reads both lists, so the limits belong to the same kind. A kind without an
  // upper limit turns by exactly its lower one: minimums {-8, 172} with maximums {8} give 172
  // degrees for kind 1.
  if (!stamp.kindMinRotations.empty()) {
    const auto kind = static_cast<std::size_t>(
        Random::Range(0, static_cast<int32_t>(stamp.kindMinRotations.size())));
    const float low = stamp.kindMinRotations[kind];
    const float high = kind < stamp.kindMaxRotations.size() ? stamp.kindMaxRotations[kind] : low;
    if (card->stampSpriteImage) {
      card->stampSpriteImage->transform()->SetLocalEulerAngles(
          Vector3(0.0f, 0.0f, Random::Range(low, high)));
    }
  }
  // Both colours are read before the loop starts to overwrite their alpha, so red, green and blue
  // stay as the prefab has them.
  const Color tint = card->tintGraphic ? card->tintGraphic->color() : Color::white();
  // The stamp keeps its own colour (white for a stamp whose sprite holds its look) and fades in.
  const Color ink = image ? image->color() : Color::white();
  SummaryShow(card->stamp, true);
  if (card->stampSound) card->stampSound->Play();
  const float t0 = Time::time();
  for (;;) {
    const float elapsed = Time::time() - t0;
    const float fraction = SummaryFraction(elapsed, stamp.duration);
    const float alpha = stamp.alphaCurve.Evaluate(fraction);
    // Clamped: the stamp lands at its size and never beyond it.
    const float scale = stamp.startScale + (targetScale - stamp.startScale) *
                                               SummaryClamp01(stamp.scaleCurve.Evaluate(fraction));
    if (card->stamp) card->stamp->transform()->SetLocalScale(Vector3(scale, scale, scale));
    if (image) image->SetColor(Color(ink.r, ink.g, ink.b, alpha));
    if (card->tintGraphic) {
      card->tintGraphic->SetColor(Color(tint.r, tint.g, tint.b, SummaryClamp01(alpha)));
    }
    co_yield nullptr;
    if (!card) co_return;
    // Tests the time taken before the yield, so the loop ends only after a pass at or beyond the
    // full span was shown. With 0.3 s and frames at 0.28 and 0.31, the one at 0.31 is still drawn;
    // a duration of 0 gets one pass.
    if (elapsed >= stamp.duration) break;
  }
  // The tint ends opaque whatever the alpha curve ends at.
  if (card->tintGraphic) card->tintGraphic->SetColor(Color(tint.r, tint.g, tint.b, 1.0f));
  if (card->stampSpriteImage) card->stampSpriteImage->gameObject()->SetActive(true);
}

platform::engine::IEnumerator RoundSummary::Winner(Ref<RoundSummaryCard> card) {
  if (!card) co_return;
  // Turn, growth and slide overlap, each with its own delay, so the latest end counts: with the
  // defaults the largest of 0.5, 0.3 and 0.6 s.
  const float duration = std::max({winner.rotationDelay + winner.rotationDuration,
                                   winner.scaleDelay + winner.scaleDuration,
                                   winner.slideDelay + winner.slideDuration});
  SummaryShow(card->badge, true);
  SummaryShow(card->ribbonGroup, true);
  // The two ribbons mirror each other: the same angle with opposite signs, here and in the loop.
  SummaryTurn(card->ribbons[0], winner.startAngle);
  SummaryTurn(card->ribbons[1], -winner.startAngle);
  SummaryScale(card->ribbons[0], 0.0f);
  SummaryScale(card->ribbons[1], 0.0f);
  if (card->winnerSound) card->winnerSound->Play();
  const float h1 = card->ribbons[0] ? card->ribbons[0]->rect().height : 0.0f;
  const float h2 = card->slidingRects[0] ? card->slidingRects[0]->rect().height : 0.0f;
  const float t0 = Time::time();
  for (;;) {
    const float t = Time::time() - t0;
    // Each part waits for its own delay and, once finished, is held at its end value by the clamp
    // while the others go on.
    if (t >= winner.scaleDelay) {
      const float scale = SummaryClamp01(
          winner.scaleCurve.Evaluate(SummaryFraction(t - winner.scaleDelay, winner.scaleDuration)));
      SummaryScale(card->ribbons[0], scale);
      SummaryScale(card->ribbons[1], scale);
    }
    if (t >= winner.rotationDelay) {
      const float angle =
          winner.startAngle * (1.0f - SummaryClamp01(winner.rotationCurve.Evaluate(SummaryFraction(
                                          t - winner.rotationDelay, winner.rotationDuration))));
      SummaryTurn(card->ribbons[0], angle);
      SummaryTurn(card->ribbons[1], -angle);
    }
    if (t > winner.slideDelay) {
      const float k = SummaryClamp01(SummaryFraction(t - winner.slideDelay, winner.slideDuration));
      // Moves from -h1 to h2: with heights of 100 and 40, y is -100 at the start, -30 halfway and
      // 40 at the end.
      const float y = -h1 + (h2 + h1) * k;
      SummarySetY(card->slidingRects[0], y);
      SummarySetY(card->slidingRects[1], y);
    }
    co_yield nullptr;
    if (!card) co_return;
    // As in Stamp, the time is from before the yield, so every part has been drawn at its end
    // value when the loop stops.
    if (t >= duration) break;
  }
}

bool RoundSummary::TakeServiceState() {
  if (serviceStateTaken_) return false;
  // Set before the checks, so a call that finds no manager or campaign also uses up the one
  // attempt; later calls return false at once.
  serviceStateTaken_ = true;
  // An online campaign takes what the service holds for the player now that the round is seen.
  if (!SceneLoader::IsCampaignGame() || CampaignManager::IsQuitting()) return false;
  const auto manager = CampaignManager::Instance();
  const auto campaign = CampaignUI::GetCampaign();
  if (!manager || !campaign) return false;
  manager->OnLevelFinished(*campaign);
  return true;
}

void RoundSummary::ContinueCampaign() {
  // Comes before the state change is raised, so whoever refreshes on it does so after the
  // service's state was asked for. The result is not needed, as the change is raised either way.
  TakeServiceState();
  CampaignUI* screen = CampaignUI::Instance();
  Object::Destroy(Ref<Object>(gameObject()));
  if (screen != nullptr) {
    // Cleared only while the screen still points here; a newer summary it may already hold is left
    // alone.
    if (screen->roundSummary.get() == this) screen->roundSummary = nullptr;
    screen->RaiseStateChanged();
  }
}

void RoundSummary::NextStep() {
  // The player leaves the round seen, on either way out: the rows and the hub's level menu show
  // them as the service holds them.
  const bool taken = TakeServiceState();
  CampaignUI* screen = CampaignUI::Instance();
  const auto campaign = CampaignUI::GetCampaign();
  if (screen == nullptr || !campaign) {
    Object::Destroy(Ref<Object>(gameObject()));
    return;
  }
  if (screen->roundSummary.get() == this) screen->roundSummary = nullptr;
  if (taken) screen->RaiseStateChanged();
  // From the last round on there is no next level: the summary closes to the hub (entering the
  // round anew would bring this summary back, round after round).
  if (screen->CurrentRound() >= campaign->Def().RoundCount()) {
    Object::Destroy(Ref<Object>(gameObject()));
    screen->RaiseStateChanged();
    screen->ShowPanel(CampaignPanel::Kind::Hub);
    return;
  }
  // The callback can run after this object is gone, so it holds a checked reference instead of a
  // bare this.
  const Ref<RoundSummary> self(this);
  // Hidden at once but destroyed only when the panel has opened.
  gameObject()->SetActive(false);
  screen->OpenPrefabPanel()
      .Then([self] {
        if (self) Object::Destroy(Ref<Object>(self->gameObject()));
      })
      .ThenOrReport();
}

}  // namespace frontend
