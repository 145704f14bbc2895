#pragma once

// The one general-purpose modal message box. Any code shows one with a single static call; the
// popup is made from its prefab (kGlobalPopupPrefab), survives scene loads, shows a title and a
// message, up to three buttons and an optional text input, and closes itself when a button is
// pressed, handing the input text to the caller's callbacks.
//
//   GlobalPopupArgs args;
//   args.Title = Localization::Get("popup.quit.title");
//   args.Message = Localization::Get("popup.quit.message");
//   args.FirstButtonText = Localization::Get("common.yes");
//   args.SecondButtonText = Localization::Get("common.no");
//   args.ShowFirstButton = args.ShowSecondButton = true;
//   args.OnFirst = [](const std::string&) { Application::Quit(); };
//   GlobalPopup::Show(args);
//   GlobalPopup::ShowMessage(Localization::Get("error.name_taken"));   // one OK button
//
// Every call makes a new popup (two calls stack two; the newer one is drawn on top and takes the
// taps). The second and third buttons always close
// the popup; the first closes it unless KeepOpenOnFirst is set, when only OnFirst runs and the
// caller closes the popup itself (through GlobalPopupOutput::popUp). A closing button's close
// listener runs first; the object goes at the end of the frame, so the callbacks still read the
// input text. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

namespace frontend {

using PopupCallback = std::function<void(const std::string& inputText)>;

// What a popup shows and does; copied whole into the popup's click handlers.
struct GlobalPopupArgs {
  // Empty selects the layout without title.
  std::string Title;
  std::string Message;
  std::string FirstButtonText;
  std::string SecondButtonText;
  std::string ThirdButtonText;
  bool ShowFirstButton = false;
  bool ShowSecondButton = false;
  // The object that holds the third button.
  bool ShowThirdButton = false;
  bool ShowInput = false;
  // The first button does not close the popup (and does not run OnAnyButton).
  bool KeepOpenOnFirst = false;
  // Each gets the input field's text, also when the field is hidden.
  PopupCallback OnFirst;
  PopupCallback OnSecond;
  // Run by every button that closes the popup.
  PopupCallback OnAnyButton;
};

class GlobalPopup;

struct GlobalPopupOutput {
  platform::engine::Ref<GlobalPopup> popUp;
};

class GlobalPopup final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(GlobalPopup);

  // Wired by the prefab.
  platform::engine::Ref<platform::engine::Text> BodyText;
  platform::engine::Ref<platform::engine::Text> TitleText;
  platform::engine::Ref<platform::engine::Text> PlainBodyText;
  platform::engine::Ref<platform::engine::Text> FirstButtonLabel;
  platform::engine::Ref<platform::engine::Text> SecondButtonLabel;
  platform::engine::Ref<platform::engine::Button> FirstButton;
  platform::engine::Ref<platform::engine::Button> SecondButton;
  platform::engine::Ref<platform::engine::Button> ThirdButton;
  platform::engine::Ref<platform::engine::GameObject> ThirdButtonGroup;
  platform::engine::Ref<platform::engine::InputField> InputField;
  platform::engine::Ref<platform::engine::Text> ThirdButtonLabel;

  // A new popup made from the prefab. A missing prefab is a programming error: std::logic_error.
  static GlobalPopupOutput Show(GlobalPopupArgs args);
  // No title, the message and one button labelled with the localised acknowledgement
  // (kAcknowledgeKey) that closes the popup.
  static GlobalPopupOutput ShowMessage(std::string message);

  static constexpr std::string_view kAcknowledgeKey = "common.ok";
  // The first popup's canvas order: above every screen's canvas.
  static constexpr int32_t kSortingOrder = 1000;

  std::string GetInputText() const;
  // Destroys the popup (the prefab's close control calls it).
  void Close();

 private:
  void PlaceAboveOpenPopups();
  void Fill(const GlobalPopupArgs& args);
  void Wire(const GlobalPopupArgs& args);
};

// The factory of popup_prefabs::kGlobalPopup.
platform::engine::Ref<platform::engine::GameObject> BuildGlobalPopupPrefab();

}  // namespace frontend
