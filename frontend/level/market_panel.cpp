/*
 * Shows one simulation market in the world and turns taps, held buttons and picker choices into
 * market commands. Bind comes first: until it has found a market, Update and Act return early. The
 * input paths meet in Act, which asks the simulation before it issues anything, and the result
 * comes back through the TimedObjectRouted event and a fresh WagonCount. The isOpen_ flag chooses
 * between the row of labels and the single count, and Update decides when the controls collapse.
 * The neighbour-number switch lives outside the instances, so panels share it.
 */
#include "frontend/level/market_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "frontend/app/achievements.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/pointer_util.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/placement_button.h"
#include "frontend/level/tutorial_controller.h"
#include "frontend/util/game_object_extensions.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/collider_2d.h"
#include "simulation/model/command_type.h"
#include "simulation/model/level_state.h"
#include "simulation/model/market.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Ref;
using platform::engine::Vector3;

namespace {

// These values go to CanQueueMarketAction as well as to ActionCode, so they must agree with the
// modes the simulation expects.
constexpr int32_t kSendMode = 2;
constexpr int32_t kCallBackMode = 1;

struct NeighbourNumbers {
  bool show = true;
};

// Switches the component's whole object and skips an empty reference, so a prefab may leave
// controls out.
template <class T>
void SetActiveOf(const Ref<T>& component, bool on) {
  if (component) component->gameObject()->SetActive(on);
}

// The command of a market action: 151 / 152 send to and call back from the first market, 153 /
// 154 the second.
simulation::CommandType ActionCode(int32_t marketIndex, int32_t mode) {
  // The call-back code follows its send code: index 1 with kCallBackMode gives 153 + 1 = 154. An
  // index other than 0 counts as the second market.
  const int32_t base = marketIndex == 0 ? 151 : 153;
  return static_cast<simulation::CommandType>(mode == kSendMode ? base : base + 1);
}

}  // namespace

bool MarketPanel::ShowNeighbourNumbers() {
  return platform::engine::EngineLocal<NeighbourNumbers>::Get().show;
}

// Changes the running value only and does not write the preference. Start loads the preference
// again, so a value set earlier lasts until the next panel starts.
void MarketPanel::SetShowNeighbourNumbers(bool show) {
  platform::engine::EngineLocal<NeighbourNumbers>::Get().show = show;
}

// A running total, not a rate: Update takes the difference between two hold times, so fractions
// dropped in one frame are made up in a later one. HoldCurve(0) is 1 and HoldCurve(1) is 16, so
// the first second of a hold asks for 15 repeats.
int64_t MarketPanel::HoldCurve(float t) {
  // In double and clamped: (t + 1)^4 leaves the int32 range after about 214 s of holding.
  const double u = static_cast<double>(t) + 1.0;
  const double v = std::floor(u * (u * (u * u)));
  // The negated test also catches NaN, which compares false with everything and would otherwise
  // reach the integer cast.
  if (!(v < static_cast<double>(std::numeric_limits<int32_t>::max()))) {
    return std::numeric_limits<int32_t>::max();
  }
  return v > 0.0 ? static_cast<int64_t>(v) : 0;
}

std::vector<std::string> MarketPanel::LabelTexts(int32_t labelCount, int32_t c, int32_t t,
                                                 bool neighbours) {
  // The max turns a negative count into an empty list; cast directly, it would ask for a huge
  // vector.
  std::vector<std::string> texts(static_cast<std::size_t>(std::max(0, labelCount)));
  if (labelCount == 1) {
    texts[0] = std::to_string(c);
    return texts;
  }
  // The first label carries the highest number. With 5 labels, c = 1 and t = 3, d runs from 2 to
  // -2 and the texts are 3, 2, 1, 0 and an empty one, since -1 is no count.
  const int32_t middle = (labelCount - 1) / 2;
  for (int32_t i = 0; i < labelCount; ++i) {
    const int32_t d = middle - i;
    std::string& text = texts[static_cast<std::size_t>(i)];
    if (d == 0) {
      text = std::to_string(c);
    } else if (!neighbours) {
      text.clear();
    } else if (d > 0) {
      // A number above the level's wagons stays empty. The sum is made in 64 bits so that c + d
      // cannot overflow.
      if (int64_t{t} >= int64_t{c} + d) text = std::to_string(int64_t{c} + d);
    } else if (int64_t{c} + d >= 0) {
      text = std::to_string(int64_t{c} + d);
    }
  }
  return texts;
}

// The former subscriptions and market are dropped before the checks, so a missing level or an
// index out of range leaves the panel unbound.
void MarketPanel::Bind(Ref<LevelScript> level, int32_t marketIndex) {
  levelScript_ = std::move(level);
  subscriptions_.clear();
  market_ = nullptr;
  marketIndex_ = marketIndex;
  if (!levelScript_ || !levelScript_->Query().HasLevel()) return;
  const auto& markets = levelScript_->Query().State().Markets;
  if (marketIndex < 0 || static_cast<std::size_t>(marketIndex) >= markets.size()) return;
  // A plain pointer that does not own the market; it is valid only while the level's state keeps
  // that market.
  market_ = markets[static_cast<std::size_t>(marketIndex)].get();
  if (!buildingRenderer) buildingRenderer = GetComponent<platform::engine::SpriteRenderer>();
  subscriptions_.push_back(levelScript_->Relay().TimedObjectRouted.Subscribe(
      [this](simulation::EventSender, const simulation::TimedObjectEventArgs&) {
        OnWagonChanged();
      }));
  subscriptions_.push_back(market_->Sold.Subscribe(
      [this](simulation::EventSender, const simulation::MarketEventArgs& e) {
        OnSale(e.Amount.ToFloat());
      }));
  // The panel begins in its collapsed look: the controls go off here, and ShowCount at the end
  // turns the count and the icon on.
  SetActiveOf(plusButton, false);
  SetActiveOf(minusButton, false);
  SetActiveOf(panelBackground, false);
  SetActive(openObject, false);
  // Index into the palette's colour pairs, 0 for the normal palette and 1 for the alternative one.
  const bool alt = levelScript_->UsesAltPalette();
  const int variant = alt ? 1 : 0;
  if (hasPicker) {
    for (const Ref<platform::engine::TMP_Text>& label : labels) {
      if (!label) continue;
      label->SetText("");
      label->gameObject()->SetActive(false);
    }
    if (panelIcon) {
      const Ref<platform::engine::Sprite>& icon = alt ? iconAltSprite : iconSprite;
      if (icon) panelIcon->SetSprite(icon);
    }
    if (panelBackground && levelScript_->Palette) {
      panelBackground->SetColor(levelScript_->Palette->MarketPanelColor[variant]);
    }
  } else if (hintObject && platform::engine::PlayerPrefs::GetInt(kHintSeenPreference, 0) != 0) {
    hintObject->SetActive(false);
  }
  if (levelScript_->Palette) {
    for (const Ref<platform::engine::Button>& button : {plusButton, minusButton}) {
      if (button && button->targetGraphic) {
        button->targetGraphic->SetColor(levelScript_->Palette->MarketButtonColor[variant]);
      }
    }
  }
  if (buildingRenderer) {
    if (const Ref<platform::engine::Sprite> sprite =
            BuildingSprite(alt, PlatformHelpers::IsOverseas())) {
      buildingRenderer->SetSprite(sprite);
    }
  }
  for (const Ref<platform::engine::TMP_Text>& label : labels) {
    if (label) label->SetColor(GetColor());
  }
  if (countLabel) countLabel->SetColor(GetColor());
  if (hasPicker) EnablePicker();
  // Only a warning, and binding goes on. With 4 labels the middle is index 1, which leaves one
  // label above the count and two below it.
  if (labels.size() % 2 == 0 && !labels.empty()) {
    platform::engine::Debug::LogWarning("MarketPanel: an even number of labels has no middle");
  }
  if (Muted()) {
    if (changeSound) changeSound->SetEnabled(false);
    if (sellingSound) sellingSound->SetEnabled(false);
  }
  ShowCount();
}

// The normal palette at home gives null, as does the normal palette overseas without a picker. The
// alternative palette has one overseas sprite for both kinds of panel, but at home it picks by
// hasPicker.
Ref<platform::engine::Sprite> MarketPanel::BuildingSprite(bool altPalette, bool overseas) const {
  if (!altPalette) return overseas && hasPicker ? overseasSprite : nullptr;
  if (overseas) return altOverseasSprite;
  return hasPicker ? altSpriteB : altSpriteA;
}

void MarketPanel::EnablePicker() {
  if (!picker) return;
  const Ref<MarketPanel> self(this);
  // SetCount acts only while the panel is open and Close ends that state, so a selection has an
  // effect only if it arrives before the release.
  picker->onItemSelected.AddListener(self, &MarketPanel::SetCount);
  picker->onReleased.AddListener(self, &MarketPanel::Close);
  picker->onSelectionMoved.AddListener([self](int32_t) {
    if (self) self->UpdateLabels();
  });
  RebuildPicker();
  if (levelScript_) {
    wagonAdded_ = levelScript_->Relay().TimedObjectBought.Subscribe(
        [this](simulation::EventSender, const simulation::TimedObjectEventArgs&) {
          RebuildIfMobile();
        });
  }
  // OpenAtPointer snaps the list to the market's count again whenever the controls open.
  picker->SnapTo(0);
}

void MarketPanel::RebuildPicker() {
  if (!picker || !picker->content || !levelScript_ || !levelScript_->Query().HasLevel()) return;
  countAtMarket_ = WagonCount();
  const int32_t wagons = static_cast<int32_t>(levelScript_->Query().State().TimedObjects.size());
  // One item per count, 0 to the wagons (more than one at once for a level restored with them).
  bool added = false;
  // Counts from 0 need one item more than there are wagons: 3 wagons take 4 items, 0 to 3.
  while (pickerItemPrefab && picker->ItemCount() < wagons + 1) {
    const Ref<platform::engine::GameObject> item =
        platform::engine::Object::Instantiate(pickerItemPrefab->As<platform::engine::GameObject>());
    // Without a new item ItemCount() would not grow, and the loop would never end.
    if (!item) break;
    picker->Append(item);
    added = true;
  }
  if (added) {
    NumberPickerItems();
    picker->SnapTo(0);
  }
  // Goes from the last item down, so that detaching one does not shift the indexes still to visit.
  // With 6 items and 3 wagons, items 5 and 4 go.
  for (int32_t i = picker->ItemCount() - 1; i > wagons; --i) {
    const Ref<platform::engine::Transform> item = picker->content->GetChild(i);
    // Detached at once, so the content's children no longer include it, although its destruction
    // waits for the linger time.
    item->SetParent(Ref<platform::engine::Transform>(), false);
    item->gameObject()->SetActive(false);
    platform::engine::Object::Destroy(Ref<platform::engine::Object>(item->gameObject()),
                                      kPickerItemLinger);
  }
  picker->SnapTo(countAtMarket_);
}

void MarketPanel::NumberPickerItems() {
  if (!picker || !picker->content) return;
  // A child's position is its count, so the numbering holds only while the content has no children
  // besides the items, in ascending order.
  for (int32_t i = 0; i < picker->content->childCount(); ++i) {
    const Ref<platform::engine::GameObject> item = picker->content->GetChild(i)->gameObject();
    item->SetName(std::to_string(i));
    if (const Ref<platform::engine::TMP_Text> text =
            item->GetComponentInChildren<platform::engine::TMP_Text>(true)) {
      text->SetText(item->name());
      text->SetColor(GetColor());
    }
  }
}

void MarketPanel::RebuildIfMobile() {
  if (PlatformHelpers::IsMobile()) RebuildPicker();
}

// A panel without a level counts as muted.
bool MarketPanel::Muted() const { return !levelScript_ || !levelScript_->CanPlaySounds(); }

// Asked of the simulation on every call, never cached, so it cannot drift from the level's state.
// An unbound panel reports 0.
int32_t MarketPanel::WagonCount() const {
  if (market_ == nullptr || !levelScript_ || !levelScript_->Query().HasLevel()) return 0;
  return levelScript_->Query().CountWagonsForMarket(*market_);
}

Color MarketPanel::GetColor() const {
  return levelScript_ ? levelScript_->GetPaletteColor() : Color::white();
}

// False covers an unbound panel, a level that takes no commands and an action the queue refuses.
// Update relies on this to stop its repeats.
bool MarketPanel::Act(int32_t mode) {
  if (market_ == nullptr || !levelScript_ || !levelScript_->Commands().CanIssue()) return false;
  if (!levelScript_->Query().CanQueueMarketAction(*market_, mode)) return false;
  return static_cast<bool>(levelScript_->Commands().Issue(ActionCode(marketIndex_, mode)));
}

void MarketPanel::SendWagon() { Act(kSendMode); }
void MarketPanel::CallBackWagon() { Act(kCallBackMode); }

void MarketPanel::SetCount(int32_t target) {
  if (!isOpen_ || TutorialController::MarketInputLocked) return;
  const int32_t c = WagonCount();
  const int32_t mode = target < c ? kCallBackMode : kSendMode;
  // The count is read once, before the loop. From 2 wagons, a target of 5 makes 3 sends, a target
  // of 0 makes 2 call-backs and a target of 2 does nothing. The 64-bit difference cannot overflow.
  const int64_t steps = std::llabs(int64_t{target} - int64_t{c});
  for (int64_t i = 0; i < steps; ++i) Act(mode);
}

// Resetting the time on both press and release makes every hold start at the foot of the curve.
// The action here is the press itself; Update adds only the repeats.
void MarketPanel::SetPlusHeld(bool held) {
  heldTime_ = 0.0f;
  plusHeld_ = held;
  if (held) Act(kSendMode);
}

void MarketPanel::SetMinusHeld(bool held) {
  heldTime_ = 0.0f;
  minusHeld_ = held;
  if (held) Act(kCallBackMode);
}

// Only vertical movement counts. With the default settings a drag of 50 gives 5, a drag of 4 gives
// 0.4 and is raised to 1, and a drag of 200 gives 20 and is cut to 15. The minimum must not exceed
// the maximum, as std::clamp requires.
float MarketPanel::GetDragFactor(Vector3 pointer) const {
  return std::clamp(std::fabs(pointer.y - dragStart_.y) * dragFactorScale, dragFactorMin,
                    dragFactorMax);
}

void MarketPanel::OpenAtPointer(Vector3 screenPoint) {
  if (TutorialController::MarketInputLocked || !levelScript_ || !levelScript_->Query().HasLevel()) {
    return;
  }
  // Without a main camera the node test is skipped and the panel opens.
  if (const Ref<platform::engine::Camera> camera = platform::engine::Camera::main()) {
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, 0));
    const simulation::FixedVector2 at =
        simulation::FixedVector2::FromPacked(GridMath::WorldToGrid(world.x, world.y));
    // The node under the tap has it.
    if (levelScript_->Query().FindNodeNear(at) != nullptr) return;
  }
  openCount_ = WagonCount();
  if (picker) picker->SnapTo(openCount_);
  SetActiveOf(plusButton, true);
  SetActiveOf(minusButton, true);
  // The icon and the single count give way to the row of labels; ShowCount brings them back.
  SetActiveOf(panelIcon, false);
  SetActiveOf(countLabel, false);
  SetActiveOf(panelBackground, true);
  SetActive(openObject, true);
  isOpen_ = true;
  UpdateLabels();
  // An armed placement tool lets go.
  PlacementButton::ToolChanged().Raise(PlacementButton::Sender(this), ValueEventArgs());
  PlacementButton::SetIsPlacing(false);
}

// Also serves a panel without a level, where the count and the wagons are both 0. LabelTexts gets
// the size of labels, so texts[i] exists for each label.
void MarketPanel::UpdateLabels() {
  const int32_t t = levelScript_ && levelScript_->Query().HasLevel()
                        ? static_cast<int32_t>(levelScript_->Query().State().TimedObjects.size())
                        : 0;
  const std::vector<std::string> texts =
      LabelTexts(static_cast<int32_t>(labels.size()), WagonCount(), t, ShowNeighbourNumbers());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i]) continue;
    labels[i]->gameObject()->SetActive(true);
    labels[i]->SetText(texts[i]);
  }
}

void MarketPanel::ShowCount() {
  SetActiveOf(countLabel, true);
  SetActiveOf(panelIcon, true);
  if (countLabel) countLabel->SetText(std::to_string(WagonCount()));
}

// Changes the display only and leaves isOpen_ alone; Update calls it once that flag is already
// false.
void MarketPanel::Collapse() {
  SetActiveOf(plusButton, false);
  SetActiveOf(minusButton, false);
  SetActiveOf(panelBackground, false);
  SetActive(openObject, false);
  for (const Ref<platform::engine::TMP_Text>& label : labels) {
    if (!label) continue;
    label->SetText("");
    label->gameObject()->SetActive(false);
  }
  ShowCount();
}

// The event may concern a wagon of either market, so its arguments are ignored and the count is
// read afresh.
void MarketPanel::OnWagonChanged() {
  if (!Muted() && changeSound) changeSound->Play();
  if (isOpen_) {
    SetActive(openObject, true);
    UpdateLabels();
  } else {
    ShowCount();
  }
}

void MarketPanel::OnSale(float revenue) {
  // A resume's sales all fall in one frame, long past: no burst for them.
  const bool restoring = levelScript_ && levelScript_->IsRestoring;
  if (revenue > 0.0f && saleParticles && !restoring) saleParticles->Play();
  if (market_ == nullptr || !levelScript_ || !levelScript_->Query().HasLevel()) return;
  // A replay unlocks nothing.
  if (levelScript_->Query().IsStrict() || levelScript_->IsReplay()) return;
  // The test uses the market's current price, not the revenue: 0.24 unlocks the achievement and
  // 0.25 does not.
  if (market_->Price.ToFloat() < kCheapSalePrice) Achievements::Unlock(kCheapSaleAchievement);
}

float MarketPanel::IncomingFlow() const {
  return market_ != nullptr ? market_->Delivered.Second.ToFloat() : 0.0f;
}

// One cycle takes two intervals, 0.2 s by default. The flow is tested only after the colour is
// restored, so a blink that runs to its end never leaves the price black. Clearing blinking_ lets
// Update start the next one.
platform::engine::IEnumerator MarketPanel::Blink() {
  while (market_ != nullptr && IncomingFlow() > kSellingFlow) {
    co_await platform::engine::WaitForSeconds{blinkInterval};
    if (priceLabel) priceLabel->SetColor(Color(0, 0, 0, 1));
    co_await platform::engine::WaitForSeconds{blinkInterval};
    if (priceLabel) priceLabel->SetColor(priceColour_);
  }
  blinking_ = false;
}

void MarketPanel::Start() {
  // Saved before the first blink, since a colour read during one could be the black that Blink
  // sets.
  if (priceLabel) priceColour_ = priceLabel->color();
  SetShowNeighbourNumbers(platform::engine::PlayerPrefs::GetInt(kNeighbourNumbersPreference, 1) !=
                          0);
  if (PlatformHelpers::IsMobile()) NumberPickerItems();
}

void MarketPanel::Update() {
  if (market_ == nullptr || !levelScript_ || !levelScript_->Query().HasLevel()) return;
  if (priceLabel) {
    char price[32];
    std::snprintf(price, sizeof price, "%.2f",
                  static_cast<double>(PlatformHelpers::RoundTo(2, market_->Price.ToFloat())));
    priceLabel->SetText(
        std::string(PlatformHelpers::IsOverseas() ? kOverseasPricePrefix : kDomesticPricePrefix) +
        price);
  }
  if (IncomingFlow() > kSellingFlow) {
    // Update passes here every frame while goods flow, and the flag keeps it from starting a
    // second coroutine beside the first.
    if (!blinking_) {
      blinking_ = true;
      StartCoroutine(Blink(), "Blink");
    }
    if (sellingSound && !sellingSound->isPlaying() && !Muted()) {
      sellingSound->loop = true;
      sellingSound->Play();
    }
  } else if (sellingSound) {
    // Ending the loop lets the sound play out its current pass instead of cutting it off.
    sellingSound->loop = false;
  }
  const int32_t count = WagonCount();
  const int32_t wagons = static_cast<int32_t>(levelScript_->Query().State().TimedObjects.size());
  if (minusButton) minusButton->SetInteractable(count > 0);
  // Wagons not serving this market can still be sent: with 3 wagons and a count of 3 the button is
  // off, with a count of 2 it is on.
  if (plusButton) plusButton->SetInteractable(wagons - count > 0);

  using platform::engine::Input;
  const bool pressed = Input::touchCount() > 0 || Input::GetMouseButtonDown(0);
  // A press that is not on the panel's own controls ends the open state; the next collapses.
  if (isOpen_ && Input::GetMouseButtonDown(0) && !PointerUtil::IsPointerOverUi()) isOpen_ = false;
  // A mouse press outside the UI has just cleared isOpen_, so it collapses the panel in this same
  // frame. After Close() the controls stay visible until the next press.
  if (pressed && !isOpen_) Collapse();

  if (plusHeld_ || minusHeld_) {
    // The frame's repeats are the growth of the curve. From 0.5 s to 0.6 s it goes from 5 to 6,
    // which makes one action; once both ends are clamped the difference is 0.
    const int64_t before = HoldCurve(heldTime_);
    heldTime_ += platform::engine::Time::deltaTime();
    const int64_t n = HoldCurve(heldTime_) - before;
    // Sending wins when both buttons are held.
    const int32_t mode = plusHeld_ ? kSendMode : kCallBackMode;
    // The queue takes at most two kinds of action a tick: the first refusal ends the frame's.
    for (int64_t i = 0; i < n; ++i) {
      if (!Act(mode)) break;
    }
  }
}

void MarketPanel::OnMouseUpAsButton() {
  const Vector3 mouse = platform::engine::Input::mousePosition();
  OpenAtPointer(mouse);
}

void MarketPanel::OnDestroy() {
  // The handlers hold a raw this, so they must be gone before the panel is.
  subscriptions_.clear();
  wagonAdded_.Reset();
  market_ = nullptr;
}

// The overlap test works in world units, hence the conversion first. The first hit with a panel on
// itself or a parent wins, so a collider on a child object finds its panel too.
Ref<MarketPanel> MarketPanel::AtScreenPoint(const platform::engine::Camera& camera,
                                            platform::engine::Vector2 screenPoint) {
  const Vector3 world = camera.ScreenToWorldPoint(Vector3(screenPoint.x, screenPoint.y, 0.0f));
  for (const Ref<platform::engine::Collider2D>& hit :
       platform::engine::Physics2D::OverlapPointAll(platform::engine::Vector2(world.x, world.y))) {
    if (const Ref<MarketPanel> panel = hit->GetComponentInParent<MarketPanel>()) return panel;
  }
  return nullptr;
}

}  // namespace frontend
