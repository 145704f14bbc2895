#pragma once

// Small components of the menu screens:
// - NoticePages steps a two-page notice and offers three shortcuts into the account SDK.
// - VersionLabel shows the application version behind a fixed prefix, at start.
// - VersionText shows the build's configuration, data version and build number, at start.
//
//   notice->NextPage();               // first page -> second page -> the follow-up object
//   NoticePages::OpenSdkPageA();      // the SDK's start operation with kSdkActionA
//
// Main thread only.

#include <string>
#include <string_view>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class NoticePages final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(NoticePages);

  static constexpr std::string_view kSdkActionA = "notice";
  static constexpr std::string_view kSdkActionB = "agreement";

  platform::engine::Ref<platform::engine::GameObject> target;
  platform::engine::Ref<platform::engine::GameObject> firstPage;
  platform::engine::Ref<platform::engine::GameObject> secondPage;
  platform::engine::Ref<platform::engine::GameObject> followUp;

  void HideTarget();
  void ShowFirstPage();
  void NextPage();
  static void OpenSdkPageA();
  static void OpenSdkPageB();
  // The SDK's variant login that answers through a callback; the answer is logged.
  static void OpenSdkWithCallback();
};

class VersionLabel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(VersionLabel);

  static constexpr std::string_view kPrefix = "v";

  platform::engine::Ref<platform::engine::Text> label;

 protected:
  void Start() override;
};

class VersionText final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(VersionText);

  // Filled with the build tag, the data version and the build number.
  static constexpr std::string_view kFormat = "{} data {} build {}";

  platform::engine::Ref<platform::engine::Text> versionLabel;

  void Refresh();

 protected:
  void Start() override { Refresh(); }
};

}  // namespace frontend
