#pragma once

// TextStringDictionary: a serializable dictionary from a text component to a text (a label and
// the key or category it shows), as a screen keeps its labels (ParticipantPanel: its category
// titles and percentage labels). A label is its own key: two handles of one label are one key,
// also after the label has gone, and the labels of a dictionary are visited in no set order.
//
//   TextStringDictionary titles;
//   titles[label] = "upgrade";
//   for (const auto& [text, category] : titles) if (text) text->SetText(TitleOf(category));
//
// Main thread only.

#include <cstddef>
#include <functional>
#include <string>

#include "frontend/util/serializable_dictionary.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/text.h"

namespace frontend {

// A text component's identity, alive or not.
struct TextKeyHash {
  std::size_t operator()(const platform::engine::Ref<platform::engine::Text>& text) const noexcept {
    return std::hash<const void*>{}(text.lifeBlock());
  }
};
struct TextKeyEqual {
  bool operator()(const platform::engine::Ref<platform::engine::Text>& a,
                  const platform::engine::Ref<platform::engine::Text>& b) const noexcept {
    return a.lifeBlock() == b.lifeBlock();
  }
};

class TextStringDictionary
    : public SerializableDictionary<platform::engine::Ref<platform::engine::Text>, std::string,
                                    TextKeyHash, TextKeyEqual> {
 public:
  TextStringDictionary() = default;
};

}  // namespace frontend
