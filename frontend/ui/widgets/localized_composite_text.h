#pragma once

// LocalizedCompositeText: one label made of several parts, each the localised text of a key or a
// plain text, joined by a separator: "Round 3 · Year 1902 · 4 players".
//
//   auto label = go->AddComponent<LocalizedCompositeText>();
//   label->target = go->GetComponent<Text>();
//   label->parts = {{"Round 3", true}, {"campaign.year", false, {{"value", "1902"}}}};
//   label->followLanguage = true;     // refreshed on enable and on each language change
//
// A keyed part is looked up as a KeyedText is (KeyedText::TextOf): no parameters (nullopt) or a
// non-empty list go through GetWithParams; an empty list is the plain Get. A missing target throws
// std::logic_error naming the object.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/text.h"

namespace frontend {

// One part of the label.
struct TextPart {
  // A localisation key, or, with isPlain, the text itself.
  std::string text;
  bool isPlain = false;
  // (name, value) pairs of a keyed part.
  std::optional<std::vector<std::string>> parameters;
};

class LocalizedCompositeText final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LocalizedCompositeText);

  static constexpr std::string_view kMissingTargetError =
      "LocalizedCompositeText has no target text: ";
  static constexpr const char* kDefaultSeparator = " ";

  std::vector<TextPart> parts;
  std::string separator = kDefaultSeparator;
  platform::engine::Ref<platform::engine::Text> target;
  bool followLanguage = false;

  void Refresh();
  // The joined text of the parts.
  static std::string Compose(const std::vector<TextPart>& parts, std::string_view separator);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  base::Subscription languageListener_;
};

}  // namespace frontend
