/*
 * Runs the screen where a level is chosen by a code of digits, and launches or shares that level.
 * The code shown on the screen is the central state: typing, digit buttons, sliders and key
 * buttons all change it through GetCode and SetCode. Its last digit stands for the selected key,
 * and the digits before it, counted from the end, set that key's sliders. Refresh carries digits
 * to sliders, sliders to fractions and fractions to the level parameters, so a change has to end
 * in Refresh before BuildSetup reads them.
 */
#include "frontend/menus/seed_entry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/localization.h"
#include "frontend/menus/lockable_level_button.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/native_share.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Slider;

namespace {

// A plain range test does not depend on the locale and takes negative char values, for which
// std::isdigit is undefined.
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// Markers and notes are optional in a scene; an unset one is passed over.
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// A range of 10 to 30 gives 20 at t = 0.5. Because t is clamped, a fraction of 2 gives 30 and not
// 50.
float SeedLerp(const ArtifactMapping::Range& range, float t) {
  const float clamped = std::clamp(t, 0.0f, 1.0f);
  return static_cast<float>(range.minimum) +
         (static_cast<float>(range.maximum) - static_cast<float>(range.minimum)) * clamped;
}

// Truncation toward zero, kept inside the 32-bit range.
int32_t SeedTruncate(float value) {
  // Only NaN differs from itself. It has to be caught here, because the clamp would let it through
  // and casting it to an integer is undefined.
  if (!(value == value)) return 0;
  // Done in double because a float cannot hold 2147483647 exactly. 2.9 becomes 2 and -2.9 becomes
  // -2.
  const double truncated = std::trunc(static_cast<double>(value));
  return static_cast<int32_t>(std::clamp(truncated, -2147483648.0, 2147483647.0));
}

}  // namespace

// Must run before the key is first selected: SelectKey overwrites the button's normal colour, and
// DeselectKey restores it from what is stored here.
void ArtifactKeyButton::Awake() {
  if (!button) button = GetComponent<platform::engine::Selectable>();
  if (button) storedColours = button->colors;
  if (button && button->targetGraphic) faceColour = button->targetGraphic->color();
}

void SeedEntry::Start() {
  if (initializeOnStart) Initialize();
}

// Meant to run once for each screen, since every call adds its listeners again and a click would
// then act twice.
void SeedEntry::Initialize() {
  // The listeners keep this Ref and test it, so that an event arriving after the screen is gone
  // does nothing.
  const Ref<SeedEntry> self(this);
  if (const auto canvas = gameObject()->GetComponentInParent<platform::engine::Canvas>()) {
    canvas->worldCamera = platform::engine::Camera::main();
  }
  if (useInputField) {
    if (playButton)
      playButton->onClick.AddListener([self] {
        if (self) self->Play();
      });
    // The second button draws a new code with a random key.
    if (secondButton)
      secondButton->onClick.AddListener([self] {
        if (self) self->RandomizeAll();
      });
    if (codeField) {
      codeField->SetCharacterLimit(codeLength);
      codeField->onValueChanged.AddListener([self](const std::string& text) {
        if (self) self->OnInputChanged(text);
      });
    }
  } else {
    // The key comes first because Randomize(false) ends the code with the id of the selected key.
    SelectKey(keys.empty() ? Ref<ArtifactKeyButton>() : keys.front());
    Randomize(false);
  }
  // A row 1 to 9, then 0.
  for (std::size_t i = 0; i < digitButtons.size(); ++i) {
    if (!digitButtons[i]) continue;
    // With ten buttons, index 0 adds 1, index 8 adds 9 and index 9 adds 0. The last button adds 0
    // whatever the length of the row.
    const int32_t digit = i + 1 == digitButtons.size() ? 0 : static_cast<int32_t>((i + 1) % 10);
    digitButtons[i]->onClick.AddListener([self, digit] {
      if (self) self->AddDigit(digit);
    });
  }
  Refresh();
}

std::string SeedEntry::GetCode() const {
  if (useInputField) return codeField ? codeField->text() : std::string();
  return codeText ? codeText->text() : std::string();
}

// SelectKey writes the code through here. A notifying write would lead back through OnInputChanged
// into SelectKey.
void SeedEntry::SetCode(const std::string& code) {
  if (useInputField) {
    // The screen's own writes are not the player's typing.
    if (codeField) codeField->SetTextWithoutNotify(code);
  } else if (codeText) {
    codeText->SetText(code);
  }
}

bool SeedEntry::IsComplete() const {
  const std::string code = GetCode();
  // The test for a positive length comes first: it keeps an empty code from counting as complete
  // and a negative length from being cast to a huge size.
  return codeLength > 0 && code.size() == static_cast<std::size_t>(codeLength) &&
         std::all_of(code.begin(), code.end(), IsDigitChar);
}

// The digit test shuts out a sign, which from_chars would accept as a minus. A code too large for
// int64_t gives nothing, as does one of the wrong length. Leading zeros count for the length but
// not for the value: "0042" with a length of 4 gives 42.
std::optional<int64_t> SeedEntry::ParseCode(const std::string& code) const {
  if (codeLength <= 0 || code.size() != static_cast<std::size_t>(codeLength) ||
      !std::all_of(code.begin(), code.end(), IsDigitChar)) {
    return std::nullopt;
  }
  int64_t value = 0;
  const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
  if (error != std::errc() || end != code.data() + code.size()) return std::nullopt;
  return value;
}

Ref<ArtifactKeyButton> SeedEntry::FindKeyById(int32_t id) const {
  for (const Ref<ArtifactKeyButton>& key : keys) {
    if (key && key->mapping.keyId == id) return key;
  }
  return {};
}

// The last digit, taken modulo KeyCount(), picks the key: with 4 keys a code ending in 7 gives 3,
// so keys[3] must be on offer and the key with id 3 is returned. When the code is empty, does not
// end in a digit or names a key that is not on offer, the current selection stays.
Ref<ArtifactKeyButton> SeedEntry::FindKeyForCode() const {
  const std::string code = GetCode();
  if (code.empty() || !IsDigitChar(code.back()) || keys.empty()) return selectedKey;
  const int32_t index = (code.back() - '0') % KeyCount();
  const Ref<ArtifactKeyButton>& atIndex = keys[static_cast<std::size_t>(index)];
  if (!IsOffered(atIndex)) return selectedKey;
  return FindKeyById(index);
}

// A key without a LockableLevelButton has no lock and depends on isAvailable alone.
bool SeedEntry::IsOffered(const Ref<ArtifactKeyButton>& key) {
  if (!key || !key->isAvailable) return false;
  const Ref<LockableLevelButton> lock = key->GetComponent<LockableLevelButton>();
  return !lock || lock->IsUnlocked();
}

// With randomKey this does more than return a code: it also shows the code and selects the key
// drawn. Without it, only the last digit is fitted to the key already selected.
std::string SeedEntry::RandomCode(bool randomKey) {
  std::string code;
  if (codeLength <= 0) return code;
  // Both bounds are included, so the drawn digits are 0 to 8. A 9 can only come in as the last
  // digit, from a key's id.
  std::uniform_int_distribution<int> digit(0, 8);
  for (int32_t i = 0; i < codeLength; ++i) code.push_back(static_cast<char>('0' + digit(random_)));
  if (randomKey) {
    // Only ids that are one digit can end a code.
    std::vector<int32_t> ids;
    for (const Ref<ArtifactKeyButton>& key : keys) {
      if (IsOffered(key) && key->mapping.keyId >= 0 && key->mapping.keyId <= 9) {
        ids.push_back(key->mapping.keyId);
      }
    }
    // Without this test, size() - 1 would wrap around for an empty list.
    if (!ids.empty()) {
      std::uniform_int_distribution<std::size_t> pick(0, ids.size() - 1);
      const int32_t id = ids[pick(random_)];
      code.back() = static_cast<char>('0' + id);
      // The code must be on the screen before SelectKey runs. SelectKey tests the shown code and
      // would draw another one if that were incomplete.
      SetCode(code);
      SelectKey(FindKeyById(id));
    }
  } else if (selectedKey && selectedKey->mapping.keyId >= 0 && selectedKey->mapping.keyId <= 9) {
    code.back() = static_cast<char>('0' + selectedKey->mapping.keyId);
  }
  return code;
}

void SeedEntry::Randomize(bool randomKey) {
  const std::string code = RandomCode(randomKey);
  SetCode(code);
  // If the code cannot be parsed, the number entered before is kept.
  if (const auto number = ParseCode(code)) enteredNumber = *number;
  Refresh();
}

void SeedEntry::ShowSliderRows(const ArtifactKeyButton& key, bool shown) {
  for (const Ref<GameObject>& row : key.sliderRows) SetShown(row, shown);
}

// Deselects the other keys before it marks the new one, so that only one shows as selected. A null
// key means "the one the code names", which is looked up only for a complete code; if there is
// none, no key stays marked.
void SeedEntry::SelectKey(Ref<ArtifactKeyButton> key) {
  for (const Ref<ArtifactKeyButton>& other : keys) {
    if (other && other != key) DeselectKey(other);
  }
  if (!key && IsComplete()) key = FindKeyForCode();
  if (!key) {
    Refresh();
    return;
  }
  SetShown(key->markers[0], true);
  SetShown(key->markers[1], true);
  if (useInputField) {
    ShowSliderRows(*key, true);
    SetShown(fixedParametersNote, !key->usesCodeDigits);
    SetShown(key->markers[2], true);
    if (key->button) {
      // Only the button's colours are overwritten. storedColours keeps the originals, so selecting
      // the same key twice does no harm.
      key->button->colors.normalColor = key->button->colors.pressedColor;
      // The block's colours tint the face: a selected key is its own colour, pressed.
      if (key->button->targetGraphic) {
        key->button->targetGraphic->SetColor(key->faceColour * key->button->colors.normalColor);
      }
    }
  }
  // A newly chosen key writes its id into the code: key 2 turns "123457" into "123452". A key that
  // is already selected leaves the digit alone, which OnCodeEntered relies on.
  if (IsComplete() && selectedKey != key && key->mapping.keyId >= 0 && key->mapping.keyId <= 9) {
    std::string code = GetCode();
    code.back() = static_cast<char>('0' + key->mapping.keyId);
    SetCode(code);
  }
  selectedKey = key;
  artifactText = key->mapping.artifactText;
  // Comes after selectedKey is set, so that the new code ends with this key's id.
  if (!IsComplete()) Randomize(false);
  Refresh();
}

// Has to undo everything SelectKey shows. Without the input field that is the first two markers
// only, hence the early return.
void SeedEntry::DeselectKey(const Ref<ArtifactKeyButton>& key) {
  if (!key) return;
  SetShown(key->markers[0], false);
  SetShown(key->markers[1], false);
  if (!useInputField) return;
  SetShown(key->markers[2], false);
  if (key->button) {
    key->button->colors = key->storedColours;
    if (key->button->targetGraphic) {
      key->button->targetGraphic->SetColor(key->faceColour * key->storedColours.normalColor);
    }
  }
  ShowSliderRows(*key, false);
}

void SeedEntry::AddDigit(int32_t digit) {
  if (digit < 0 || digit > 9) return;
  std::string code = GetCode();
  code.push_back(static_cast<char>('0' + digit));
  // A full code moves along like a window: with a length of 6, "123456" and a 7 give "234567". The
  // last digit is then a new one, so the key is looked up again.
  if (codeLength >= 0 && code.size() > static_cast<std::size_t>(codeLength)) {
    code.erase(0, 1);
    SetCode(code);
    SelectKey(FindKeyForCode());
  } else {
    SetCode(code);
  }
  // A code that has just become complete with no key selected takes the first key, whose id then
  // replaces the last digit.
  if (!selectedKey && IsComplete() && !keys.empty()) SelectKey(keys.front());
  Refresh();
}

// Takes the marks and slider rows away first, so an incomplete code shows none. selectedKey itself
// stays set, as the fallback for FindKeyForCode.
void SeedEntry::OnInputChanged(const std::string& text) {
  if (selectedKey) DeselectKey(selectedKey);
  OnCodeEntered(text);
  Refresh();
}

void SeedEntry::OnCodeEntered(const std::string& text) {
  if (!IsComplete()) return;
  if (const auto number = ParseCode(text)) enteredNumber = *number;
  // Set before the call so that SelectKey sees no change of key and keeps the typed digit. With 4
  // keys a code ending in 7 selects key 3 and still ends in 7.
  selectedKey = FindKeyForCode();
  SelectKey(selectedKey);
}

void SeedEntry::OnSliderChanged(const Ref<Slider>& slider) {
  if (!selectedKey || !slider) return;
  const auto& sliders = selectedKey->sliders;
  const auto found = std::find(sliders.begin(), sliders.end(), slider);
  if (found == sliders.end()) return;
  const int32_t i = static_cast<int32_t>(found - sliders.begin());
  std::string code = GetCode();
  // Slider i owns the digit i + 1 places before the last one: in "123456" slider 0 changes the 5
  // and slider 2 the 3. The last digit belongs to the key and is out of a slider's reach.
  const int32_t position = static_cast<int32_t>(code.size()) - 2 - i;
  if (position < 0 || position >= static_cast<int32_t>(code.size())) return;
  // One digit, so that the code keeps its length and stays digits only.
  const int32_t value = std::clamp(static_cast<int32_t>(std::lround(slider->value())), 0, 9);
  code[static_cast<std::size_t>(position)] = static_cast<char>('0' + value);
  SetCode(code);
  Refresh();
}

// Reads the digit that OnSliderChanged writes for the same slider. The result is -1 when the code
// is too short or holds something other than a digit there.
int32_t SeedEntry::DigitBeforeEnd(int32_t i) const {
  const std::string code = GetCode();
  const int64_t position = static_cast<int64_t>(code.size()) - 2 - i;
  if (i < 0 || position < 0 || position >= static_cast<int64_t>(code.size())) return -1;
  const char c = code[static_cast<std::size_t>(position)];
  return IsDigitChar(c) ? c - '0' : -1;
}

void SeedEntry::RefreshPlayButton() {
  if (playButton) playButton->gameObject()->SetActive(IsComplete());
}

// While the code is incomplete or no key is selected, the fractions and level parameters keep
// their last values.
void SeedEntry::Refresh() {
  const bool complete = IsComplete();
  if (useInputField) {
    SetShown(incompleteMarker, !complete);
    SetShown(completeMarker, complete);
    RefreshPlayButton();
    SetShown(fixedParametersNote, selectedKey && !selectedKey->usesCodeDigits);
  }
  if (complete && selectedKey) {
    const auto& sliders = selectedKey->sliders;
    const std::size_t count = std::min<std::size_t>(sliders.size(), sliderFractions.size());
    for (std::size_t i = 0; i < count; ++i) {
      const Ref<Slider>& slider = sliders[i];
      if (!slider) continue;
      // Both branches set the slider without notifying; a notification would come back through
      // OnSliderChanged. A key that does not use the code's digits has its sliders at the maximum,
      // so its parameters are the upper ends of their ranges.
      if (selectedKey->usesCodeDigits) {
        const int32_t digit = DigitBeforeEnd(static_cast<int32_t>(i));
        if (digit >= 0) slider->SetValueWithoutNotify(static_cast<float>(digit));
      } else {
        slider->SetValueWithoutNotify(slider->maxValue());
      }
      // Digit 6 on a slider up to 9 gives 0.667, which turns a range of 10 to 40 into 30. A
      // maximum of 0 gives 0 and no division by zero.
      sliderFractions[i] = slider->maxValue() != 0 ? slider->value() / slider->maxValue() : 0.0f;
    }
    ApplyKeyParameters(selectedKey->mapping);
  } else if (!complete && useInputField) {
    for (const Ref<ArtifactKeyButton>& key : keys) {
      if (key) ShowSliderRows(*key, false);
    }
  }
}

void SeedEntry::ApplyKeyParameters(const ArtifactMapping& mapping) {
  startMoney = static_cast<float>(mapping.startMoney);
  p1 = SeedLerp(mapping.ranges[0], sliderFractions[0]);
  p2 = SeedLerp(mapping.ranges[1], sliderFractions[1]);
  p3 = SeedLerp(mapping.ranges[2], sliderFractions[2]);
  // The fourth parameter follows the third slider.
  p4 = SeedLerp(mapping.ranges[3], sliderFractions[2]);
  levelFlag = mapping.levelFlag;
}

// The parameters are those of the last Refresh, cut to whole numbers: 20.9 is played as 20. A
// parsed code has no sign, so the cast to unsigned keeps its value.
simulation::LevelSetup SeedEntry::BuildSetup() const {
  // The level played is the code shown (and shared): typed digits and moved sliders change the
  // code without entering it.
  const int64_t seed = ParseCode(GetCode()).value_or(enteredNumber);
  // The second and the third parameter swap places in the set-up.
  return simulation::LevelSetup(static_cast<uint64_t>(seed), SeedTruncate(startMoney),
                                SeedTruncate(p1), SeedTruncate(p3), SeedTruncate(p2),
                                SeedTruncate(p4), artifactText, levelFlag != 0, std::string());
}

void SeedEntry::Launch() {
  if (!selectedKey) return;
  Analytics::Instance().LogEvent(std::string(kPlayEvent), std::string(kPlayEventParameter),
                                 selectedKey->mapping.artifactText);
  const simulation::LevelSetup setup = BuildSetup();
  // A preset takes precedence over the key's named configuration. Its level configuration and its
  // overrides are both read from the one definition loaded here; without a preset the launch has
  // no overrides.
  if (const Ref<LevelPreset>& preset = selectedKey->preset) {
    const auto definition = preset->LoadDefinition();
    const simulation::LevelConfig config = preset->LoadLevelConfig(*definition);
    const std::vector<ModifierEntry> overrides = preset->SelectOverrides(*definition);
    SceneLoader::LaunchWithOverridesAndEvent(setup, config, overrides);
    return;
  }
  SceneLoader::LaunchWithOverridesAndEvent(
      setup, GameSession::LoadConfigText(selectedKey->levelConfigName), {});
}

// Ignores further clicks while a share is running. Share itself does not test the flag.
void SeedEntry::OnShareClicked() {
  if (!shareRunning) Share();
}

void SeedEntry::Share() {
  if (!selectedKey) return;
  // Set after the test for a key, since without an opened share nothing would report back, and
  // before Open, so that OnShareFinished cannot run ahead of it.
  shareRunning = true;
  const std::string name =
      Localization::Get(std::string(kArtifactNamePrefix) + selectedKey->mapping.artifactText);
  const std::string text =
      Localization::GetWithParams(kShareTemplateKey, {"name", name, "code", GetCode()});
  const Ref<SeedEntry> self(this);
  platform::engine::NativeShare::Open({text, Localization::Get(kShareSubjectKey)}, [self] {
    if (self) self->OnShareFinished();
  });
  Analytics::Instance().LogEvent(std::string(kShareEvent));
}

void SeedEntry::ShowInfo() { GlobalPopup::ShowMessage(Localization::Get(kInfoKey)); }

void SeedEntry::BackToMenu() { SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone); }

}  // namespace frontend
