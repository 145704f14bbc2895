// TutorialController: the tips table and the item introductions. A tip waits on its events
// under its key in waits_; when it fires it drops every subscription of that key (on the level
// and on each attachment or link), records its key in the saved game's shown list and queues its
// hints, so it fires once per level and, once recorded, never again in that game.

#include <algorithm>

#include "frontend/app/game_session.h"
#include "frontend/core/localization.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/level/tutorial_texts.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/debug.h"
#include "simulation/campaign/campaign.h"
#include "simulation/model/level_link.h"
#include "simulation/model/level_node.h"
#include "simulation/model/storage_attachment.h"

namespace frontend {

namespace texts = tutorial_texts;
using simulation::EventSender;

// The list is read afresh on each call, so a tip recorded earlier in the same level already
// counts. The match is on the whole key: "tip.tier" does not cover "tip.tier.more".
bool TutorialController::IsTipShown(std::string_view key) const {
  const std::vector<std::string>& shown = GameSession::Options().TextListB;
  return std::find(shown.begin(), shown.end(), key) != shown.end();
}

void TutorialController::RecordTip(std::string_view key) {
  // The test keeps the list free of duplicates when a key is recorded twice.
  if (!IsTipShown(key)) GameSession::Options().TextListB.emplace_back(key);
}

// Sets every field before the hint is queued. Pass clearsOnClose as true when onShown draws a
// pointer; otherwise no OnHidden is set here and the overlay is not taken down by this hint. Only
// the text key is used here: recording the tip is the caller's task, done through fire.
void TutorialController::QueueTipHint(std::string_view templateKey, std::string_view key,
                                      std::function<void()> onShown, bool clearsOnClose,
                                      bool zoom) {
  auto hint = MakeHint(templateKey, key);
  hint->PauseGame = true;
  hint->ShowFirstButton = true;
  hint->ZoomOut = zoom;
  hint->RaiseShownEvent = true;
  hint->OnShown = std::move(onShown);
  if (clearsOnClose) hint->OnHidden = [this] { ClearOverlays(); };
  Enqueue(hint);
}

namespace {

// The packed level position of a surface column (y 0).
int64_t SurfacePoint(simulation::FixedQ16 x) {
  return simulation::FixedVector2(x, simulation::FixedQ16()).ToPacked();
}

}  // namespace

// Tips about a bought object wait in two stages: the relay reports the purchase, then the handler
// subscribes to an event of that object under the same key. Whether a tip was shown is tested
// here, at subscription, so a shown tip costs no wait at all. levelScript must be set before the
// call.
void TutorialController::SubscribeTips() {
  LevelRelay& relay = levelScript->Relay();
  // A tip that fires: its waits go, its key is recorded, then its hints come.
  auto fire = [this](std::string_view key) {
    // The keys passed in are views of constants, so key can still be read after the waits are
    // dropped.
    StopWaiting(key);
    RecordTip(key);
  };

  // T1 and T2: an attachment's spill and its second content taken out.
  struct AttachmentTip {
    std::string_view key;
    bool second;
  };
  for (const AttachmentTip& tip :
       {AttachmentTip{texts::kTipSpill, false}, AttachmentTip{texts::kTipSecondContent, true}}) {
    // Each tip is tested by itself: with T1 shown and T2 not, only T2 subscribes.
    if (IsTipShown(tip.key)) continue;
    // The purchase wait stays after the first purchase, so every attachment bought before the tip
    // fires is watched. With two attachments bought, "tip.spill" holds three waits: one on the
    // relay and one on each attachment. The first spill drops all three.
    Wait(tip.key,
         relay.StorageAttachmentBought.Subscribe(
             [this, tip, fire](EventSender, const simulation::StorageAttachmentEventArgs& e) {
               if (e.Attachment == nullptr) return;
               // Shared by both events below, whose arguments may differ in type; the wrappers
               // ignore them. The template is chosen when the tip fires, not when it subscribes.
               auto onFired = [this, tip, fire] {
                 fire(tip.key);
                 const std::string_view templateKey =
                     tip.second
                         ? (GameSession::IsCampaignNamedA() ? texts::kTemplateD : texts::kStandard)
                         : texts::kTemplateB;
                 QueueTipHint(templateKey, tip.key, nullptr, false, true);
               };
               if (tip.second) {
                 Wait(tip.key, e.Attachment->SecondDiscarded.Subscribe(
                                   [onFired](EventSender, const auto&) { onFired(); }));
               } else {
                 Wait(tip.key, e.Attachment->Spilled.Subscribe(
                                   [onFired](EventSender, const auto&) { onFired(); }));
               }
             }));
  }

  // T3: a link dug through.
  if (!IsTipShown(texts::kTipLinkDug)) {
    Wait(texts::kTipLinkDug,
         relay.LinkBought.Subscribe(
             [this, fire](EventSender, const simulation::LevelLinkEventArgs& e) {
               // Without a link there is nothing to watch; the purchase wait stays for the next
               // one.
               if (e.Link == nullptr) return;
               Wait(texts::kTipLinkDug,
                    e.Link->DigCompleted.Subscribe([this, fire](EventSender, const auto&) {
                      fire(texts::kTipLinkDug);
                      QueueTipHint(texts::kTemplateF, texts::kTipLinkDug, nullptr, false, true);
                    }));
             }));
  }

  // T4: Update watches the money.
  if (!IsTipShown(texts::kTipLowMoney)) lowMoneyTipPending = true;

  // T5: a tier bought; at the tier limit the tip only stops waiting, for this level.
  if (!IsTipShown(texts::kTipTier)) {
    Wait(texts::kTipTier, relay.TierBought.Subscribe(
                              [this, fire](EventSender, const simulation::TierBoughtEventArgs&) {
                                // The key is not recorded on this path, so a later level can wait
                                // for this tip again.
                                if (levelScript->Query().IsTierLimitReached()) {
                                  StopWaiting(texts::kTipTier);
                                  return;
                                }
                                fire(texts::kTipTier);
                                auto first = MakeHint(texts::kTemplateG, texts::kTipTier);
                                first->PauseGame = first->ShowFirstButton = first->ZoomOut = true;
                                first->RaiseShownEvent = true;
                                first->OnShown = [this] {
                                  // Tested when the hint is shown, not when it is queued. Without
                                  // the element the hint still shows its text, only without a
                                  // pointer.
                                  if (hudElementD) PointAtRect(*hudElementD, -1, 0.5f);
                                };
                                first->OnHidden = [this] { ClearOverlays(); };
                                Enqueue(first);
                                // Only "tip.tier" is recorded. The key of this second text never
                                // enters the shown list, so the two hints come or stay away
                                // together.
                                QueueTipHint(texts::kTemplateG, texts::kTipTierMore, nullptr, false,
                                             true);
                              }));
  }

  // T6 and T7: an attachment placed while the player owns the item: the first hint points at
  // the new attachment (T6) or at its root node (T7).
  const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
  // Holds the local campaign by reference, so it may be called only while this method runs. The
  // handlers below must not capture it.
  auto owns = [&campaign](std::string_view item) {
    // The participants are tested before Player() is asked for; without a campaign or a
    // participant no item counts as owned.
    if (!campaign || campaign->Participants.empty()) return false;
    const std::vector<std::string>& owned = campaign->Player().OwnedItems;
    return std::find(owned.begin(), owned.end(), item) != owned.end();
  };
  struct ItemTip {
    // key is what is waited on and recorded, item is what the player must own, and first and
    // second are the text keys of the two hints.
    std::string_view key, item, first, second;
    bool atRootNode;
  };
  for (const ItemTip& tip : {ItemTip{texts::kTipItemSix, texts::kItemSix, texts::kTipItemSixA,
                                     texts::kTipItemSixB, false},
                             ItemTip{texts::kTipItemSeven, texts::kItemSeven, texts::kTipItemSevenA,
                                     texts::kTipItemSevenB, true}}) {
    // Ownership is tested once, at subscription. An item gained later in the level does not start
    // its tip until this method runs again.
    if (IsTipShown(tip.key) || !owns(tip.item)) continue;
    // One stage is enough here: the purchase itself fires the tip, so no wait on the attachment is
    // needed.
    Wait(tip.key,
         relay.StorageAttachmentBought.Subscribe(
             [this, tip, fire](EventSender, const simulation::StorageAttachmentEventArgs& e) {
               if (e.Attachment == nullptr) return;
               fire(tip.key);
               // Worked out at the purchase and captured by value, so the hint does not need the
               // attachment when it is shown later. T7 falls back to the surface point when the
               // attachment has no root node.
               const int64_t cell = tip.atRootNode && e.Attachment->RootNode() != nullptr
                                        ? e.Attachment->RootNode()->Position.ToPacked()
                                        : SurfacePoint(e.Attachment->X);
               QueueTipHint(
                   texts::kTemplateF, tip.first,
                   [this, cell] { PointAtGrid(cell, 0, 20.0f, 0.7f); }, true, true);
               // This hint draws no pointer, and the first one clears its own on closing, so no
               // clearing is asked for.
               QueueTipHint(texts::kTemplateF, tip.second, nullptr, false, true);
             }));
  }
}

// The tips that depend on the campaign: T8 and T9 when campaignB is true, T10 otherwise. They
// follow the same rules as SubscribeTips: shown tips are skipped, and a firing tip drops its waits
// before its hint is queued.
void TutorialController::SubscribeCampaignTips(bool campaignB) {
  LevelRelay& relay = levelScript->Relay();
  auto fire = [this](std::string_view key) {
    StopWaiting(key);
    RecordTip(key);
  };
  if (campaignB) {
    // T8: a link's upgrade started.
    if (!IsTipShown(texts::kTipLinkUpgrade)) {
      // Links are watched from their purchase on, so the tip comes for whichever watched link
      // starts an upgrade first.
      Wait(texts::kTipLinkUpgrade,
           relay.LinkBought.Subscribe([this, fire](EventSender,
                                                   const simulation::LevelLinkEventArgs& e) {
             if (e.Link == nullptr) return;
             Wait(texts::kTipLinkUpgrade,
                  e.Link->UpgradeStarted.Subscribe([this, fire](EventSender, const auto&) {
                    fire(texts::kTipLinkUpgrade);
                    QueueTipHint(texts::kTemplateA, texts::kTipLinkUpgrade, nullptr, false, true);
                  }));
           }));
    }
    // T9: a scanner set off.
    if (!IsTipShown(texts::kTipScanner)) {
      Wait(texts::kTipScanner,
           relay.MovingObjectCreated.Subscribe(
               [this, fire](EventSender, const simulation::MovingObjectEventArgs&) {
                 fire(texts::kTipScanner);
                 QueueTipHint(
                     texts::kStandard, texts::kTipScanner,
                     [this] {
                       // The button and its graphic are looked up when the hint is shown. If
                       // either is missing, or the transform is not a RectTransform, the hint
                       // appears without a pointer.
                       if (hudButtonG && hudButtonG->targetGraphic) {
                         const auto rect = hudButtonG->targetGraphic->transform()
                                               .As<platform::engine::RectTransform>();
                         if (rect) PointAtRect(*rect, 0, 1.0f);
                       }
                     },
                     true, true);
               }));
    }
    // Keeps T10 out of this campaign.
    return;
  }
  // T10: a link's upgrade completed.
  if (!IsTipShown(texts::kTipLinkUpgraded)) {
    Wait(texts::kTipLinkUpgraded,
         relay.LinkBought.Subscribe([this, fire](EventSender,
                                                 const simulation::LevelLinkEventArgs& e) {
           if (e.Link == nullptr) return;
           // Waits for the end of the upgrade, where T8 waits for its start. If no watched link
           // completes one, the key stays unrecorded and the tip can come in a later level.
           Wait(texts::kTipLinkUpgraded,
                e.Link->UpgradeCompleted.Subscribe([this, fire](EventSender, const auto&) {
                  fire(texts::kTipLinkUpgraded);
                  QueueTipHint(texts::kTemplateD, texts::kTipLinkUpgraded, nullptr, false, true);
                }));
         }));
  }
}

// ---- Item introductions ----

const TutorialAction* TutorialController::FindItemAction(std::string_view itemName) const {
  // For "cheap-scanners" this looks up "item:cheap-scanners", the action of the description hint;
  // FindTutorialAction with the bare name finds that of the second hint.
  const auto it =
      tutorialActions.find(std::string(texts::kItemActionPrefix) + std::string(itemName));
  // The pointer leads into tutorialActions, so it must not be kept across BuildTutorialActions,
  // which clears the map.
  return it == tutorialActions.end() ? nullptr : &it->second;
}

const TutorialAction* TutorialController::FindTutorialAction(std::string_view key) const {
  const auto it = tutorialActions.find(key);
  return it == tutorialActions.end() ? nullptr : &it->second;
}

// Fills the map that IntroduceOwnedItems reads, so it has to run first; otherwise the hints come
// without their actions.
void TutorialController::BuildTutorialActions() {
  tutorialActions.clear();
  // The steps are tied to positions in kActionKeys: reordering that array would give an item
  // another item's step.
  const auto& keys = texts::kActionKeys;
  tutorialActions[std::string(keys[0])].onShown = [this] { ItemButtonStep(hudButtonA); };
  tutorialActions[std::string(keys[1])].onShown = [this] { RefundNextSurfaceObject(); };
  tutorialActions[std::string(keys[2])].onShown = [this] { ItemButtonStep(hudButtonB); };
  TutorialAction& reveal = tutorialActions[std::string(keys[3])];
  // IntroduceOwnedItems turns this into PauseGame = false, so the game goes on while the hint is
  // open.
  reveal.keepsTimeRunning = true;
  reveal.onShown = [this] { RefundNextRevealTimer(); };
  TutorialAction& wagons = tutorialActions[std::string(keys[4])];
  wagons.showsContinueButton = true;
  // Replaces the key that would be built from the prefix: "item.use.pump-licence" becomes
  // "item.use.pump-licence.wagons".
  wagons.textKeyOverride = std::string(texts::kActionOverrideText);
  wagons.onShown = [this] {
    if (hudElementD) PointAtRect(*hudElementD, -1, 0.5f);
  };
  // Built once and held by the action; IntroduceOwnedItems queues this same object straight after
  // the action's own hint.
  wagons.followUpHint = MakeHint(texts::kTemplateG, texts::kActionFollowUpText);
  wagons.followUpHint->OnHidden = [this] { ClearOverlays(); };
  wagons.followUpHint->PauseGame = wagons.followUpHint->ShowFirstButton = true;
  wagons.followUpHint->ZoomOut = true;
}

// Queues up to two hints for each owned item not yet introduced, each followed by its action's
// follow-up if there is one. For "cheap-scanners" the texts are "item.intro.cheap-scanners", with
// the hudButtonA step, then "item.use.cheap-scanners", with the refund. Returns true only if at
// least one hint was queued.
bool TutorialController::IntroduceOwnedItems() {
  const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
  if (!campaign || campaign->Participants.empty()) return false;
  std::vector<std::string>& introduced = GameSession::Options().TextListA;
  bool queued = false;
  // Copied: the hints' actions may change the campaign's lists.
  const std::vector<std::string> owned = campaign->Player().OwnedItems;
  for (const std::string& name : owned) {
    // Names are added at the end of each pass, so a name owned twice is introduced once.
    if (std::find(introduced.begin(), introduced.end(), name) != introduced.end()) continue;
    // The description hint, with the action found under the prefixed name.
    const std::string description = std::string(texts::kItemDescriptionPrefix) + name;
    // A missing text is a normal case: the item gets no description hint, and its action is not
    // looked up.
    if (Localization::HasKey(description)) {
      const TutorialAction* action = FindItemAction(name);
      if (action == nullptr) {
        platform::engine::Debug::LogError("TutorialController: no action for the item '" + name +
                                          "'");
      }
      auto hint = MakeHint(texts::kStandard, description);
      hint->OnHidden = [this] { ClearOverlays(); };
      hint->ShowFirstButton = true;
      hint->ZoomOut = true;
      hint->PauseGame = true;
      // An action replaces the defaults set above. Without one the error is logged, but the hint
      // still comes, pausing the game and showing its button.
      if (action != nullptr) {
        hint->OnShown = action->onShown;
        hint->PauseGame = !action->keepsTimeRunning;
        hint->ShowFirstButton = action->showsContinueButton;
      }
      Enqueue(hint);
      if (action != nullptr && action->followUpHint) Enqueue(action->followUpHint);
      queued = true;
    }
    // The second hint, with the action found under the name itself.
    const TutorialAction* entry = FindTutorialAction(name);
    // Two cases: "low-rates" has no entry, so its key is "item.use.low-rates"; "pump-licence" has
    // an entry with an override, which is used whole, without the prefix.
    const std::string second = entry != nullptr && entry->textKeyOverride
                                   ? *entry->textKeyOverride
                                   : std::string(texts::kItemSecondPrefix) + name;
    if (Localization::HasKey(second)) {
      auto hint = MakeHint(texts::kStandard, second);
      hint->OnHidden = [this] { ClearOverlays(); };
      hint->PauseGame = true;
      hint->ShowFirstButton = true;
      hint->ZoomOut = true;
      if (entry != nullptr) {
        hint->OnShown = entry->onShown;
        // For "survey-team" keepsTimeRunning is true, so PauseGame goes from true to false here.
        hint->PauseGame = !entry->keepsTimeRunning;
        hint->ShowFirstButton = entry->showsContinueButton;
      }
      Enqueue(hint);
      if (entry != nullptr && entry->followUpHint) Enqueue(entry->followUpHint);
      queued = true;
    }
    // Recorded once its hints are queued, not when they are seen, and also when neither text
    // exists. The item is passed over on later calls in every case.
    introduced.push_back(name);
  }
  return queued;
}

}  // namespace frontend
