#pragma once

// DebugBuildRoot: the root of debug-only content. It exists only in a debug build
// (Debug::isDebugBuild), once, kept across scene loads, and keeps the engine's developer console
// hidden. In any other build it destroys itself with its children before the first frame ends.
//
// DebugInfoOverlay: a hidden text panel that LeftControl + LeftAlt + U opens in a debug build;
// while open it shows the online service's address, sign-in, pending requests, service flag and
// the signed-in user with every credential masked. Nothing closes it here; while it is open the
// main menu does not count as idle (DebugTools). It does nothing outside a debug build.

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/app/online_service.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class DebugBuildRoot final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(DebugBuildRoot);

  static void HideDeveloperConsole();

 protected:
  void Awake() override;
  void Update() override { HideDeveloperConsole(); }
};

class DebugInfoOverlay final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(DebugInfoOverlay);

  static constexpr std::string_view kMask = "********";

  platform::engine::Ref<platform::engine::GameObject> panel;
  platform::engine::Ref<platform::engine::Text> text;

  // The five lines the open panel shows for a service (credentials masked).
  static std::string Describe(const OnlineService& service);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::string builder_;
};

// The debug-only root the start scene places: in a debug build it stays across scenes, once,
// with the info overlay under it; in any other build it is gone after its first frame.
inline constexpr std::string_view kDebugRootName = "DebugRoot";
inline constexpr int32_t kDebugRootSortingOrder = 900;
platform::engine::Ref<platform::engine::GameObject> BuildDebugBuildRoot();

}  // namespace frontend
