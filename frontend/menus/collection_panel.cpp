/*
 * Shows the results of one challenge as a row of views and plays their entrance. Setup stores the
 * results, keeps the ranking of the first showing in the profile and starts Reveal, which builds
 * the views, drops them in from the lowest score to the highest, then stamps and opens the flagged
 * ones. ShowFinal cuts this short by stopping the coroutines and building the row afresh. `views`
 * and `rows` run parallel to `results.entries`, so one index means the same entry in all three. A
 * click on a view fetches that entry's level and launches it.
 */
#include "frontend/menus/collection_panel.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "frontend/app/level_launch_info.h"
#include "frontend/app/online_level_session.h"
#include "frontend/app/save_manager.h"
#include "frontend/menus/account_lists_panel.h"
#include "frontend/menus/challenge_replay.h"
#include "frontend/menus/toggle_group_state.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "simulation/core/random.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::IEnumerator;
using platform::engine::Mathf;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Vector2;
using platform::engine::Vector3;

namespace {

// The coroutines' helpers are functions rather than lambdas: a lambda kept in a coroutine's frame
// gives the frame a member of a type without linkage, which GCC refuses once the source is
// compiled inside a combined batch.

// The drop's sound, once its delay has passed; `sounded` keeps it to one play.
void DropSoundOnce(const Ref<ToggleGroupState>& view, float elapsed, float delay, bool& sounded) {
  // Without an audio source `sounded` stays false, which does no harm: the later calls find no
  // source either.
  if (!sounded && elapsed >= delay && view->audioSource) {
    view->audioSource->Play();
    sounded = true;
  }
}

// How far an opening step is at `e` seconds: past its end when it has no duration.
float OpeningFraction(float e, float delay, float duration) {
  // Half a second in, with a delay of 0.2 and a duration of 0.6, the step is at 0.5. The value is
  // not clamped: it is negative before the delay, so callers check the delay first, and it exceeds
  // 1 after the end.
  return duration > 0 ? (e - delay) / duration : 1.0f;
}

// A member that is absent or not an integer gives the fallback, so 3.5 or "7" is treated like a
// missing value. An integer that does not fit 32 bits, such as 3000000000, throws instead of being
// cut down.
int32_t ResultIntMember(const nlohmann::json& item, const char* name, int32_t fallback) {
  const auto it = item.find(name);
  if (it == item.end() || !it->is_number_integer()) return fallback;
  // Unsigned values are compared as unsigned: read as int64_t, the largest uint64_t would become
  // -1 and pass the range check.
  const bool fits = it->is_number_unsigned()
                        ? it->get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                        : it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX;
  if (!fits) throw std::invalid_argument(std::string("event result: ") + name + " out of range");
  return static_cast<int32_t>(it->get<int64_t>());
}

std::string ResultTextMember(const nlohmann::json& item, const char* name) {
  const auto it = item.find(name);
  return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// A reply of the wrong shape gives an empty result, and an item that is not an object is skipped.
// A number out of range, however, throws out of the whole call. Some members are named differently
// in the reply: "index" fills entryId, "key" the score and "message" the second text.
ChallengeResults ChallengeResults::FromJson(const nlohmann::json& reply) {
  ChallengeResults results;
  if (!reply.is_object()) return results;
  const auto items = reply.find("items");
  if (items == reply.end() || !items->is_array()) return results;
  for (const nlohmann::json& item : *items) {
    if (!item.is_object()) continue;
    ChallengeResultEntry entry;
    entry.userId = ResultIntMember(item, "userId", -1);
    entry.entryId = ResultIntMember(item, "index", 0);
    entry.text = ResultTextMember(item, "text");
    entry.score = ResultIntMember(item, "key", 0);
    entry.secondText = ResultTextMember(item, "message");
    results.entries.push_back(std::move(entry));
  }
  return results;
}

// Returns one pair per entry, in the entries' own order: the entry id and its place from 0,
// highest score first. Scores 10, 30, 30 give places 2, 0, 1; the stable sort lets the earlier of
// two equal scores keep the better place.
std::vector<ValuePair> CollectionPanel::RankingOf(
    const std::vector<ChallengeResultEntry>& entries) {
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&entries](std::size_t a, std::size_t b) {
    return entries[a].score > entries[b].score;
  });
  std::vector<ValuePair> ranking(entries.size());
  for (std::size_t place = 0; place < order.size(); ++place) {
    const std::size_t at = order[place];
    ranking[at] = {entries[at].entryId, static_cast<int32_t>(place)};
  }
  return ranking;
}

// Seeds the generator that Stamp picks its pictures with. Stamp has its own fallback for the case
// that this has not run.
void CollectionPanel::Start() {
  random = simulation::LcgRandom::CreateFromInt(platform::engine::Random::Range(0, 2147483646));
  if (const Ref<platform::engine::Canvas> canvas =
          gameObject()->GetComponent<platform::engine::Canvas>()) {
    canvas->worldCamera = platform::engine::Camera::main();
  }
}

// The results must be stored before DestroyViews, which sizes the emptied lists by the new entry
// count.
void CollectionPanel::Setup(ChallengeResults challengeResults, int32_t id, std::string text,
                            Ref<AccountListsPanel> returnTo) {
  challengeId = id;
  challengeText = std::move(text);
  returnPanel = std::move(returnTo);
  results = std::move(challengeResults);
  DestroyViews();
  SaveProfile& profile = SaveProfile::Current();
  // The first showing of a challenge is kept; later ones are compared with it.
  if (!profile.CollectionLayouts.contains(challengeId)) {
    profile.CollectionLayouts[challengeId] = RankingOf(results.entries);
    SaveManager::SaveProfileRecord(profile);
  }
  StartCoroutine(Reveal());
}

// Entry indexes from the lowest score to the highest, the order in which Reveal drops the views.
// Scores 10, 30, 20 give 0, 2, 1. Equal scores keep their list order here too, so this is not
// simply the ranking reversed.
std::vector<std::size_t> CollectionPanel::AscendingOrder() const {
  std::vector<std::size_t> order(results.entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return results.entries[a].score < results.entries[b].score;
  });
  return order;
}

// Gives -1 for an empty list. The strict comparison keeps the first of several equal best scores,
// the same entry that RankingOf puts at place 0, so the activated view is the one with rank 1.
int32_t CollectionPanel::BestIndex() const {
  int32_t best = -1;
  for (std::size_t i = 0; i < results.entries.size(); ++i) {
    if (best < 0 ||
        results.entries[i].score > results.entries[static_cast<std::size_t>(best)].score) {
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

// Falls back to a bare object when no prefab is named, it does not load, or it has no
// ToggleGroupState. Such a view has had none of its parts wired here, which is one reason the
// animations test each part before using it.
Ref<ToggleGroupState> CollectionPanel::MakeView() {
  const Ref<platform::engine::Transform> parent =
      viewParent ? viewParent->transform() : gameObject()->transform();
  if (!viewPrefab.empty()) {
    if (const Ref<platform::engine::Prefab> prefab =
            platform::engine::Resources::Load<platform::engine::Prefab>(viewPrefab)) {
      if (const auto typed = prefab->As<ToggleGroupState>()) {
        return Object::Instantiate(typed, parent, false);
      }
    }
  }
  const Ref<GameObject> go = GameObject::Create("Result");
  go->EnsureRectTransform();
  go->transform()->SetParent(parent, false);
  return go->AddComponent<ToggleGroupState>();
}

// Leaves both lists filled with nulls at the current entry count, so indexing them by entry stays
// valid until BuildItems fills them.
void CollectionPanel::DestroyViews() {
  for (const Ref<GameObject>& row : rows) {
    if (row) Object::Destroy(row);
  }
  rows.assign(results.entries.size(), nullptr);
  views.assign(results.entries.size(), nullptr);
}

// Overwrites the lists without destroying what they held, so DestroyViews has to come first, as it
// does in Setup and ShowFinal. Otherwise the old views would stay on screen with nothing pointing
// to them.
void CollectionPanel::BuildItems() {
  const std::size_t count = results.entries.size();
  rows.assign(count, nullptr);
  views.assign(count, nullptr);
  for (std::size_t i = 0; i < count; ++i) {
    views[i] = MakeView();
    rows[i] = views[i] ? views[i]->gameObject() : nullptr;
  }
  // Ranks count from 1 in descending score order; equal scores keep their list order.
  std::vector<int32_t> ranks(count, 0);
  const std::vector<ValuePair> ranking = RankingOf(results.entries);
  for (std::size_t i = 0; i < count; ++i) ranks[i] = ranking[i].Second + 1;
  const int32_t best = BestIndex();
  for (std::size_t i = 0; i < count; ++i) {
    const Ref<ToggleGroupState>& view = views[i];
    if (!view) continue;
    const ChallengeResultEntry& entry = results.entries[i];
    view->busyObject = busyObject;
    view->Reset();
    view->ShowUser(entry.userId);
    view->SetAmount(0);
    view->SetCount(entry.score);
    view->SetText(entry.text);
    // The listener keeps the entry's index and a Ref to the panel, and checks the Ref in case the
    // panel has been closed.
    const Ref<CollectionPanel> self(this);
    const int32_t index = static_cast<int32_t>(i);
    view->SetListener([self, index] {
      if (self) self->OnItemClicked(index);
    });
    view->SetMessage(messageText, entry.secondText);
    view->SetRank(ranks[i]);
    if (static_cast<int32_t>(i) == best) view->Activate();
  }
}

void CollectionPanel::ShowFinal() {
  // Reveal starts the drops, stamps and openings on this panel too, so this stops them along with
  // it. The flag is cleared by hand because the last line of Reveal will not run any more.
  StopAllCoroutines();
  revealing_ = false;
  DestroyViews();
  // The views are rebuilt, not finished off, since a stopped animation may have left them half
  // way: content hidden, above the row, or sorted behind the panel.
  BuildItems();
  if (layoutGroup) layoutGroup->SetEnabled(true);
  if (skipObject) skipObject->SetActive(false);
}

// Must be started as a coroutine, as it spreads the entrance over many frames. The drops, stamps
// and openings run as coroutines of their own; the pauses here only set when each begins.
IEnumerator CollectionPanel::Reveal() {
  ++revealCount_;
  revealing_ = true;
  const std::vector<std::size_t> ascending = AscendingOrder();
  BuildItems();
  int32_t sortingOrder = 0;
  // The first view's order is remembered before the views are pushed back, and is later given to
  // all of them. It is 0 if there is no view or canvas.
  if (!views.empty() && views[0] && views[0]->canvas)
    sortingOrder = views[0]->canvas->sortingOrder();
  const Ref<platform::engine::Canvas> own = gameObject()->GetComponent<platform::engine::Canvas>();
  // One below the panel's own canvas, so the views stay behind it while they are laid out: a panel
  // at 10 puts them at 9.
  const int32_t behind = (own ? own->sortingOrder() : 0) - 1;
  for (const Ref<ToggleGroupState>& view : views) {
    if (!view) continue;
    if (view->contentContainer) {
      const Ref<platform::engine::Transform> t = view->contentContainer->transform();
      for (int32_t c = 0; c < t->childCount(); ++c) t->GetChild(c)->gameObject()->SetActive(false);
    }
    // Stamp and Open switch these on again, for the views whose flags ask for it.
    for (const Ref<GameObject>& go : {view->stampObject, view->openingA, view->openingB}) {
      if (go) go->SetActive(false);
    }
    if (view->canvas) view->canvas->SetSortingOrder(behind);
  }
  // Four frames for the row to be laid out, then the views move on their own.
  if (layoutGroup) layoutGroup->SetEnabled(true);
  for (int i = 0; i < 4; ++i) co_yield nullptr;
  if (layoutGroup) layoutGroup->SetEnabled(false);
  for (const Ref<ToggleGroupState>& view : views) {
    if (!view) continue;
    if (view->canvas) view->canvas->SetSortingOrder(sortingOrder);
    platform::engine::RectTransform* rect = view->gameObject()->EnsureRectTransform();
    const Vector2 at = rect->anchoredPosition();
    // The panel has a single restY, overwritten by each view in turn, so the views are expected to
    // be laid out at one height. DropIn brings them all down to it.
    restY = at.y;
    // The start height depends on the resting one: with a dropOffset of 500 and a resting height
    // of -100 a view starts at 300.
    rect->SetAnchoredPosition({at.x, dropOffset + 2.0f * at.y});
  }
  co_await platform::engine::WaitForSeconds{startDelay};
  for (std::size_t k = 0; k < ascending.size(); ++k) {
    // Not awaited, so drops overlap when dropInterval is shorter than dropDuration. With an
    // interval of zero they all start in the same frame.
    if (const Ref<ToggleGroupState>& view = views[ascending[k]]) StartCoroutine(DropIn(view));
    if (dropInterval > 0 && k + 1 < ascending.size()) {
      co_await platform::engine::WaitForSeconds{dropInterval};
    }
  }
  // Counted from the start of the last drop, not from its landing. stampPause therefore has to
  // cover dropDuration if the stamps are to hit resting views.
  co_await platform::engine::WaitForSeconds{stampPause};
  // Stamps go in list order, not in score order, and a view without FlagA costs no pause.
  for (const Ref<ToggleGroupState>& view : views) {
    if (!view || !view->FlagA) continue;
    StartCoroutine(Stamp(view));
    if (stampInterval > 0) co_await platform::engine::WaitForSeconds{stampInterval};
  }
  if (skipObject) skipObject->SetActive(false);
  for (const Ref<ToggleGroupState>& view : views) {
    if (view && view->FlagB) StartCoroutine(Open(view));
  }
  // endPause covers the openings, which are not awaited. Once it has passed, the reveal counts as
  // over even if one is still running.
  co_await platform::engine::WaitForSeconds{endPause};
  co_yield nullptr;
  revealing_ = false;
}

// The view is taken by value: a coroutine outlives the call that starts it, and a reference into
// `views` would dangle once that list is rebuilt.
IEnumerator CollectionPanel::DropIn(Ref<ToggleGroupState> view) {
  const float start = Time::time();
  platform::engine::RectTransform* rect = view->gameObject()->EnsureRectTransform();
  const float fromY = rect->anchoredPosition().y;
  bool sounded = false;
  bool particlesPlayed = false;
  // Called once ahead of the loop, so a sound without delay is heard even when dropDuration is
  // zero and the loop does not run.
  DropSoundOnce(view, 0.0f, soundDelay, sounded);
  while (view && Time::time() - start < dropDuration) {
    const float elapsed = Time::time() - start;
    DropSoundOnce(view, elapsed, soundDelay, sounded);
    const float f = elapsed / dropDuration;
    const Vector2 at = rect->anchoredPosition();
    // Unclamped, so a curve that rises above 1 carries the view past its rest and back. From 300
    // to -100, a curve value of 1.1 gives -140.
    rect->SetAnchoredPosition({at.x, Mathf::LerpUnclamped(fromY, restY, dropCurve.Evaluate(f))});
    if (f > particleThreshold && view->particles) {
      view->particles->Play();
      particlesPlayed = true;
    }
    co_yield nullptr;
  }
  if (!view) co_return;
  // The last frame inside the loop falls short of the full duration, so the exact resting height
  // is set here.
  rect->SetAnchoredPosition({rect->anchoredPosition().x, restY});
  // Covers a drop in which no frame came after particleThreshold, because of one long frame or a
  // very short duration.
  if (!particlesPlayed && view->particles) view->particles->Play();
}

// The random choices are made once, before the loop, so the stamp keeps its tilt, size and picture
// while it shrinks or grows into place.
IEnumerator CollectionPanel::Stamp(Ref<ToggleGroupState> view) {
  const float r = platform::engine::Random::Range(-stampAngleJitter, stampAngleJitter);
  const float endScale =
      1.0f + platform::engine::Random::Range(-stampScaleJitter, stampScaleJitter);
  // The shorter list sets the limit, so one index is valid in both and the two bounds come from
  // the same pair. If either list is empty, k is -1 and the picture is not turned.
  const std::size_t angles = std::min(stampAngleMin.size(), stampAngleMax.size());
  const int32_t k =
      angles > 0 ? platform::engine::Random::Range(0, static_cast<int32_t>(angles)) : -1;
  platform::engine::Color target =
      view->stampTint ? view->stampTint->color() : platform::engine::Color::white();
  target.a = 1.0f;
  // Start and end share the tint's own colour and differ in alpha alone, so the tint fades in
  // without changing hue.
  platform::engine::Color from = target;
  from.a = 0.0f;
  if (view->stampObject) view->stampObject->SetActive(true);
  if (view->stampImage) view->stampImage->transform()->SetLocalEulerAngles({0, 0, r});
  if (view->stampPicture) {
    if (!random) random = simulation::LcgRandom::CreateFromInt(0);
    view->stampPicture->SetSprite(simulation::Random::PickFromList(*random, stampSprites));
    const float angle =
        k >= 0 ? platform::engine::Random::Range(stampAngleMin[static_cast<std::size_t>(k)],
                                                 stampAngleMax[static_cast<std::size_t>(k)])
               : 0.0f;
    view->stampPicture->transform()->SetLocalEulerAngles({0, 0, angle});
  }
  if (view->stampSound) view->stampSound->Play();
  const float start = Time::time();
  while (view) {
    const float elapsed = Time::time() - start;
    // A duration of zero counts as finished at once. Since the values are applied before the loop
    // is left, the end state is still drawn: with a duration of 0.5, a frame at 0.6 gives m = 1.
    const float m = stampDuration > 0 ? std::min(elapsed / stampDuration, 1.0f) : 1.0f;
    const float s = Mathf::Lerp(stampStartScale, endScale, stampScaleCurve.Evaluate(m));
    if (view->stampObject) view->stampObject->transform()->SetLocalScale(Vector3::one() * s);
    const float a = stampAlphaCurve.Evaluate(m);
    if (view->stampImage) view->stampImage->SetColor({1, 1, 1, a});
    if (view->stampTint) view->stampTint->SetColor(platform::engine::Color::Lerp(from, target, a));
    if (elapsed >= stampDuration) break;
    co_yield nullptr;
  }
  if (!view) co_return;
  // Sets the full tint in case the alpha curve does not end at exactly 1.
  if (view->stampTint) view->stampTint->SetColor(target);
  if (view->stampPicture) view->stampPicture->gameObject()->SetActive(true);
}

// Runs three overlapping steps on one clock: scaling the wings, turning them, and sliding. `total`
// is the latest end among them: ends at 0.7, 0.3 and 1.0 give 1.0.
IEnumerator CollectionPanel::Open(Ref<ToggleGroupState> view) {
  const float total =
      std::max({wingDelay + wingDuration, scaleDelay + scaleDuration, slideDelay + slideDuration});
  if (view->openingA) view->openingA->SetActive(true);
  if (view->openingB) view->openingB->SetActive(true);
  if (view->wingA) {
    view->wingA->SetLocalEulerAngles({0, 0, wingAngle});
    view->wingA->SetLocalScale(Vector3::zero());
  }
  if (view->wingB) view->wingB->SetLocalEulerAngles({0, 0, -wingAngle});
  if (view->openSound) view->openSound->Play();
  // The heights are read once, so the slide's range stays fixed while it moves. A missing part
  // counts as height 0.
  const float wingHeight = view->wingA ? view->wingA->rect().height : 0.0f;
  const float slideHeight = view->slideA ? view->slideA->rect().height : 0.0f;
  const float start = Time::time();
  while (view) {
    const float e = Time::time() - start;
    if (e >= scaleDelay) {
      const float s = Mathf::Lerp(
          0.0f, 1.0f, scaleCurve.Evaluate(OpeningFraction(e, scaleDelay, scaleDuration)));
      for (const auto& wing : {view->wingA, view->wingB}) {
        if (wing) wing->SetLocalScale(Vector3::one() * s);
      }
    }
    if (e >= wingDelay) {
      const float a = Mathf::Lerp(wingAngle, 0.0f,
                                  wingCurve.Evaluate(OpeningFraction(e, wingDelay, wingDuration)));
      if (view->wingA) view->wingA->SetLocalEulerAngles({0, 0, a});
      // The second wing mirrors the first, and both turn towards 0.
      if (view->wingB) view->wingB->SetLocalEulerAngles({0, 0, -a});
    }
    if (e > slideDelay) {
      // Moves from one wing height below zero up to the slide's own height. With heights of 200
      // and 50, y is -75 half way.
      const float y =
          Mathf::Lerp(-wingHeight, slideHeight, OpeningFraction(e, slideDelay, slideDuration));
      for (const auto& slide : {view->slideA, view->slideB}) {
        if (slide) slide->SetAnchoredPosition({slide->anchoredPosition().x, y});
      }
    }
    // Checked after the steps, so the last frame drawn lies past the end of all three.
    if (e > total) break;
    co_yield nullptr;
  }
}

// The index comes from a listener and is checked against the current results, which a later Setup
// may have replaced by a shorter list.
void CollectionPanel::OnItemClicked(int32_t entryIndex) {
  if (entryIndex < 0 || static_cast<std::size_t>(entryIndex) >= results.entries.size()) return;
  // A copy, because the reply arrives later, when `results` may hold something else. For the same
  // reason the challenge id is copied below and not read from the panel.
  const ChallengeResultEntry entry = results.entries[static_cast<std::size_t>(entryIndex)];
  if (busyObject) busyObject->SetActive(true);
  const Ref<CollectionPanel> self(this);
  const int32_t eventId = challengeId;
  OnlineLevelSession::GetByTwoIdsAndText(eventId, entry.entryId, challengeText)
      .Then([eventId, entry](const nlohmann::json& reply) {
        // Back in the menu, the event's entry opens these results again, revealed.
        ChallengeReplay::Launch(reply, LevelLaunchInfo::CreateMode2(entry.text),
                                LaunchRequest::CreateMode3(eventId));
      })
      .Finally([self] {
        // Placed in Finally so the busy object is hidden after a failed request as well. The panel
        // may have been closed in the meantime, hence the check.
        if (self && self->busyObject) self->busyObject->SetActive(false);
      })
      .ThenOrReport();
}

// Without a returnPanel the panel just goes away. Otherwise the list it was opened from is shown
// again and refreshed, in that order.
void CollectionPanel::Close() {
  Object::Destroy(gameObject());
  if (!returnPanel) return;
  returnPanel->gameObject()->SetActive(true);
  returnPanel->RefreshAndForget();
}

}  // namespace frontend
