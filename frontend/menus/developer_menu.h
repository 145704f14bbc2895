#pragma once

// The main menu's developer entry, built only in a developer build (DeveloperToolsEnabled): a
// button beside the menu's own that opens a screen with the replay tools (ReplayLoaderTool,
// ReplayDumpTool: each asks for a replay's id in the shared popup), the record check
// (ReplayVerifier: its report's path, or its failure, is shown when it ends) and the quick
// campaign (CampaignQuickStart: the short campaign with its first round played, straight to the
// campaign screen, without the new-game screens). A busy mark shows while a tool waits for the
// online service. In any other build nothing is built.
//
//   BuildDeveloperMenu(menuRoot, menuContent);   // in BuildMenuScene
//
// Main thread only.

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"

namespace frontend {

namespace developer_menu {
inline constexpr const char* kOpenName = "Developer";
inline constexpr const char* kScreenName = "DeveloperTools";
inline constexpr const char* kLoadName = "LoadReplay";
inline constexpr const char* kDumpName = "DumpReplay";
inline constexpr const char* kVerifyName = "VerifyRecords";
inline constexpr const char* kQuickCampaignName = "QuickCampaign";
inline constexpr const char* kBusyName = "Busy";
// The definition the quick campaign starts (a text asset).
inline constexpr const char* kQuickCampaignDefinition = "campaigns/short";
// Captions and messages (localisation keys).
inline constexpr const char* kOpenKey = "debug.menu.open";
inline constexpr const char* kLoadKey = "debug.menu.load_replay";
inline constexpr const char* kDumpKey = "debug.menu.dump_replay";
inline constexpr const char* kVerifyKey = "debug.menu.verify";
inline constexpr const char* kQuickCampaignKey = "debug.menu.quick_campaign";
inline constexpr const char* kBusyKey = "debug.menu.busy";
inline constexpr const char* kVerifiedKey = "debug.verify.done";
inline constexpr const char* kVerifyFailedKey = "debug.verify.failed";
}  // namespace developer_menu

// The entry button goes on `content`, its screen on `root`; returns the screen (null outside a
// developer build).
platform::engine::Ref<platform::engine::GameObject> BuildDeveloperMenu(
    const platform::engine::Ref<platform::engine::GameObject>& root,
    const platform::engine::Ref<platform::engine::GameObject>& content);

}  // namespace frontend
