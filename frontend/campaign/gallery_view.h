#pragma once

// GalleryView: the campaign's gallery, opened over the campaign screen: numbered slots in rows
// of five, one entry at a time in the details (picture, name, description, "n of m"), previous
// and next over the unlocked entries. An entry stays locked until the campaign reaches its stage
// or round or the player owns its shop item; an entry the player cannot see yet can be bought
// for kUnlockPrice. The saved game's flags remember which entries were viewed; viewing all
// twenty unlocks kAllViewedAchievement.
//
//   view->Setup(GameSession::RunningSaveGame());
//   view->ShowEntry(0);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/core/save_game.h"
#include "frontend/ui/widgets/replay_preview_image.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

struct GalleryEntry {
  std::string DescriptionKey;
  // Empty: no name.
  std::string NameKey;
  platform::engine::Ref<platform::engine::Sprite> Preview;
  std::shared_ptr<const ReplayPreviewData> PreviewData;
  // Empty: none. Decides alone when set.
  std::string RequiredItem;
  // -1: none.
  int32_t RequiredStageA = -1;
  int32_t RequiredStageB = -1;
  int32_t RequiredRound = -1;
};

// The gallery the campaign screen shows.
const std::vector<GalleryEntry>& CampaignGalleryEntries();

namespace gallery {
bool IsLocked(const GalleryEntry& entry, const simulation::Campaign& campaign, bool useStageB);
// The nearest unlocked index before (step -1) or after (step +1) index, or -1.
int32_t NeighbourUnlocked(const std::vector<bool>& locked, int32_t index, int32_t step);
}  // namespace gallery

class GallerySlotButton final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(GallerySlotButton);

  platform::engine::Ref<platform::engine::Button> unavailableButton;
  platform::engine::Ref<platform::engine::Button> numberedButton;
  platform::engine::Ref<platform::engine::Text> numberText;
  bool available = false;
  bool locked = false;

  void Setup(bool isLocked, bool isAvailable, int32_t index, std::function<void(int32_t)> callback);
  void SetupBySeenFlag(const std::vector<bool>& viewed, bool unavailableLook, int32_t index,
                       std::function<void(int32_t)> callback);
  void ClearListeners();

 private:
  void ShowByAvailability(int32_t index, std::function<void(int32_t)> callback);
};

class GalleryView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(GalleryView);

  static constexpr const char* kPrefabPath = "Campaign/Gallery";
  static constexpr int32_t kUnlockPrice = 200;
  static constexpr std::size_t kFullGallery = 20;
  static constexpr std::string_view kAllViewedAchievement = "campaign.gallery_complete";
  static constexpr const char* kHeadingKey = "campaign.gallery.heading";
  static constexpr const char* kTitleKey = "campaign.gallery.title";
  static constexpr const char* kOfferPoorKey = "campaign.gallery.offer.poor";
  static constexpr const char* kOfferKey = "campaign.gallery.offer";

  bool skipAvailabilityCheck = false;
  bool useRequiredStageB = false;
  std::vector<platform::engine::Ref<platform::engine::Transform>> rowContainers;
  std::vector<GalleryEntry> entries;
  platform::engine::Ref<platform::engine::Prefab> slotPrefab;
  platform::engine::Ref<platform::engine::GameObject> detailsPanel;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  platform::engine::Ref<platform::engine::AudioClip> unlockClip, closeClip, stepClip, repeatClip,
      openClip;
  platform::engine::Ref<platform::engine::Image> previewImage;
  platform::engine::Ref<ReplayPreviewImage> replayPreview;
  platform::engine::Ref<platform::engine::GameObject> previousButton;
  platform::engine::Ref<platform::engine::GameObject> nextButton;
  platform::engine::Ref<platform::engine::GameObject> lockDecoration1;
  platform::engine::Ref<platform::engine::GameObject> lockDecoration2;
  platform::engine::Ref<platform::engine::GameObject> offerPanel;
  platform::engine::Ref<platform::engine::GameObject> unlockedMarker;
  platform::engine::Ref<platform::engine::GameObject> entryContent;
  platform::engine::Ref<platform::engine::Text> headingText;
  platform::engine::Ref<platform::engine::Text> descriptionText;
  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> nameText;
  platform::engine::Ref<platform::engine::Text> unlockedNumberText;
  std::vector<platform::engine::Ref<GallerySlotButton>> slots;
  int32_t currentStage = -1;
  int32_t shownIndex = 0;
  int32_t slotsPerRow = 5;

  void Setup(std::shared_ptr<SaveGame> save);
  void ShowEntry(int32_t index);
  void ShowEntryWithSound(int32_t index);
  void ShowPrevious();
  void ShowNext();
  void ShowAgain();
  // False, changing nothing, when the player has less than the price.
  bool Unlock();
  void HideDetails();
  void Close();
  int32_t EntryCount() const { return static_cast<int32_t>(entries.size()); }

 private:
  void Play(const platform::engine::Ref<platform::engine::AudioClip>& clip);
  std::vector<bool> LockedFlags() const;
  static void SetActive(const platform::engine::Ref<platform::engine::GameObject>& go, bool on);

  std::shared_ptr<SaveGame> save_;
};

}  // namespace frontend
