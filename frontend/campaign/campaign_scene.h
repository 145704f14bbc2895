#pragma once

// The campaign scene's builder: the campaign screen (CampaignUI) on its own canvas with the
// participants' rows, the panels (the hub, the bank, the shop) with their frames and entries, the
// hint queue, the leave dialog and the prefabs of the round summary, its cards and the hub's
// sub-screens. apps/game registers it under SceneLoader::kCampaignScene; the screen sets itself
// up from the running campaign when the scene starts.
//
//   SceneManager::RegisterScene(SceneLoader::kCampaignScene, BuildCampaignScene);
//
// The objects a player presses, by path: kHubPath (the hub's icon), kMenuPath, and in the hub's
// frame kEntryPathPrefix + entry id, kConfirmPath; the level menu's kPlayPath; the round
// summary's kSummaryContinuePath.

namespace platform::engine {
class Scene;
}

namespace frontend {

namespace campaign_scene {
inline constexpr const char* kRootName = "CampaignScreen";
inline constexpr const char* kHubPath = "CampaignScreen/Panels/Hub";
inline constexpr const char* kBankPath = "CampaignScreen/Panels/Bank";
// The bank tile's hint mark (a HintIcon) and the key of its hint after HintIcon::kKeyPrefix.
inline constexpr const char* kHintMarkName = "HintMark";
inline constexpr const char* kBankHintMarkPath = "CampaignScreen/Panels/Bank/HintMark";
inline constexpr const char* kBankHintKey = "loan";
inline constexpr const char* kMenuPath = "CampaignScreen/Menu";
inline constexpr const char* kFramePath = "CampaignScreen/Frames/PanelFrame(Clone)";
inline constexpr const char* kEntryPathPrefix =
    "CampaignScreen/Frames/PanelFrame(Clone)/Entries/Entry";
inline constexpr const char* kConfirmPath = "CampaignScreen/Frames/PanelFrame(Clone)/Confirm";
inline constexpr const char* kPlayPath = "CampaignScreen/LevelMenu(Clone)/Window/Play";
inline constexpr const char* kSummaryContinuePath = "CampaignScreen/RoundSummary(Clone)/Continue";
// Prefabs (registered by RegisterCampaignPrefabs).
inline constexpr const char* kPlayerRowPrefab = "Campaign/PlayerRow";
inline constexpr const char* kOtherRowPrefab = "Campaign/OtherRow";
inline constexpr const char* kPanelFramePrefab = "Campaign/PanelFrame";
inline constexpr const char* kEntryPrefab = "Campaign/HubEntry";
inline constexpr const char* kRoundSummaryPrefab = "Campaign/RoundSummary";
inline constexpr const char* kRoundSummaryCardPrefab = "Campaign/RoundSummaryCard";
inline constexpr const char* kSummaryItemPrefab = "Campaign/SummaryItem";
inline constexpr const char* kEntryRowPrefab = "Campaign/EntryRow";
// The account panel the screen opens at a member's page.
inline constexpr const char* kAccountPanelPrefab = "Campaign/AccountPanel";
// Labels (localisation keys).
inline constexpr const char* kMenuKey = "campaign.button.menu";
inline constexpr const char* kEndKey = "campaign.button.end";
inline constexpr const char* kPlayKey = "campaign.button.play";
inline constexpr const char* kBackKey = "campaign.button.back";
inline constexpr const char* kConfirmKey = "campaign.button.confirm";
inline constexpr const char* kCancelKey = "campaign.button.cancel";
inline constexpr const char* kContinueKey = "campaign.button.continue";
inline constexpr const char* kLockedKey = "campaign.panel.locked";
}  // namespace campaign_scene

void RegisterCampaignPrefabs();
void BuildCampaignScene(platform::engine::Scene& scene);

}  // namespace frontend
