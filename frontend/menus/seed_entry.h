#pragma once

// The seed entry screen: a numeric code of codeLength digits describes one level outside the
// campaign. Its last digit picks one of the screen's artifact keys (each a kind of level with its
// ArtifactMapping), up to three digits before it set the key's parameter sliders, and the whole
// code is the level's seed. The player types digits (digit buttons, or the input field in
// input-field mode), draws a code, shares it through the platform's share sheet, or plays it.
//
//   entry->keys = {standardKey, smallKey, largeKey};   // ids 0, 1, 2
//   entry->Initialize();                               // (Start) a drawn code for the first key
//   entry->AddDigit(7);                                // the oldest digit drops out past the end
//   entry->Play();                                     // LaunchWithOverridesAndEvent
//
// Codes are decimal digits only: a code is complete when it holds exactly codeLength digits, and
// a position outside the code or a character that is not a digit reads as -1 and changes
// nothing. Codes are drawn from a generator of the screen's own, among the keys that are
// available and unlocked (IsOffered). Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/app/level_preset.h"
#include "frontend/menus/artifact_mapping.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/level_setup.h"

namespace frontend {

// One kind of level on the seed entry screen: its button, its mapping, the parameter sliders the
// code's digits set, and the markers shown while it is selected.
class ArtifactKeyButton final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ArtifactKeyButton);

  platform::engine::Ref<platform::engine::Selectable> button;
  // At most three; slider i follows the code digit at (length - 2 - i).
  std::vector<platform::engine::Ref<platform::engine::Slider>> sliders;
  // The rows that hold the sliders (shown in input-field mode while the key is selected).
  std::vector<platform::engine::Ref<platform::engine::GameObject>> sliderRows;
  // Shown while selected; the third only in input-field mode.
  std::array<platform::engine::Ref<platform::engine::GameObject>, 3> markers{};
  ArtifactMapping mapping;
  // The preset the level is launched from; without one, the level configuration named by
  // levelConfigName, with no overrides.
  platform::engine::Ref<LevelPreset> preset;
  std::string levelConfigName = "standard";
  bool usesCodeDigits = true;
  bool isAvailable = true;
  platform::engine::ColorBlock storedColours;
  // The face's own colour, which the block's colours tint (white leaves it as it is).
  platform::engine::Color faceColour = platform::engine::Color::white();

 protected:
  void Awake() override;
};

class SeedEntry final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SeedEntry);

  static constexpr std::string_view kInfoKey = "seed.info";
  static constexpr std::string_view kShareTemplateKey = "seed.share.text";  // {name}, {code}
  static constexpr std::string_view kShareSubjectKey = "seed.share.subject";
  static constexpr std::string_view kArtifactNamePrefix = "seed.artifact.";
  static constexpr std::string_view kPlayEvent = "seed_level_play";
  static constexpr std::string_view kPlayEventParameter = "artifact";
  static constexpr std::string_view kShareEvent = "seed_level_share";
  static constexpr int32_t kDefaultCodeLength = 10;

  // ---- Layout ----
  std::vector<platform::engine::Ref<ArtifactKeyButton>> keys;
  std::vector<platform::engine::Ref<platform::engine::Button>> digitButtons;
  platform::engine::Ref<platform::engine::Text> codeText;
  platform::engine::Ref<platform::engine::InputField> codeField;
  platform::engine::Ref<platform::engine::Button> playButton;
  platform::engine::Ref<platform::engine::Button> secondButton;
  platform::engine::Ref<platform::engine::GameObject> fixedParametersNote;
  int32_t codeLength = kDefaultCodeLength;
  platform::engine::Ref<platform::engine::GameObject> incompleteMarker;
  platform::engine::Ref<platform::engine::GameObject> completeMarker;
  bool useInputField = false;
  // Initialize runs in Start (a screen wired after it woke).
  bool initializeOnStart = true;

  // ---- State ----
  platform::engine::Ref<ArtifactKeyButton> selectedKey;
  int64_t enteredNumber = 0;
  std::array<float, 3> sliderFractions{};
  float startMoney = 0;
  float p1 = 0;
  float p2 = 0;
  float p3 = 0;
  float p4 = 0;
  std::string artifactText;
  uint8_t levelFlag = 0;
  bool shareRunning = false;

  void Initialize();
  void AddDigit(int32_t digit);
  void OnInputChanged(const std::string& text);
  void OnSliderChanged(const platform::engine::Ref<platform::engine::Slider>& slider);
  void RandomizeAll() { Randomize(true); }
  void Play() { Launch(); }
  void OnShareClicked();
  static void ShowInfo();
  static void BackToMenu();
  platform::engine::Ref<ArtifactKeyButton> FindKeyById(int32_t id) const;

  int32_t KeyCount() const { return static_cast<int32_t>(keys.size()); }
  std::string GetCode() const;
  void SetCode(const std::string& code);
  bool IsComplete() const;
  void SelectKey(platform::engine::Ref<ArtifactKeyButton> key);
  void DeselectKey(const platform::engine::Ref<ArtifactKeyButton>& key);
  platform::engine::Ref<ArtifactKeyButton> FindKeyForCode() const;
  // A key that codes may end in: available, and unlocked when its object holds a lock
  // (LockableLevelButton). Neither a drawn code nor a typed one picks another.
  static bool IsOffered(const platform::engine::Ref<ArtifactKeyButton>& key);
  std::string RandomCode(bool randomKey);
  void Randomize(bool randomKey);
  void OnCodeEntered(const std::string& text);
  void Refresh();
  void RefreshPlayButton();
  void ApplyKeyParameters(const ArtifactMapping& mapping);
  // The level's set-up from the entered number and the parameters.
  simulation::LevelSetup BuildSetup() const;
  void Launch();
  void Share();
  void OnShareFinished() { shareRunning = false; }
  // The digit i places before the code's last one; -1 outside the code or for a non-digit.
  int32_t DigitBeforeEnd(int32_t i) const;
  // The code read as a number; nothing unless it is complete.
  std::optional<int64_t> ParseCode(const std::string& code) const;

 protected:
  void Start() override;

 private:
  // Shows or hides every slider row of the key.
  static void ShowSliderRows(const ArtifactKeyButton& key, bool shown);
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace frontend
