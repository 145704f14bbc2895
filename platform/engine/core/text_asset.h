#pragma once

// A text or binary file of the resources folder (.json, .txt or .bytes).
//
//   Ref<TextAsset> config = Resources::Load<TextAsset>("Config/levels");
//   auto levels = nlohmann::json::parse(config->text());

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/object.h"

namespace platform::engine {

class TextAsset final : public Object {
 public:
  TextAsset(std::string name, std::string content)
      : Object(std::move(name)), content_(std::move(content)) {}
  std::string_view GetTypeName() const override { return "TextAsset"; }
  const std::string& text() const { return content_; }
  std::vector<uint8_t> bytes() const { return {content_.begin(), content_.end()}; }

 private:
  std::string content_;
};

}  // namespace platform::engine
