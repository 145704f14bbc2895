// Every shipped language has a text for every key the screens look up: a key without one shows
// as "#key" in the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/build_config.h"
#include "frontend/app/busy_indicator.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/game_session.h"
#include "frontend/app/grandpump_challenge.h"
#include "frontend/app/level_launch_info.h"
#include "frontend/app/loading_screen.h"
#include "frontend/app/online_level_session.h"
#include "frontend/app/replay_rules_error.h"
#include "frontend/app/scene_loader.h"
#include "frontend/app/seed_text.h"
#include "frontend/core/localization.h"
#include "frontend/level/level_end_scene.h"
#include "frontend/level/level_results_panel.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/level/placement_tools.h"
#include "frontend/level/tier_button.h"
#include "frontend/menus/account_gate.h"
#include "frontend/menus/account_lists_panel.h"
#include "frontend/menus/account_screen.h"
#include "frontend/menus/boot_screen.h"
#include "frontend/menus/challenge_screen.h"
#include "frontend/menus/character_select_panel.h"
#include "frontend/menus/claimable_entry.h"
#include "frontend/menus/confirm_before_action.h"
#include "frontend/menus/login_panel.h"
#include "frontend/menus/main_menu.h"
#include "frontend/menus/menu_scene.h"
#include "frontend/menus/name_editor.h"
#include "frontend/menus/online_campaign_setup.h"
#include "frontend/menus/online_challenge_panel.h"
#include "frontend/menus/quit_flow.h"
#include "frontend/menus/ranking_panel.h"
#include "frontend/menus/settings_screen.h"
#include "frontend/ui/popups/cloud_save_notice.h"
#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/widgets/countdown_label.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/font_metrics.h"
#include "platform/engine/ui/text.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using platform::engine::Resources;

// The keys, by the screen that shows them.
const std::vector<std::string_view>& KeysTheCodeUses() {
  // The list is built on the first call and then shared by reference. Each entry names the
  // constant its screen looks the text up by, so a key whose spelling changes there is followed
  // here; a new constant has to be added by hand. A key that appears twice does no harm, as it is
  // just checked twice.
  static const std::vector<std::string_view> keys = {
      // The start screen.
      BootScreen::kNoticeKey,
      BootScreen::kStartKey,
      BootScreen::kCheckingKey,
      BootScreen::kComparingKey,
      BootScreen::kUpdateKey,
      BootScreen::kNoConnectionKey,
      BootScreen::kLoginFailedKey,
      BootScreen::kAgreementKey,
      BootScreen::kAccountCentreKey,
      BootScreen::kHelpKey,
      BootScreen::kOfflineKey,
      BootScreen::kBlockedKey,
      BootScreen::kConflictTitleKey,
      BootScreen::kConflictMessageKey,
      BootScreen::kConflictFailedKey,
      BootScreen::kKeepLocalKey,
      BootScreen::kKeepCloudKey,
      BootScreen::kNewerKey,
      BootScreen::kOlderKey,
      // The popups.
      GlobalPopup::kAcknowledgeKey,
      ConfirmDialog::kAffirmativeKey,
      ConfirmDialog::kNegativeKey,
      CloudSaveNotice::kSavedKey,
      CloudSaveNotice::kFailedKey,
      CloudSaveNotice::kSignedOutKey,
      CloudSaveNotice::kNotSavedKey,
      ErrorPopups::kConnectionErrorMessageKey,
      ErrorPopups::kConnectionErrorButtonKey,
      QuitFlow::kQuestionKey,
      QuitFlow::kYesKey,
      QuitFlow::kNoKey,
      BuildConfig::kDataVersionNoticeKey,
      BusyIndicator::kWaitingKey,
      BusyIndicator::kRetryKey,
      // Loading and launching.
      LoadingScreen::kNetworkErrorKey,
      LoadingScreen::kGeneralErrorKey,
      LoadingScreen::kContinueKey,
      LoadingScreen::kContinueDesktopKey,
      SceneLoader::kLaunchErrorKey,
      ReplayRulesError::kMessageKey,
      GameSession::kMissingSaveKey,
      LevelLaunchInfo::kYearKey,
      LevelLaunchInfo::kOneDateKey,
      LevelLaunchInfo::kTwoDatesKey,
      LevelLaunchInfo::kTitleOnlyKey,
      LevelLaunchInfo::kTitleKey,
      LevelLaunchInfo::kDebtKey,
      SeedText::kLabelKey,
      OnlineLevelSession::kBlockedKey,
      GrandpumpChallenge::kReplaceTitleKey,
      GrandpumpChallenge::kReplaceMessageKey,
      GrandpumpChallenge::kReplaceButtonKey,
      CountdownLabel::kTextKey,
      // The main menu.
      MainMenu::kReplayUnavailableKey,
      MainMenu::kOnlineNoticeTitleKey,
      MainMenu::kOnlineNoticeBodyKey,
      MainMenu::kSecondCampaignNoticeTitleKey,
      MainMenu::kSecondCampaignNoticeBodyKey,
      MainMenu::kOverwriteTitleKey,
      MainMenu::kOverwriteBodyKey,
      MainMenu::kQuitTitleKey,
      MainMenu::kQuitBodyKey,
      MainMenu::kNewGameTitleKey,
      MainMenu::kContinueTitleKey,
      MainMenu::kStatusFailedKey,
      MainMenu::kOpenFileMessageKey,
      MainMenu::kOpenFileButtonKey,
      AccountGate::kNotSignedInKey,
      AccountListsPanel::kCountFormatKey,
      AccountListsPanel::kFirstRoundStageKey,
      AccountListsPanel::kEndedStageKey,
      AccountListsPanel::kStageNumberKey,
      LoginPanel::kSyncTitleKey,
      LoginPanel::kSyncMessageKey,
      LoginPanel::kSyncYesKey,
      LoginPanel::kSyncNoKey,
      CharacterSelectPanel::kChooseKey,
      CharacterSelectPanel::kStartKey,
      // Names.
      ConfirmBeforeAction::kPromptMessageKey,
      ConfirmBeforeAction::kPromptButtonKey,
      ConfirmBeforeAction::kPromptThirdKey,
      ConfirmBeforeAction::kNameLengthKey,
      ConfirmBeforeAction::kInvalidNameKey,
      ConfirmBeforeAction::kRefreshUserKey,
      ConfirmBeforeAction::kNameTakenKey,
      ConfirmBeforeAction::kNameForbiddenKey,
      ConfirmBeforeAction::kNameUnchangedKey,
      ConfirmBeforeAction::kConnectionErrorKey,
      NameEditor::kErrorTitleKey,
      // The level, its pause menu and its results.
      pause_menu_scene::kPauseKey,
      pause_menu_scene::kResumeKey,
      pause_menu_scene::kEndLevelKey,
      pause_menu_scene::kQuitKey,
      pause_menu_scene::kPausedKey,
      level_end_scene::kContinueKey,
      level_end_scene::kPlayAgainKey,
      LevelScript::kReplayFailedTitleKey,
      LevelScript::kReplayFailedMessageKey,
      LevelScript::kLevelFailedTitleKey,
      LevelScript::kLevelFailedMessageKey,
      LevelScript::kFailedButtonKey,
      TierButton::kMaxedTextKey,
      PlaceTimedObjectButton::kLimitTooltipKey,
      LevelResultsPanel::kOverlayTitleKey,
      LevelResultsPanel::kTitleKey,
      LevelResultsPanel::kTabKeys[0],
      LevelResultsPanel::kTabKeys[1],
      LevelResultsPanel::kTabKeys[2],
      LevelResultsPanel::kTabKeys[3],
      LevelResultsPanel::kTabKeys[4],
      LevelResultsPanel::kRevenueKey,
      LevelResultsPanel::kSpendingKey,
      LevelResultsPanel::kInterestKey,
      LevelResultsPanel::kCampaignEntryKey,
      LevelResultsPanel::kPeriodCloseKey,
      LevelResultsPanel::kPeriodFeeKey,
      LevelResultsPanel::kFirstDepletionKey,
      LevelResultsPanel::kSecondDepletionKey,
      LevelResultsPanel::kClearanceKey,
      LevelResultsPanel::kSpillPenaltyKey,
      LevelResultsPanel::kFirstOfferKey,
      LevelResultsPanel::kLaterOfferKey,
      LevelResultsPanel::kProfitKey,
      LevelResultsPanel::kLossKey,
      LevelResultsPanel::kQuantityKey,
      LevelResultsPanel::kMarketRevenueKey,
      LevelResultsPanel::kPriceKey,
      LevelResultsPanel::kNoSalesKey,
      LevelResultsPanel::kNoScreenshotKey,
      account_screen::kCountAKey,
      account_screen::kCountBKey,
      account_screen::kCountCKey,
      account_screen::kSeatHintKey,
      account_screen::kOpenSearchKey,
      account_screen::kSearchKey,
      account_screen::kCodeLabelKey,
      ParticipantSlot::kNotFoundKey,
      OnlineCampaignSetup::kMissingFriendKey,
      OnlineCampaignSetup::kMissingCodeKey,
      // The shared tasks' rows.
      ClaimableEntry::kWaitingFromKey,
      ClaimableEntry::kWaitingKey,
      ClaimableEntry::kDoneKey,
      ClaimableEntry::kConfirmTitleKey,
      ClaimableEntry::kConfirmMessageKey,
      ClaimableEntry::kConfirmLabelKey,
  };
  return keys;
}

// Runs the engine on the source tree's own data directory, so the tests see the texts and
// campaigns that ship and not made-up ones.
class ShippedTextsTest : public platform::engine::EngineFixture {
 protected:
  ShippedTextsTest() {
    // The base fixture is already constructed when this body runs, so the new root is set first
    // and the engine is then restarted to run with it. Without the restart the tests would go on
    // with the engine the base class set up.
    config.dataRoot = ::testing_support::SourcePath("data");
    RestartEngine();
  }
};

// Joins the fixed list with the keys that live in the screens' own tables. The result holds views,
// not strings, so whatever a view points to must outlive the returned vector; this decides how the
// composed keys near the end are stored.
std::vector<std::string_view> AllKeys() {
  // This is a copy on purpose: pushing into the shared list itself would make it grow with every
  // call, and the test below calls this once per language.
  std::vector<std::string_view> keys = KeysTheCodeUses();
  // The label tables pair a control with its key and only the key matters here. Walking the table
  // means that a control added to it is covered without a change to this test.
  for (const auto& [button, key] : menu_scene::kLabels) keys.push_back(key);
  keys.push_back(settings_screen::kTitleKey);
  // The settings and challenge tables are walked in the same way; their titles are separate
  // constants outside the tables and are pushed one by one.
  for (const auto& [control, key] : settings_screen::kLabels) keys.push_back(key);
  keys.push_back(challenge_screen::kTitleKey);
  for (const auto& [control, key] : challenge_screen::kLabels) keys.push_back(key);
  keys.push_back(challenge_screen::kRankingTitleKey);
  keys.push_back(challenge_screen::kContinueTitleKey);
  keys.push_back(challenge_screen::kLocalTitleKey);
  using R = RankingPanel;
  for (const std::string_view key :
       {R::kDatePrefixKey, R::kDateRangeKey, R::kEmptyKey, R::kNoOwnEntryKey, R::kWatchTitleKey,
        R::kWatchMessageKey, R::kWatchFailedKey}) {
    keys.push_back(key);
  }
  using P = OnlineChallengePanel;
  // The countdown units have separate singular and plural keys, so both forms of day, hour, minute
  // and second are listed.
  for (const std::string_view key :
       {P::kLoadingKey,      P::kNoEntriesKey,     P::kErrorKey,
        P::kOfflineKey,      P::kOwnResultKey,     P::kCountdownKey,
        P::kDayKey,          P::kDaysKey,          P::kHourKey,
        P::kHoursKey,        P::kMinuteKey,        P::kMinutesKey,
        P::kSecondKey,       P::kSecondsKey,       P::kNoticeKey,
        P::kReplayTitleKey,  P::kReplayMessageKey, P::kAlreadyPlayedKey,
        P::kUpdateNeededKey, P::kYesKey,           P::kNoKey}) {
    keys.push_back(key);
  }
  // A finished task's line: the prefix and the list mode's key.
  static const std::string finishedKeys[] = {
      std::string(ClaimableEntry::kFinishedPrefix) + std::string(ClaimableEntry::kFinishedModeKey),
      std::string(ClaimableEntry::kFinishedPrefix) +
          std::string(ClaimableEntry::kFinishedPlainKey)};
  // These two keys are put together at run time, so no constant holds their full text. The array
  // is static because the views pushed here point into its strings: with a plain local array they
  // would dangle as soon as the function returned.
  for (const std::string& key : finishedKeys) keys.push_back(key);
  return keys;
}

// Goes through every language and every key with EXPECT checks, so one run reports all the gaps
// and does not stop at the first.
TEST_F(ShippedTextsTest, EveryLanguageHasATextForEveryKeyTheScreensUse) {
  const std::vector<Ref<LocalizationLanguage>> languages =
      Resources::LoadAll<LocalizationLanguage>("localization");
  // With no languages loaded the loops below would not run at all and the test would pass without
  // having checked anything.
  ASSERT_FALSE(languages.empty());
  for (const Ref<LocalizationLanguage>& language : languages) {
    // Adds the language's name to each failure inside this loop; the checks themselves print only
    // the key.
    SCOPED_TRACE(language->name());
    // Localization answers for the language set last, so this has to come before the lookups of
    // each round.
    Localization::SetLanguage(language);
    for (const std::string_view key : AllKeys()) {
      // Both checks are needed. A missing key still gives a text, "#key", so the emptiness check
      // alone would let it through; a key that is present with an empty text passes this check and
      // fails the next.
      EXPECT_TRUE(Localization::HasKey(key)) << key;
      EXPECT_FALSE(Localization::Get(key).empty()) << key;
    }
  }
}

// The account lists name a campaign's stage by the key its definition gives the stage.
// The start screen's agreement line starts the SDK's two actions through its links 0 and 1:
// every language keeps both, in that order, each closed.
TEST_F(ShippedTextsTest, EveryLanguagesAgreementLineHasItsTwoLinks) {
  // Works on plain character offsets in the translated line: each opening tag is searched for in
  // its exact spelling, quotes included, and the offsets found are then compared and used as
  // starting points for the closing tags.
  for (const Ref<LocalizationLanguage>& language :
       Resources::LoadAll<LocalizationLanguage>("localization")) {
    SCOPED_TRACE(language->name());
    Localization::SetLanguage(language);
    const std::string text = Localization::Get(BootScreen::kAgreementKey);
    const std::size_t agreement = text.find(R"(<link="agreement">)");
    const std::size_t privacy = text.find(R"(<link="privacy">)");
    // These two stop the test because the offsets are used below. std::string::npos is the largest
    // size_t, so a missing privacy link would otherwise count as coming after the agreement link
    // and pass the order check.
    ASSERT_NE(agreement, std::string::npos) << text;
    ASSERT_NE(privacy, std::string::npos) << text;
    // Example: in <link="agreement">A</link> <link="privacy">B</link> the tags start at 0 and 27,
    // so the order holds, and the searches below find the closing tags at 19 and 44.
    EXPECT_LT(agreement, privacy) << text;
    EXPECT_NE(text.find("</link>", agreement), std::string::npos) << text;
    // The search starts at the privacy tag, so with the links in order the agreement link's
    // closing tag, which lies before it, cannot satisfy this check.
    EXPECT_NE(text.find("</link>", privacy), std::string::npos) << text;
  }
}

// Every button of the account screen shows its label on one line inside the button, in every
// language (a longer text is drawn smaller, not wrapped or cut). Measured about as wide as the
// window's fonts draw (the headless half an em was narrower than Cyrillic in the window).
TEST_F(ShippedTextsTest, EveryLanguagesAccountScreenButtonLabelsFitOnOneLine) {
  // Gives every character the same width whatever it is, so the result depends only on the number
  // of characters and the font size, not on an installed font. At size 20 a character takes about
  // 12 units and a line about 24, so a label of 10 characters is about 120 wide.
  struct WindowLikeMetrics final : platform::engine::IFontMetrics {
    float Advance(char32_t, float fontSize) const override { return 0.6f * fontSize; }
    float LineHeight(float fontSize) const override { return 1.2f * fontSize; }
  };
  // Set before any screen is built, so that every layout measured below uses these widths.
  platform::engine::FontMetrics::Set(std::make_shared<WindowLikeMetrics>());
  const Ref<platform::engine::Canvas> canvas = platform::engine::CanvasFixture::MakeCanvas();
  for (const Ref<LocalizationLanguage>& language :
       Resources::LoadAll<LocalizationLanguage>("localization")) {
    SCOPED_TRACE(language->name());
    Localization::SetLanguage(language);
    // The screen is built anew after each language switch, so its labels are made with that
    // language already set and the test does not depend on an open screen following a change.
    const Ref<platform::engine::GameObject> screen = BuildAccountScreen(canvas->gameObject());
    screen->SetActive(true);
    // A frame runs between activation and measuring, so that the components can do their start-up
    // and per-frame work before the labels are read.
    StepFrames(1);
    int32_t labels = 0;
    for (const Ref<platform::engine::Button>& button :
         screen->GetComponentsInChildren<platform::engine::Button>(true)) {
      const Ref<KeyedText> keyed = button->GetComponentInChildren<KeyedText>(true);
      // A button without a keyed text, such as one that shows only a picture, has no translated
      // label to measure and is not counted either.
      if (!keyed || !keyed->text) continue;
      ++labels;
      const Ref<platform::engine::Text> text = keyed->text;
      // This second trace lies inside the button loop, so a failure names the language and also
      // the label that does not fit.
      SCOPED_TRACE(text->text());
      const platform::engine::TextLayout layout = text->Layout();
      const platform::engine::Rect rect = text->rectTransform()->rect();
      // The line count is checked apart from the size: a wrapped label can be narrow enough and
      // still have two lines, while a label on one line can run past the button's side. The
      // rectangle is the text's own, not the button's.
      EXPECT_EQ(layout.lines.size(), 1u);
      EXPECT_LE(layout.width, rect.width);
      EXPECT_LE(layout.height, rect.height);
    }
    // Guards against a round that measured nothing, for example if the buttons no longer carried
    // keyed texts: every label would then be skipped and the language would seem to pass.
    EXPECT_GT(labels, 0);
    platform::engine::Object::Destroy(screen);
    // Gives the engine a frame to finish the removal before the next language's screen is built
    // under the same canvas.
    StepFrames(1);
  }
}

// Works in two steps: it first collects the stage keys of all the campaign files, then looks each
// one up in every language. The files are thus read once and not again per language.
TEST_F(ShippedTextsTest, EveryLanguageNamesEveryStageOfTheShippedCampaigns) {
  std::vector<std::string> keys;
  // The iterator lists this one directory, without its subdirectories, in no fixed order. The
  // order does not matter, since the keys are only looked up one by one.
  for (const auto& file :
       std::filesystem::directory_iterator(::testing_support::SourcePath("data/campaigns"))) {
    // Other files in the directory are not campaign definitions and would not parse. The
    // comparison is exact, so the extension has to be in lower case.
    if (file.path().extension() != ".json") continue;
    SCOPED_TRACE(file.path().filename().string());
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const simulation::Stage& stage :
         simulation::ReadCampaignDefinitionJson(text.str()).Stages) {
      // The text key is the account lists' prefix followed by the stage's own key, the form this
      // test requires of the texts. It is stored as a new string, so it stays valid once this
      // file's definition is gone. Stages that share a key in several campaigns are just looked up
      // more than once.
      keys.push_back(std::string(AccountListsPanel::kStageNamePrefix) + stage.Key);
    }
  }
  // Catches a directory without campaign files as well as campaigns without stages; in both cases
  // the loop below would have nothing to look up and would pass.
  ASSERT_FALSE(keys.empty());
  for (const Ref<LocalizationLanguage>& language :
       Resources::LoadAll<LocalizationLanguage>("localization")) {
    SCOPED_TRACE(language->name());
    Localization::SetLanguage(language);
    for (const std::string& key : keys) EXPECT_TRUE(Localization::HasKey(key)) << key;
  }
}

}  // namespace
}  // namespace frontend
