/*
 * Runs predefined challenges, either a whole campaign or a single seeded level, and finds the
 * player's best result and badge for them. Deserialization resolves a challenge's texts and assets
 * and marks it validated or invalid, and the play paths test that first. Play chooses between
 * continuing, asking before stored progress is replaced, and starting anew; the two derived kinds
 * do the launching and then record themselves as the current challenge.
 */
#include "frontend/app/grandpump_challenge.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/app/level_preset.h"
#include "frontend/app/loading_screen.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/unlock_record.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/text_asset.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "simulation/model/command_recorder.h"
#include "simulation/model/level_definition.h"

namespace frontend {

using platform::engine::Debug;
using platform::engine::Ref;
using platform::engine::Resources;

namespace {

// Kept per engine instead of in plain statics, so a new engine starts without a current challenge
// or a menu hider.
struct ChallengeState {
  Ref<GrandpumpChallenge> current;
  std::function<void()> hideMenu;
};

ChallengeState& GrandpumpChallengeLocals() {
  return platform::engine::EngineLocal<ChallengeState>::Get();
}

}  // namespace

// ---- GrandpumpChallenge ----

Ref<GrandpumpChallenge> GrandpumpChallenge::Current() { return GrandpumpChallengeLocals().current; }

void GrandpumpChallenge::SetCurrent(Ref<GrandpumpChallenge> challenge) {
  GrandpumpChallengeLocals().current = std::move(challenge);
}

void GrandpumpChallenge::SetMenuHider(std::function<void()> hide) {
  GrandpumpChallengeLocals().hideMenu = std::move(hide);
}

void GrandpumpChallenge::HideMenu() {
  // Called through a copy, so a hider that sets another one while it runs does not destroy the
  // function being executed.
  const std::function<void()> hide = GrandpumpChallengeLocals().hideMenu;
  if (hide) hide();
}

void GrandpumpChallenge::Invalidate(std::string reason) {
  invalidReason_ = std::move(reason);
  Debug::LogError("GrandpumpChallenge: '" + name() + "' is unavailable: " + invalidReason_);
}

// With continueFlag set, Continue runs without asking CanContinue here. Otherwise stored progress
// leads to a question first, and nothing is launched until the first button is pressed; the third
// button gets no callback.
void GrandpumpChallenge::Play(bool continueFlag) {
  if (!IsValid()) {
    Debug::LogError("GrandpumpChallenge: '" + name() + "' cannot be played: " + invalidReason_);
    return;
  }
  if (continueFlag) {
    HideMenu();
    Continue();
    return;
  }
  if (CanContinue()) {
    GlobalPopupArgs args;
    args.Title = Localization::Get(kReplaceTitleKey);
    args.Message = Localization::Get(kReplaceMessageKey);
    args.FirstButtonText = Localization::Get(kReplaceButtonKey);
    args.ShowFirstButton = true;
    args.ShowThirdButton = true;
    // The asset outlives the popup (assets stay loaded); the handle turns empty if not.
    const Ref<GrandpumpChallenge> self(this);
    args.OnFirst = [self](const std::string&) {
      if (!self) return;
      HideMenu();
      self->StartNew();
    };
    GlobalPopup::Show(std::move(args));
    return;
  }
  StartNew();
  HideMenu();
}

std::optional<int32_t> GrandpumpChallenge::GetBadgeThreshold() const {
  if (!IsValid()) return std::nullopt;
  const std::optional<int32_t> best = FindBest();
  if (!best) return std::nullopt;
  std::optional<int32_t> chosen;
  for (const auto& [threshold, path] : badges) {
    // Picks the highest threshold strictly below the best result. With thresholds -1, 100 and 500,
    // a best of 500 earns 100 and a best of 0 earns -1; thresholds under -1 are skipped.
    if (threshold >= -1 && threshold < *best && (!chosen || threshold > *chosen)) {
      chosen = threshold;
    }
  }
  return chosen;
}

Ref<platform::engine::Sprite> GrandpumpChallenge::GetBadge() const {
  const std::optional<int32_t> threshold = GetBadgeThreshold();
  if (!threshold) return nullptr;
  return Resources::Load<platform::engine::Sprite>(badges.at(*threshold));
}

// ---- GrandpumpCampaignChallenge ----

void GrandpumpCampaignChallenge::OnAfterDeserialize() {
  options = ChallengeOptions{optionsFirst_, optionsSecond_};
  // Cleared before loading, so a failed read leaves no definition from an earlier deserialization.
  definition_.reset();
  const Ref<platform::engine::TextAsset> text =
      Resources::Load<platform::engine::TextAsset>(definitionAsset);
  if (!text) {
    Invalidate("no definition text asset at '" + definitionAsset + "'");
    return;
  }
  try {
    definition_ = std::make_shared<const simulation::CampaignDefinition>(
        simulation::ReadCampaignDefinitionJson(text->text()));
  } catch (const std::exception& e) {
    // Caught here, so text that does not read makes this one challenge unavailable instead of
    // throwing out of the deserialization.
    Invalidate(std::string("its definition does not read: ") + e.what());
    return;
  }
  Validated();
}

// Challenges of this kind share one save name, so an existing file is not enough: the campaign
// stored in it must carry this definition's name. Names are compared, not the contents of the
// definitions.
bool GrandpumpCampaignChallenge::CanContinue() const {
  if (!IsValid() || !SaveManager::SaveExists(kSaveFileName)) return false;
  const std::optional<SaveGame> save = SaveManager::LoadSaveGame(kSaveFileName);
  if (!save || !save->campaign) return false;
  const auto& stored = save->campaign->Definition;
  return stored && stored->Name == definition_->Name;
}

void GrandpumpCampaignChallenge::Continue() {
  if (!IsValid()) return;
  GameSession::LoadSaveGameIntoSession(kSaveFileName);
  SetCurrent(Ref<GrandpumpChallenge>(this));
}

void GrandpumpCampaignChallenge::StartNew() {
  if (!IsValid()) return;
  SceneLoader::LaunchNewCampaign(definition_, startArguments, kSaveFileName);
  SetCurrent(Ref<GrandpumpChallenge>(this));
}

std::optional<int32_t> GrandpumpCampaignChallenge::FindBest() const {
  for (const ChallengeBestEntry& entry : UnlockRecord::Instance().ChallengeBests) {
    // Both options must match along with the name, so a result under other options does not count,
    // and an entry without options is passed over. definition_ must be set, which
    // GetBadgeThreshold ensures by testing IsValid first.
    if (entry.Name == definition_->Name && entry.Options &&
        entry.Options->Second == options.Second && entry.Options->First == options.First) {
      return entry.BestMoney;
    }
  }
  return std::nullopt;
}

// ---- GrandpumpSeedChallenge ----

std::optional<uint64_t> GrandpumpSeedChallenge::ParseSeed(std::string_view text) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  // from_chars takes no plus sign, so one is dropped; the digit test then refuses "+" and "++5",
  // while " +42 " gives 42.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12a" is refused, and so is 18446744073709551616, one more
  // than uint64_t holds.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void GrandpumpSeedChallenge::OnAfterDeserialize() {
  seed_ = 0;
  const std::optional<uint64_t> seed = ParseSeed(seedText);
  if (!seed) {
    Invalidate("its seed text '" + seedText + "' is not an unsigned decimal number");
    return;
  }
  seed_ = *seed;
  // The preset is loaded here as a check and its handle is not kept; later methods load it again
  // by path.
  if (!Resources::Load<LevelPreset>(preset)) {
    Invalidate("no level preset at '" + preset + "'");
    return;
  }
  Validated();
}

bool GrandpumpSeedChallenge::IsAvailable() const {
  if (!IsValid()) return false;
  if (alwaysAvailable) return true;
  const Ref<LevelPreset> levelPreset = Resources::Load<LevelPreset>(preset);
  return levelPreset && levelPreset->IsUnlocked();
}

bool GrandpumpSeedChallenge::CanContinue() const {
  if (!IsValid()) return false;
  const std::optional<SlotInfo> info = SaveManager::LoadSlotInfo(kProgressSlot);
  // The slot counts as this challenge's when the stored seed is equal; the preset is not compared.
  return info && info->Replay && info->Replay->LevelSetup &&
         info->Replay->LevelSetup->Seed == seed_;
}

// Rebuilds the saved level as a replay: the configuration and overrides come from the preset, the
// setup and launch slot from the stored replay. The slot is read again because this runs from the
// loading screen, and failures come back as a rejected promise.
Promise<> GrandpumpSeedChallenge::RestoreSeedLevel() const {
  const std::optional<SlotInfo> info = SaveManager::LoadSlotInfo(kProgressSlot);
  if (!info || !info->Replay || !info->Replay->LevelSetup) {
    Debug::LogError("GrandpumpSeedChallenge: there is no saved seed challenge to continue");
    return Promise<>::Rejected(
        std::make_exception_ptr(std::runtime_error("no saved seed challenge to continue")));
  }
  try {
    const Ref<LevelPreset> levelPreset = Resources::Load<LevelPreset>(preset);
    if (!levelPreset) throw std::runtime_error("no level preset at '" + preset + "'");
    const auto definition = levelPreset->LoadDefinition();
    simulation::LevelConfig config = levelPreset->LoadLevelConfig(*definition);
    const std::vector<ModifierEntry> overrides = levelPreset->SelectOverrides(*definition);
    SceneLoader::ApplyConfigOverrides(config, overrides);
    const ReplayRecord& replay = *info->Replay;
    auto recorder = SceneLoader::RecorderOf(replay, std::move(config), *replay.LevelSetup,
                                            simulation::LevelDefinition::CreateDefault());
    // FromReplayData runs before its result is assigned, so a failure up to there leaves the
    // launch state as it was.
    LaunchState& launch = SceneLoader::State();
    launch.Replayer = std::make_shared<simulation::CommandReplayer>(
        simulation::CommandReplayer::FromReplayData(std::move(recorder), replay.LaunchSlot));
    launch.IsReplay = true;
    launch.LaunchSlot = replay.LaunchSlot;
  } catch (...) {
    return Promise<>::Rejected(std::current_exception());
  }
  return Promise<>::Resolved();
}

void GrandpumpSeedChallenge::Continue() {
  if (!IsValid()) return;
  const Ref<GrandpumpSeedChallenge> self(this);
  // Registered before the launch, so the restoring is in place when loading begins. The handle is
  // tested when the function runs, since the asset may be gone by then.
  LoadingScreen::Register([self] {
    if (!self) {
      return Promise<>::Rejected(
          std::make_exception_ptr(std::runtime_error("the seed challenge is gone")));
    }
    return self->RestoreSeedLevel();
  });
  SceneLoader::LaunchGameSecondary();
  SetCurrent(Ref<GrandpumpChallenge>(this));
}

void GrandpumpSeedChallenge::StartNew() {
  if (!IsValid()) return;
  const Ref<LevelPreset> levelPreset = Resources::Load<LevelPreset>(preset);
  if (!levelPreset) {
    Debug::LogError("GrandpumpSeedChallenge: no level preset at '" + preset + "'");
    return;
  }
  const simulation::LevelSetup setup(seed_, levelPreset->startValue, levelPreset->valueA,
                                     levelPreset->valueC, levelPreset->valueB, levelPreset->valueD,
                                     levelPreset->text, levelPreset->flag, std::string());
  const auto definition = levelPreset->LoadDefinition();
  const simulation::LevelConfig config = levelPreset->LoadLevelConfig(*definition);
  const std::vector<ModifierEntry> overrides = levelPreset->SelectOverrides(*definition);
  // The overrides are handed over separately here, whereas RestoreSeedLevel applies them to the
  // configuration itself.
  SceneLoader::LaunchWithOverridesSecondary(setup, config, overrides);
  SetCurrent(Ref<GrandpumpChallenge>(this));
}

// Matches by seed alone, so challenges with the same seed share a best result; the first entry
// found counts.
std::optional<int32_t> GrandpumpSeedChallenge::FindBest() const {
  for (const SeedBestEntry& entry : UnlockRecord::Instance().SeedBests) {
    if (entry.Seed == seed_) return entry.BestProfit;
  }
  return std::nullopt;
}

}  // namespace frontend
