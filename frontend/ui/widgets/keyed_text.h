#pragma once

// A label that shows the localised text of a key, optionally following language changes.
//
//   auto label = go->AddComponent<KeyedText>();
//   label->text = go->GetComponent<Text>();
//   label->key = "menu.welcome";
//   label->parameters = std::vector<std::string>{"name", "Ada"};   // "{name}" filled
//   label->followLanguageChanges = true;   // refreshed on enable and on each language change
//
// Parameters: none (nullopt) or a non-empty list go through GetWithParams (so "{...}" markers
// of the text are replaced or warned about); an empty list is the plain Get. A missing text
// component throws std::logic_error naming the object.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class KeyedText final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(KeyedText);
  KeyedText();

  static constexpr std::string_view kMissingTextError = "KeyedText has no text component: ";

  platform::engine::Ref<platform::engine::Text> text;
  std::string key;
  bool followLanguageChanges = false;
  // (name, value) pairs.
  std::optional<std::vector<std::string>> parameters;

  // A label on the text's object that shows the key's text and follows language changes, whether
  // the object is shown now (the label is filled at once) or later.
  static platform::engine::Ref<KeyedText> Attach(
      const platform::engine::Ref<platform::engine::Text>& text, std::string_view key);

  void Refresh();
  // The localised text of a key with those parameters, by the rule above.
  static std::string TextOf(std::string_view key,
                            const std::optional<std::vector<std::string>>& parameters);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  base::Subscription languageListener_;
};

}  // namespace frontend
