#pragma once

// One result of an online event in the event result view (CollectionPanel): the participant's
// name, the result's count and texts, its rank, and the parts the view's reveal animates (the
// drop-in particles and sound, the stamp, the two wings and sliding bands that open the best
// result). The view fills it and gives it the click; the reveal moves its parts.
//
//   view->ShowUser(userId);        // the name follows from the service; the player's own wants
//   view->SetCount(score);         // a stamp (FlagA)
//   view->Activate();              // the best result (FlagB): its two opening objects show
//
// Main thread only; every part may be missing (a missing one is skipped).

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/event_interfaces.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class ToggleGroupState final : public platform::engine::MonoBehaviour,
                               public platform::engine::IPointerEnterHandler,
                               public platform::engine::IPointerExitHandler {
 public:
  ENGINE_COMPONENT(ToggleGroupState);

  // ---- Parts ----
  platform::engine::Ref<platform::engine::Canvas> canvas;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;
  platform::engine::Ref<platform::engine::ParticleSystem> particles;
  // Its children are hidden while the view drops in.
  platform::engine::Ref<platform::engine::GameObject> contentContainer;
  platform::engine::Ref<platform::engine::GameObject> decoration;
  platform::engine::Ref<platform::engine::GameObject> openingA;
  platform::engine::Ref<platform::engine::GameObject> openingB;
  platform::engine::Ref<platform::engine::RectTransform> wingA;
  platform::engine::Ref<platform::engine::RectTransform> wingB;
  platform::engine::Ref<platform::engine::RectTransform> slideA;
  platform::engine::Ref<platform::engine::RectTransform> slideB;
  platform::engine::Ref<platform::engine::Image> stampImage;
  platform::engine::Ref<platform::engine::Graphic> stampTint;
  platform::engine::Ref<platform::engine::Image> stampPicture;
  platform::engine::Ref<platform::engine::GameObject> stampObject;
  platform::engine::Ref<platform::engine::AudioSource> stampSound;
  platform::engine::Ref<platform::engine::AudioSource> openSound;
  platform::engine::Ref<platform::engine::Button> button;
  platform::engine::Ref<platform::engine::Text> nameText;
  platform::engine::Ref<platform::engine::Text> countText;
  platform::engine::Ref<platform::engine::Text> itemText;
  platform::engine::Ref<platform::engine::Text> rankText;
  // Shown while the view's click fetches its game (the panel's).
  platform::engine::Ref<platform::engine::GameObject> busyObject;

  // ---- State ----
  // Wants a stamp: the signed-in player's own result.
  bool FlagA = false;
  // The best result (Activate).
  bool FlagB = false;
  int32_t UserId = -1;
  int32_t Amount = 0;
  int32_t Count = 0;
  int32_t Rank = 0;
  std::string ItemText;
  std::string Message;

  void ShowUser(int32_t userId);
  // Back to an empty view: no flags, no texts, no stamp.
  void Reset();
  void SetAmount(int32_t amount) { Amount = amount; }
  void SetCount(int32_t count);
  void SetText(std::string text);
  // The view's only click listener.
  void SetListener(std::function<void()> onClick);
  // The text shown in the target while the pointer is over the view.
  void SetMessage(const platform::engine::Ref<platform::engine::Text>& target, std::string text);
  void SetRank(int32_t rank);
  void Activate();

  void OnPointerEnter(platform::engine::PointerEventData& e) override;
  void OnPointerExit(platform::engine::PointerEventData& e) override;

 private:
  platform::engine::Ref<platform::engine::Text> messageTarget_;
};

}  // namespace frontend
