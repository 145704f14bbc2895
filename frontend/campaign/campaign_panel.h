#pragma once

// CampaignPanel: the base of the campaign screen's panels, one per kind. It unlocks by campaign
// round (gone while the round is two or more before its record's required round, a lock marker
// one round before), shows an attention badge that follows the player's state and the screen's
// open guards, opens only through its own opening hint (the pointer travels to the panel, the
// hint shows, then the panel opens), builds its frame from a prefab on the first open and adopts
// the frame's texts and buttons, and fills its entries from PanelEntryDetails values, each guarded
// by the named conditions of its registry. Subclasses override the virtual steps and call the
// base first.
//
//   panel->kind = CampaignPanel::Kind::Hub;   // its record is "hub" (CampaignPanelRecords)
//   screen->ShowPanel(panel->kind);           // Show -> QueueOpenHint -> Open, when the hint shows
//   panel->AddEntry({"entry", "", 1, "Play", ...});
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/event.h"
#include "frontend/campaign/campaign_panel_records.h"
#include "frontend/ui/widgets/ui_vertex_effect.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class CampaignUI;
class CampaignPanelFrame;
class PanelEntry;
struct HintItem;

using PanelCondition = std::function<bool()>;

// The named conditions that can refuse a panel's entries.
class PanelEntryList {
 public:
  void Register(const std::string& key, PanelCondition condition);
  const std::map<std::string, std::vector<PanelCondition>>& Conditions() const {
    return conditions_;
  }

 private:
  std::map<std::string, std::vector<PanelCondition>> conditions_;
};

// One entry to add.
struct PanelEntryDetails {
  std::string PrefabKey;
  std::string ConditionKey;
  int32_t Id = 0;
  std::string Label;
  // Shown as the panel's title while the entry is selected.
  std::string SelectedTitle;
  std::string ClickArgument;
  platform::engine::Ref<platform::engine::Sprite> Icon;
  // What confirming the selected entry does.
  std::function<void()> ConfirmAction;
  std::function<void()> Click;
  std::function<void()> SecondClick;
};

class CampaignPanel : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignPanel);

  // The panel kinds; the lower-case name is the id of the panel's record. 0: no panel.
  enum class Kind : int32_t {
    None = 0,
    Offers = 1,
    Shop = 2,
    Artifacts = 3,
    Hub = 4,
    Records = 5,
    Bank = 6,
    Cards = 7,
    Auction = 8,
  };
  static std::string KindId(Kind kind);

  // Captions of a collapsed panel, by kind.
  static constexpr const char* kCollapsedCaptionPrefix = "campaign.collapsed.";

  Kind kind = Kind::None;
  base::Event<> Opened;
  // Raised by Close (the panel's confirm).
  base::Event<> Closed;
  base::Event<> EntrySelected;

  // Scene wiring (texts and buttons from the frame once it is built).
  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> hintCaptionText;
  platform::engine::Ref<platform::engine::Text> descriptionText;
  platform::engine::Ref<platform::engine::Text> captionText;
  platform::engine::Ref<platform::engine::GameObject> badge;
  platform::engine::Ref<platform::engine::RectTransform> pointerMark2;
  TailAnchors pointerMarks;
  // The screen's shared pointer effect (stored by Show) and the look it is given when it points.
  platform::engine::Ref<UiVertexEffect> pointerEffect;
  platform::engine::Color pointerEffectLook{1.0f, 1.0f, 1.0f, 0.35f};
  platform::engine::Ref<platform::engine::RectTransform> firstAnchor;
  platform::engine::Ref<platform::engine::RectTransform> secondAnchor;
  bool usesPointer = true;
  platform::engine::Ref<platform::engine::GameObject> icon;
  platform::engine::Ref<platform::engine::Behaviour> highlightOn;
  platform::engine::Ref<platform::engine::Behaviour> highlightOff;
  platform::engine::Ref<platform::engine::Prefab> framePrefab;
  platform::engine::Ref<platform::engine::Transform> frameParent;
  platform::engine::Ref<CampaignPanelFrame> frame;
  platform::engine::Ref<platform::engine::Transform> entryContainer;
  platform::engine::Ref<platform::engine::AudioClip> highlightOnSound;
  platform::engine::Ref<platform::engine::AudioClip> highlightOffSound;
  platform::engine::Ref<platform::engine::Button> confirmControl;
  platform::engine::Ref<platform::engine::Button> cancelControl;
  // Entry prefabs by key.
  std::map<std::string, platform::engine::Ref<platform::engine::Prefab>> entryPrefabs;
  CampaignUI* screen = nullptr;
  platform::engine::Ref<platform::engine::GameObject> lockMarker;
  // Game objects are switched active, behaviours enabled, with the unlock.
  std::vector<platform::engine::Ref<platform::engine::Object>> unlockLinked;

  // State.
  std::map<int32_t, std::function<void()>> entryActions;
  std::map<int32_t, std::string> entryTitles;
  std::function<void()> selectedAction;
  std::vector<platform::engine::Ref<PanelEntry>> entries;
  bool unlocked = false;
  const CampaignPanelRecord* panelRecord = nullptr;
  const simulation::TextKeyRecord* hintRecord = nullptr;
  // Asked before another panel may replace this open one.
  std::function<bool()> availability;
  std::vector<std::function<void()>> clearCallbacks;
  PanelEntryList conditions;

  // --- overridable steps ---
  virtual bool IsNewThisRound() const;
  // Subscribes the badge to the screen and finds the records.
  void Awake() override;
  // The start step: unlock by round, texts, the click that opens the panel.
  virtual void UpdateVisibility();
  virtual void RefreshBadge();
  virtual void OnFrameBuilt() {}
  virtual void OnEntryClicked(int32_t id, const std::string& argument);
  virtual void RefreshContent(bool) {}
  // Confirm.
  virtual void Close();
  // Cancel.
  virtual void HideContent();
  virtual void HideFrame();
  virtual void Show(bool flag);
  // Points the screen's pointer effect from the frame's nearest mark at the panel (mark 3 only
  // with the flag), when the frame stands above it.
  void PointEffectAtPanel(bool flag);
  virtual std::string GetTitle() const;

  void RaiseEntrySelected();
  void ShowIcon();
  void HideIcon();
  void BuildHeader();
  void RefreshTexts();
  void SelectEntry(int32_t id, const std::string& caption);
  void Clear();
  void RefreshState();
  void SetContentVisible(bool visible);
  void SetDetailsVisible(bool visible);
  void SetHighlight(bool on);
  void ClearHighlight() { SetHighlight(false); }
  // A hint's pointer path at the panel: from a random point between the two anchors to the
  // frame graphic's x at the second anchor's height, in the pointer's frame (the tile's
  // lower-left corner, where the finger is anchored).
  void HintPoints(platform::engine::Vector3& start, platform::engine::Vector3& end) const;
  // A hint at the panel, on its pointer path, that lights the panel while the pointer is out.
  std::shared_ptr<HintItem> MakeHintItem();
  void QueueOpenHint(bool flag);
  // Whether the item is this panel's own opening hint (the pointer that stands for the open
  // panel), as against a text hint that happens to point at it.
  bool IsOpenHint(const HintItem& item) const { return openHint_.lock().get() == &item; }
  void Open(bool flag);
  void SetUnlocked(bool flag);
  int32_t RequiredRound() const;
  void UpdateForParticipant(bool flag);
  bool IsBadgeShown() const;
  bool IsBadgeWaiting() const { return badgeWaiting_; }
  void AddEntry(PanelEntryDetails details);
  // The campaign screen opens this panel (the click of its object).
  void ShowSelf();

 protected:
  void Start() override { UpdateVisibility(); }
  void Update() override;
  void OnDestroy() override;

 private:
  platform::engine::IEnumerator WaitThenShowBadge();

  base::Subscription stateChanged_;
  platform::engine::Coroutine badgeRoutine_;
  bool badgeWaiting_ = false;
  std::weak_ptr<HintItem> openHint_;
};

}  // namespace frontend
