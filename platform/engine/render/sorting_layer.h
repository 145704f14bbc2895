#pragma once

// Sorting layers: named bands that renderers and canvases are drawn in, bottom to top. "Default"
// (id 0, value 0) always exists; the game defines its own once, at start.
//
//   SortingLayer::Define({"Background", "Default", "World", "UI"});
//   renderer->SetSortingLayerName("World");
//   int32_t v = SortingLayer::GetLayerValueFromName("UI");   // 3: drawn above "World"
//
// An unknown name means "Default". The list belongs to the running engine.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {

class SortingLayer {
 public:
  // The layers in drawing order; "Default" is added at the bottom when missing.
  static void Define(std::vector<std::string> names);
  // The id of a name (its place in the definition list, "Default" 0); 0 for an unknown name.
  static int32_t NameToID(std::string_view name);
  static std::string IDToName(int32_t id);
  // The drawing position of a layer, relative to "Default" (0): lower values are drawn first.
  static int32_t GetLayerValueFromName(std::string_view name);
  static int32_t GetLayerValueFromID(int32_t id);
  static std::vector<std::string> layers();
};

}  // namespace platform::engine
