// Every shipped language has a text for every key the campaign screen looks up.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "frontend/campaign/auction_tile.h"
#include "frontend/campaign/campaign_artifact_panel.h"
#include "frontend/campaign/campaign_end_ceremony.h"
#include "frontend/campaign/campaign_funds_panel.h"
#include "frontend/campaign/campaign_panel.h"
#include "frontend/campaign/campaign_panel_records.h"
#include "frontend/campaign/campaign_result_notice.h"
#include "frontend/campaign/campaign_round_hints.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/campaign_screen_controller.h"
#include "frontend/campaign/campaign_shop_panel.h"
#include "frontend/campaign/campaign_sub_screens.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/card_game_panel.h"
#include "frontend/campaign/lot_auction_view.h"
#include "frontend/campaign/participant_info.h"
#include "frontend/campaign/participant_panel.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_summary.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/campaign/timed_auction_panel.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/ui/popups/hint_style.h"
#include "platform/engine/core/resources.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

// Gathers the keys in three ways: named constants, the keys held by record tables, and keys joined
// from a prefix and a part. Table entries added later are covered without a change here, but a new
// constant or a new part has to be added by hand, or its missing text goes unnoticed. A key listed
// twice is merely looked up twice.
std::vector<std::string> CampaignKeys() {
  std::vector<std::string> keys = {CampaignUI::kFirstRoundHintKeyA,
                                   CampaignUI::kFirstRoundHintKeyB,
                                   CampaignUI::kCampaignEndKey,
                                   CampaignUI::kDebtLocalKey,
                                   CampaignUI::kDebtManagedKey,
                                   CampaignUI::kOwnRecordKey,
                                   CampaignUI::kOtherRecordKey,
                                   CampaignUI::kEmptySeatKey,
                                   CampaignUI::kLeaveTitleKey,
                                   CampaignUI::kLeaveConfirmKey,
                                   CampaignUI::kLeaveMessageKey,
                                   CampaignScreenController::kDebtWarningKey,
                                   CampaignScreenController::kEliminatedKey,
                                   CampaignScreenController::kPlayerWonKey,
                                   CampaignScreenController::kPlayerWonAKey,
                                   CampaignScreenController::kPlayerWonVariantAKey,
                                   CampaignScreenController::kOtherWonAKey,
                                   CampaignScreenController::kOtherOutKey,
                                   CampaignScreenController::kOtherWonKey,
                                   CampaignScreenController::kMajorityPlayerKey,
                                   CampaignScreenController::kMajorityOtherKey,
                                   CampaignScreenController::kDebtLimitKey,
                                   CampaignScreenController::kTieKey,
                                   CampaignScreenController::kParcelKey,
                                   PrefabPanel::kStageInfoTitleKey,
                                   PrefabPanel::kPlayWonKey,
                                   PrefabPanel::kPlayLockedKey,
                                   PrefabPanel::kPlayFirstKey,
                                   PrefabPanel::kPlayNextKey,
                                   PrefabPanel::kPlayLinkedKey,
                                   PrefabPanel::kResultsLockedKey,
                                   PrefabPanel::kResultsKey,
                                   PrefabPanel::kResultsNoneKey,
                                   PrefabPanel::kEndingTitleKey,
                                   PrefabPanel::kChooseHintKey,
                                   PrefabPanel::kWinnerTitleKey,
                                   PrefabPanel::kEmptyTitleKey,
                                   PrefabPanel::kFirstRoundTitleKey,
                                   ParticipantRow::kShareFormatKey,
                                   RoundSummaryCard::kMoneyKey,
                                   RoundSummary::kYearKey,
                                   CampaignLevelMenu::kTitleKey,
                                   CampaignLevelMenu::kDetailsKey,
                                   CampaignResultView::kTitleKey,
                                   CampaignResultView::kLineKey,
                                   CampaignResultView::kOnlineTitleKey,
                                   CampaignResultView::kOnlineLineKey,
                                   CampaignResultView::kNoResultKey,
                                   StageInfoView::kTitleKey,
                                   campaign_scene::kMenuKey,
                                   campaign_scene::kPlayKey,
                                   campaign_scene::kBackKey,
                                   campaign_scene::kConfirmKey,
                                   campaign_scene::kCancelKey,
                                   campaign_scene::kContinueKey,
                                   campaign_scene::kLockedKey};
  // The six keys of a panel record are taken without looking whether the panel uses them, so each
  // needs a text in every language.
  for (const CampaignPanelRecord& record : CampaignPanelRecords()) {
    const simulation::TextKeyRecord& text = record.Text;
    for (const std::string& key :
         {text.GetTextKey(), text.GetTextKeyA(), text.GetTextKeyB(), text.GetTextKeyTwoArgA(),
          text.GetTextKeyTwoArgB(), text.GetTextKeyTwoArgC()}) {
      keys.push_back(key);
    }
  }
  // A hint record gives three keys: its C key, its plain key and a title key made of the prefix
  // and the record's Id.
  for (const simulation::TextKeyRecord& hint : CampaignHintRecords()) {
    keys.push_back(hint.GetTextKeyC());
    // The hint of a panel that is new this round: the online campaign's walk through the new
    // panels shows the bank's too.
    keys.push_back(hint.GetTextKey());
    keys.push_back(std::string(HintStyle::kTitleKeyPrefix) + hint.Id);
  }
  // Four entries with two parts each give eight keys; id 0 gives the prefix followed by "0.label"
  // and "0.caption".
  for (int32_t id = 0; id < 4; ++id) {
    for (const char* part : {"label", "caption"}) {
      keys.push_back(std::string(PrefabPanel::kEntryKeyPrefix) + std::to_string(id) + "." + part);
    }
  }
  // The caption's key is the prefix with the kind appended, so a new kind needs its word in this
  // list.
  for (const char* kind : {"records", "offers", "shop", "cards"}) {
    keys.push_back(std::string(CampaignPanel::kCollapsedCaptionPrefix) + kind);
  }
  keys.push_back(CampaignShopPanel::kEmptyKey);
  for (const char* key : {AuctionTile::kTimedKey, AuctionTile::kLotKey, AuctionTile::kStageKey,
                          AuctionTile::kEmptyKey, AuctionTile::kNoParcelKey}) {
    keys.push_back(key);
  }
  keys.push_back(CardGamePanel::kRightKey);
  using A = CampaignArtifactPanel;
  for (const char* key :
       {A::kTitleKeyB, A::kNoOffersKey, A::kPlayerNameKey, A::kValueLabelKey, A::kWonKey,
        A::kLostKey, A::kCompleteLinkedKey, A::kCompleteKey, A::kStageTwoBusyKey, A::kStageTwoKey,
        A::kStageOneShortKey, A::kStageOneReachedKey, A::kStageZeroShortKey,
        A::kStageZeroReachedKey, A::kKeepLastKey, A::kStageKey}) {
    keys.push_back(key);
  }
  // Covers the category of the default kind alone; the key of another kind would have to be added
  // next to it.
  keys.push_back(std::string(ParticipantPanel::kCategoryKeyPrefix) +
                 std::string(simulation::ShopItem::DefaultKind));
  // Every participant of the shipped campaigns, the player too: its name and its two lines.
  for (const char* name : {"Ada", "Bram", "Cleo", "Player"}) {
    // Three keys a name, twelve in all. Ada gives the name prefix with "Ada", and the line prefix
    // with "Ada", the separator and "1" or "2".
    keys.push_back(std::string(ParticipantInfo::kNamePrefix) + name);
    for (const char* pick : {"1", "2"}) {
      keys.push_back(std::string(ParticipantInfo::kLinePrefix) + name +
                     ParticipantInfo::kSeparator + pick);
    }
  }
  // Walks the table itself, so an entry added to kEntries is checked without touching this
  // function.
  for (const CampaignRoundHints::Entry& entry : CampaignRoundHints::kEntries) {
    keys.push_back(entry.key);
  }
  // The auctions' lines, and the same lines about the player.
  using T = TimedAuctionPanel;
  for (const char* key :
       {T::kOpeningCallKey, T::kGenericBidKey, T::kFirstBidKey, T::kLaterBidKey, T::kResultKey,
        T::kFirstBidYouKey, T::kLaterBidYouKey, T::kOutbidYouKey, T::kResultYouKey,
        AuctionView::kSaleMessageKey, AuctionView::kSaleMessageYouKey, end_ceremony::kWinnerKey,
        end_ceremony::kPlayerWinnerKey}) {
    keys.push_back(key);
  }
  for (const char* key : {CampaignRoundHints::kBankKeyC, CampaignRoundHints::kBankKey,
                          CampaignRoundHints::kRevealedKey, CampaignResultNotice::kWonKey,
                          CampaignResultNotice::kLostKey}) {
    keys.push_back(key);
  }
  return keys;
}

// Runs the tests against the data directory of the source tree, so they read the shipped language
// files and not the fixture's own data.
class CampaignTextsTest : public platform::engine::EngineFixture {
 protected:
  CampaignTextsTest() {
    config.dataRoot = ::testing_support::SourcePath("data");
    // The base fixture is constructed before this body runs, so the new data root needs a restart
    // to be picked up.
    RestartEngine();
  }
};

// Missing keys are reported with EXPECT, so one run lists all the gaps of all languages instead of
// stopping at the first.
TEST_F(CampaignTextsTest, EveryLanguageHasATextForEveryKeyOfTheCampaignScreen) {
  const auto languages = platform::engine::Resources::LoadAll<LocalizationLanguage>("localization");
  // With no language loaded the loop below would not run at all and the test would pass without
  // checking anything.
  ASSERT_FALSE(languages.empty());
  for (const auto& language : languages) {
    // Adds the language to each failure message, which otherwise names only the key.
    SCOPED_TRACE(language->name());
    // HasKey takes no language, so the one under test has to be made current before its keys are
    // asked for.
    Localization::SetLanguage(language);
    for (const std::string& key : CampaignKeys()) {
      EXPECT_TRUE(Localization::HasKey(key)) << key;
    }
  }
}

// The hub's tile and every hint that sends the player to the hub call it by one name, in every
// language (the tile once said "Campaign" while the hints said "hub").
TEST_F(CampaignTextsTest, TheHintsCallTheHubByItsTilesName) {
  // The English file is read as plain JSON because the test has to walk all entries, key and text
  // together, to find the ones that speak of the hub. The keys found there are then checked in
  // every language. If the file cannot be opened, the parse throws and the test fails.
  std::ifstream file(::testing_support::SourcePath("data/localization/en.asset.json"));
  const nlohmann::json english = nlohmann::json::parse(file);
  std::vector<std::string> hubHints;
  for (const nlohmann::json& entry : english.at("Entries")) {
    const std::string key = entry.at("Key").get<std::string>();
    std::string lower = entry.at("Text").get<std::string>();
    // The cast matters: bytes of non-ASCII text may be negative as char, and std::tolower is
    // undefined for such values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // rfind with position 0 can match only at the start, so it serves as a prefix test. Keys under
    // "campaign.hub" and the hint titles are left out; of the rest, a text counts as soon as "hub"
    // occurs anywhere in it, even inside a longer word.
    if (lower.find("hub") != std::string::npos && key.rfind("campaign.hub", 0) != 0 &&
        key.rfind("hint.title.", 0) != 0) {
      hubHints.push_back(key);
    }
  }
  // An empty list would let the loop below pass without comparing a single hint.
  ASSERT_FALSE(hubHints.empty());
  // Applied to the tile's name and to the hint alike, so that a capital at the start of a sentence
  // does not count as a difference.
  const auto lowered = [](std::string text) {
    // Case folding of the tile's name as it opens a sentence (ASCII and Cyrillic capitals).
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // std::tolower works on single bytes and cannot fold a letter of two bytes, so such letters
    // are replaced through this table. It holds one pair; another capital needs a pair of its own.
    for (const auto& [upper, lower] : {std::pair{"\xD0\xA8", "\xD1\x88"}}) {
      for (std::size_t at = text.find(upper); at != std::string::npos; at = text.find(upper)) {
        // Both forms are two bytes long, so the text keeps its length. Each replacement removes
        // one capital, which is why searching again from the start comes to an end.
        text.replace(at, 2, lower);
      }
    }
    return text;
  };
  for (const auto& language :
       platform::engine::Resources::LoadAll<LocalizationLanguage>("localization")) {
    SCOPED_TRACE(language->name());
    Localization::SetLanguage(language);
    // The name is read after SetLanguage, so it is the tile's name in the language under test. The
    // hub's panel record has to exist, as the result of the search is dereferenced directly.
    const std::string name = lowered(Localization::Get(FindPanelRecord("hub")->Text.GetTextKeyA()));
    for (const std::string& key : hubHints) {
      // The name must occur in the hint letter for letter once both are lowered. A language that
      // inflects it passes only if the inflected form still contains the name unchanged. The
      // message prints key, text and name, so a failure can be judged without opening the files.
      EXPECT_NE(lowered(Localization::Get(key)).find(name), std::string::npos)
          << key << ": " << Localization::Get(key) << " / " << name;
    }
  }
}

}  // namespace
}  // namespace frontend
