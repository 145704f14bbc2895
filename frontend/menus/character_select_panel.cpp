/*
 * Lets the player pick a character for a new campaign and starts it. Setup stores the two mode
 * flags and fills one entry per item from the mapping; SelectCharacter then updates the frames,
 * the detail view and the Start button, and StartCampaign launches the chosen entry. items and
 * entries run in parallel, so one index serves both. The flags also decide the texts, the campaign
 * definition and the save name.
 */
#include "frontend/menus/character_select_panel.h"

#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/menus/campaign_picker.h"
#include "platform/engine/core/application.h"

namespace frontend {

using platform::engine::Ref;

namespace {

void Show(const Ref<platform::engine::Image>& image, bool shown) {
  if (image) image->gameObject()->SetActive(shown);
}

}  // namespace

void CharacterSelectPanel::OnEnable() {
  // Outside play mode the button and its caption are left untouched.
  if (!platform::engine::Application::isPlaying()) return;
  if (startButton) startButton->SetInteractable(false);
  if (startCaption) startCaption->SetText(Localization::Get(kChooseKey));
}

void CharacterSelectPanel::Setup(bool setModeA, bool setModeB) {
  modeA = setModeA;
  modeB = setModeB;
  if (modeBIndicator) modeBIndicator->SetActive(modeB);
  for (const CharacterItem& item : items) {
    if (item.frameImage) item.frameImage->SetSprite(normalFrameSprite);
    if (item.backImage) item.backImage->SetSprite(normalBackSprite);
  }
  Populate(modeA, modeB);
}

void CharacterSelectPanel::Populate(bool setModeA, bool setModeB) {
  entries.clear();
  if (detailImage) {
    Show(detailImage, false);
    Show(portraitImage, false);
  }
  for (const CharacterItem& item : items) {
    // Mode B takes precedence: with both flags set, keyModeB is used.
    const std::string& key = setModeB ? item.keyModeB : setModeA ? item.keyModeA : item.key;
    GuyMap entry;
    if (guyMapping) {
      for (const GuyMap& candidate : guyMapping->entries) {
        if (candidate.key == key) {
          entry = candidate;
          break;
        }
      }
    }
    if (item.label) item.label->SetText(Localization::Get(std::string(kNamePrefix) + entry.key));
    if (item.portrait) item.portrait->SetSprite(entry.portraitSprite);
    if (item.colorGraphic) item.colorGraphic->SetColor(entry.itemColor);
    // Added even when no mapping matched, as an entry with default values. Skipping it would shift
    // the later entries against their items.
    entries.push_back(std::move(entry));
  }
}

std::string CharacterSelectPanel::Description(int32_t index) const {
  const GuyMap& entry = entries.at(static_cast<std::size_t>(index));
  const std::string plain = std::string(kDescriptionPrefix) + entry.characterName.value_or("");
  std::string key = plain + (modeA ? std::string(kModeASuffix) : std::string());
  // A mode A text is optional: without a translation for the suffixed key, the plain description
  // is used.
  if (!Localization::HasKey(key)) key = plain;
  return Localization::Get(key);
}

void CharacterSelectPanel::SelectCharacter(int32_t index, bool on) {
  // entries is empty until Setup has run, so both lists are checked.
  if (index < 0 || static_cast<std::size_t>(index) >= items.size() ||
      static_cast<std::size_t>(index) >= entries.size()) {
    return;
  }
  if (startButton) startButton->SetInteractable(true);
  if (startCaption) startCaption->SetText(Localization::Get(kStartKey));
  CharacterItem& item = items[static_cast<std::size_t>(index)];
  if (item.frameImage) item.frameImage->SetSprite(on ? selectedFrameSprite : normalFrameSprite);
  if (item.backImage) item.backImage->SetSprite(on ? selectedBackSprite : normalBackSprite);
  // Switching an item off resets its sprites but keeps the index. Going from 1 to 2 ends with 2,
  // whichever of the two calls comes first.
  if (on) selectedIndex = index;
  // The old detail image is hidden before the reference moves on, as it could not be reached
  // afterwards.
  if (item.detailObject && !item.detailObject->gameObject()->activeSelf()) {
    Show(detailImage, false);
    detailImage = item.detailObject;
    Show(detailImage, true);
    nameText = item.detailNameText;
  }
  const GuyMap& entry = entries[static_cast<std::size_t>(index)];
  if (detailImage) detailImage->SetSprite(item.detailSprite);
  if (nameText) {
    nameText->SetText(
        Localization::Get(std::string(kDetailNamePrefix) + entry.characterName.value_or("")));
    nameText->SetColor(entry.detailColor);
  }
  if (!modeB) {
    Show(portraitImage, false);
    return;
  }
  if (PlatformHelpers::IsMobile()) {
    if (nameText) {
      // The description is appended to the name. The name was set afresh above, so repeated
      // selections do not pile up.
      nameText->SetText(nameText->text() + std::string(kSeparator) + Description(index));
    }
    Show(portraitImage, false);
  } else {
    if (descriptionText) {
      descriptionText->SetText(Description(index));
      descriptionText->SetColor(entry.detailColor);
    }
    if (nameText) nameText->SetColor(entry.detailColor);
    if (portraitImage) portraitImage->SetSprite(item.desktopPortraitSprite);
    Show(portraitImage, true);
  }
}

const Ref<platform::engine::TextAsset>& CharacterSelectPanel::ChosenDefinition() const {
  // Fixes the order of the assets: 0 for neither mode, 1 for B, 2 for A, 3 for both.
  return definitionAssets[static_cast<std::size_t>((modeA ? 2 : 0) + (modeB ? 1 : 0))];
}

void CharacterSelectPanel::StartCampaign() {
  if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= entries.size()) return;
  const GuyMap& entry = entries[static_cast<std::size_t>(selectedIndex)];
  // An entry without a character name, such as one that found no mapping, cannot be started.
  if (!entry.characterName) return;
  const auto definition = CampaignPicker::ParseDefinition(ChosenDefinition());
  Analytics::Instance().LogEvent(std::string(kEventName), {{"definition", definition->Name},
                                                           {"character", entry.key},
                                                           {"modeB", modeB ? "true" : "false"}});
  // The save name depends on mode A alone, so campaigns with and without mode B use the same one.
  SceneLoader::LaunchNewCampaign(definition, *entry.characterName,
                                 std::string(modeA ? kSaveNameModeA : kSaveNameOther));
}

}  // namespace frontend
