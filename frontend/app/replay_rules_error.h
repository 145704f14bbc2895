#pragma once

// ReplayRulesError: a saved level or replay recorded under a rules version this build does not
// have (a later build's). Replayed under other rules it would play on differently from how it
// was played, so it is neither resumed nor replayed, and the player is told why with the text of
// kMessageKey (SceneLoader::RecorderOf throws it; the loading screen, the level's start failure,
// the launch errors and the saved game's load show it).
//
//   try {
//     recorder = SceneLoader::RecorderOf(record, config, setup, definition);
//   } catch (const ReplayRulesError& e) {
//     GlobalPopup::ShowMessage(Localization::Get(ReplayRulesError::kMessageKey));
//   }

#include <cstdint>
#include <stdexcept>
#include <string>

namespace frontend {

class ReplayRulesError : public std::runtime_error {
 public:
  static constexpr const char* kMessageKey = "popup.replay_rules";

  explicit ReplayRulesError(int32_t version)
      : std::runtime_error("the level was recorded under rules version " + std::to_string(version) +
                           ", which this build does not have"),
        version_(version) {}
  int32_t Version() const { return version_; }

 private:
  int32_t version_;
};

}  // namespace frontend
