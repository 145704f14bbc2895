/*
 * Binds a set of optional toggles to stored display preferences, in both directions. Wire attaches
 * the change handlers; OnEnable then reads the preferences and switches the toggles, so loading
 * reaches the same store-and-apply code as a click. The on/off options go through one index, which
 * selects key, default and, for anti-aliasing, a separate path. Any toggle, label or row may be
 * null and is then skipped.
 */
#include "frontend/menus/settings_panel.h"

#include <string>

#include "frontend/core/display_options.h"
#include "frontend/core/prefs_helper.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/player_prefs.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Toggle;

namespace {

void Colour(const Ref<platform::engine::Graphic>& label, bool on, platform::engine::Color offColour,
            platform::engine::Color onColour) {
  if (label) label->SetColor(on ? onColour : offColour);
}

void SetOn(const Ref<Toggle>& toggle, bool on) {
  if (toggle) toggle->SetIsOn(on);
}

}  // namespace

bool SettingsPanel::HasMouse() { return !platform::engine::Application::isMobilePlatform(); }

const char* SettingsPanel::OptionKey(int index) {
  switch (index) {
    case 0:
      return DisplayOptions::kTutorialOption.data();
    case 1:
      return DisplayOptions::kTipsOption.data();
    case 2:
      return DisplayOptions::kAntiAliasing.data();
    case 3:
      return DisplayOptions::kHintsOption.data();
    case 4:
      return DisplayOptions::kAutoContinueOption.data();
    case 5:
      return DisplayOptions::kOptionSix.data();
    default:
      return DisplayOptions::kAlternativeFontOption.data();
  }
}

// Used when nothing is stored: indices 0 to 3 start on and 6 starts off, while 4 and 5 depend on
// the platform, e.g. 4 is off on a phone and on on a Linux desktop, and 5 the reverse.
int SettingsPanel::OptionDefault(int index) {
  const bool mobile = !HasMouse();
  switch (index) {
    case 4:
      return DisplayOptions::AutoContinueDefault(mobile);
    case 5:
      return DisplayOptions::OptionSixDefault(mobile);
    case 6:
      return 0;
    default:
      return 1;
  }
}

void SettingsPanel::Wire() {
  if (wired_) return;
  wired_ = true;
  const Ref<SettingsPanel> self(this);
  if (frameRate30) frameRate30->onValueChanged.AddListener(self, &SettingsPanel::OnFrameRate30);
  if (frameRate60) frameRate60->onValueChanged.AddListener(self, &SettingsPanel::OnFrameRate60);
  for (int i = 0; i < kOptionCount; ++i) {
    if (!options[i]) continue;
    // The index is captured by value, so each handler keeps its own option after the loop ends.
    options[i]->onValueChanged.AddListener([self, i](bool on) {
      if (self) self->SetOptionPref(i, on);
    });
  }
  if (customCursor) {
    customCursor->onValueChanged.AddListener([self](bool on) {
      // Only switching on counts as a choice; the off report of the other toggle stores nothing.
      if (self && on) self->UseCustomCursor();
    });
  }
  if (systemCursor) {
    systemCursor->onValueChanged.AddListener([self](bool on) {
      if (self && on) self->UseSystemCursor();
    });
  }
}

void SettingsPanel::OnEnable() {
  const int32_t rate = DisplayOptions::StoredFrameRate();
  SetOn(frameRate30, rate == 30);
  // Any rate other than 30 shows as 60: a stored 45 switches the 60 toggle on, and its handler
  // then stores 60.
  SetOn(frameRate60, rate != 30);
  // A toggle that already has the right state runs no handler, so the labels are coloured here as
  // well.
  Colour(frameRate30Label, frameRate30 && frameRate30->isOn(), offColour, onColour);
  Colour(frameRate60Label, frameRate60 && frameRate60->isOn(), offColour, onColour);
  for (int i = 0; i < kOptionCount; ++i) {
    if (!options[i]) continue;
    // A toggle already showing the stored state reports nothing; the option is stored anyway.
    const bool on = PrefsHelper::GetBool(OptionKey(i), OptionDefault(i));
    if (options[i]->isOn() == on) {
      SetOptionPref(i, on);
    } else {
      options[i]->SetIsOn(on);
    }
  }
  const bool mouse = HasMouse();
  if (customCursorRow) customCursorRow->SetActive(mouse);
  if (systemCursorRow) systemCursorRow->SetActive(mouse);
  if (!mouse) return;
  const int32_t cursor = platform::engine::PlayerPrefs::GetInt(std::string(DisplayOptions::kCursor),
                                                               DisplayOptions::kCustomCursor);
  // Both are cleared silently first, so that switching one on below is a real change and runs its
  // handler, even if it was on before. A stored value that is neither choice leaves both off and
  // the cursor untouched.
  if (customCursor) customCursor->SetIsOnWithoutNotify(false);
  if (systemCursor) systemCursor->SetIsOnWithoutNotify(false);
  if (cursor == DisplayOptions::kSystemCursor) {
    SetOn(systemCursor, true);
  } else if (cursor == DisplayOptions::kCustomCursor) {
    SetOn(customCursor, true);
  }
}

void SettingsPanel::OnFrameRate30(bool on) {
  Colour(frameRate30Label, on, offColour, onColour);
  DisplayOptions::SetFrameRate(30);
}

void SettingsPanel::OnFrameRate60(bool on) {
  Colour(frameRate60Label, on, offColour, onColour);
  DisplayOptions::SetFrameRate(60);
}

void SettingsPanel::SetOptionPref(int index, bool on) {
  // OptionKey maps every unknown index to the alternative font's key, so without this check a bad
  // index would overwrite that option.
  if (index < 0 || index >= kOptionCount) return;
  if (index == kAntiAliasingIndex) {
    SetAntiAliasingPref(on);
    return;
  }
  PrefsHelper::TrySetInt(OptionKey(index), on ? 1 : 0);
}

// The 1 is the sample count used when off; the stored preference still becomes 0.
void SettingsPanel::SetAntiAliasingPref(bool on) { DisplayOptions::SetAntiAliasing(on, 1); }

void SettingsPanel::UseCustomCursor() {
  // Setting both toggles without notification keeps the pair exclusive and stops this method from
  // triggering itself again through the handlers.
  if (customCursor) customCursor->SetIsOnWithoutNotify(true);
  if (systemCursor) systemCursor->SetIsOnWithoutNotify(false);
  PrefsHelper::TrySetInt(std::string(DisplayOptions::kCursor), DisplayOptions::kCustomCursor);
  DisplayOptions::UseCustomCursor();
}

void SettingsPanel::UseSystemCursor() {
  if (customCursor) customCursor->SetIsOnWithoutNotify(false);
  if (systemCursor) systemCursor->SetIsOnWithoutNotify(true);
  PrefsHelper::TrySetInt(std::string(DisplayOptions::kCursor), DisplayOptions::kSystemCursor);
  DisplayOptions::UseSystemCursor();
}

}  // namespace frontend
