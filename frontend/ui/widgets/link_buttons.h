#pragma once

// Two components that panels wire to their buttons and event triggers. LinkButtons opens the
// game's three fixed web pages in the system's browser, one operation per page; SoundTrigger
// plays its sound from the start and its animator's kTriggeredState together.
//
//   button->onClick.AddListener([links] { links->OpenFirstLink(); });
//   trigger->AddListener(EventTriggerType::PointerClick, [sound](BaseEventData&) { sound->Play();
//   });

#include <string_view>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/animator.h"

namespace frontend {

class LinkButtons final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LinkButtons);

  // The pages: the privacy policy, the terms of use and the support page.
  static constexpr std::string_view kFirstLink = "https://deposits.example/privacy";
  static constexpr std::string_view kSecondLink = "https://deposits.example/terms";
  static constexpr std::string_view kThirdLink = "https://deposits.example/support";

  void OpenFirstLink();
  void OpenSecondLink();
  void OpenThirdLink();
};

class SoundTrigger final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SoundTrigger);
  static constexpr std::string_view kTriggeredState = "Triggered";

  platform::engine::Ref<platform::engine::Animator> animator;
  platform::engine::Ref<platform::engine::AudioSource> audioSource;

  // Either part may be missing; the other still plays.
  void Play();
};

}  // namespace frontend
