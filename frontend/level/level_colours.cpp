/*
 * Fills the level's colours from a JSON text and keeps one filled asset per engine. Load creates
 * the asset with its built-in colours, hands the text to Read and logs each problem that Read
 * returns. Read walks a table that ties entry names to the asset's own fields, and ReadColour
 * decides whether a single value is usable. A bad value never stops the rest: its field keeps what
 * it held and the walk goes on.
 */
#include "frontend/level/level_colours.h"

#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/text_asset.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Ref;

namespace {

// The per-engine slot behind Load; an empty reference means that nothing has been loaded yet.
struct LoadedColours {
  Ref<LevelColours> asset;
};

// One entry of the file: its name and the colours it fills (one, or a list of `count`).
struct Entry {
  const char* name;
  Color* first;
  std::size_t count;
  // Tells [r, g, b, a] from a list of such arrays; the count alone would not say which shape to
  // expect.
  bool list;
};

// A colour as the file writes it: four numbers from 0 to 1.
bool ReadColour(const nlohmann::json& value, Color& colour) {
  // Whole numbers pass as well as fractions, so [0, 0.5, 1, 1] is a colour, while [0.5, 0.5] fails
  // on its size.
  if (!value.is_array() || value.size() != 4) return false;
  float c[4];
  for (std::size_t i = 0; i < 4; ++i) {
    if (!value[i].is_number()) return false;
    const double v = value[i].get<double>();
    // NaN would slip through both range comparisons, hence the separate test for finite values.
    if (!std::isfinite(v) || v < 0.0 || v > 1.0) return false;
    c[i] = static_cast<float>(v);
  }
  // Written only once all four numbers have passed, so a failure leaves the caller's colour
  // untouched.
  colour = Color(c[0], c[1], c[2], c[3]);
  return true;
}

}  // namespace

Ref<LevelColours> LevelColours::Load() {
  LoadedColours& loaded = platform::engine::EngineLocal<LoadedColours>::Get();
  if (loaded.asset) return loaded.asset;
  // Stored before the file is looked for, so later calls return this same asset even when there is
  // no file or its text is faulty.
  loaded.asset = platform::engine::ScriptableObject::CreateInstance<LevelColours>();
  loaded.asset->SetName("LevelColours");
  const Ref<platform::engine::TextAsset> text =
      platform::engine::Resources::Load<platform::engine::TextAsset>(kAssetPath);
  // Without the file (a test's empty data folder) the built-in colours serve, silently.
  if (!text) return loaded.asset;
  for (const std::string& problem : loaded.asset->Read(text->text())) {
    platform::engine::Debug::LogWarning("LevelColours: " + problem);
  }
  return loaded.asset;
}

std::vector<std::string> LevelColours::Read(std::string_view json) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so takes the same exit as a valid [1, 2].
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (!root.is_object()) return {"the text is not a JSON object"};
  // The pointers lead into this object, so writing through an entry changes the field itself.
  // Names must match the file's keys exactly, and a field without a row here is never read.
  const Entry entries[] = {
      {"ThemeColor", ThemeColor, 2, true},
      {"ThemeColor2", ThemeColor2, 2, true},
      {"FixedColor", &FixedColor, 1, false},
      {"AccentColor", &AccentColor, 1, false},
      {"MarketPanelColor", MarketPanelColor, 2, true},
      {"MarketButtonColor", MarketButtonColor, 2, true},
      {"UnaffordableText", &UnaffordableText, 1, false},
      {"CursorValid", &CursorValid, 1, false},
      {"CursorInvalid", &CursorInvalid, 1, false},
      {"NodeColors", NodeColors, std::size(NodeColors), true},
      {"RockOutline", &RockOutline, 1, false},
      {"RockColors", RockColors, std::size(RockColors), true},
      {"LavaColorsA", LavaColorsA, std::size(LavaColorsA), true},
      {"LavaColorsB", LavaColorsB, std::size(LavaColorsB), true},
      {"LavaSpark", &LavaSpark, 1, false},
      {"LavaEdge1", &LavaEdge1, 1, false},
      {"LavaEdge2", &LavaEdge2, 1, false},
      {"RowColors", RowColors.data(), RowColors.size(), true},
      {"FirstMarketColor", &FirstMarketColor, 1, false},
      {"SecondMarketColor", &SecondMarketColor, 1, false},
      {"TotalsColor", &TotalsColor, 1, false},
  };
  std::vector<std::string> problems;
  for (const Entry& entry : entries) {
    const auto it = root.find(entry.name);
    if (it == root.end()) {
      problems.push_back(std::string(entry.name) + " is missing");
      continue;
    }
    if (!entry.list) {
      Color colour;
      if (ReadColour(*it, colour)) {
        *entry.first = colour;
      } else {
        problems.push_back(std::string(entry.name) + " is not [r, g, b, a] from 0 to 1");
      }
      continue;
    }
    // A list of the wrong length is refused whole: one colour for RowColors, which needs three,
    // changes none of them.
    if (!it->is_array() || it->size() != entry.count) {
      problems.push_back(std::string(entry.name) + " is not a list of " +
                         std::to_string(entry.count) + " colours");
      continue;
    }
    // Within a list of the right length each colour stands alone. If ThemeColor's second colour
    // holds -1, the first is still taken and the problem names ThemeColor[1].
    for (std::size_t i = 0; i < entry.count; ++i) {
      Color colour;
      if (ReadColour((*it)[i], colour)) {
        entry.first[i] = colour;
      } else {
        problems.push_back(std::string(entry.name) + "[" + std::to_string(i) +
                           "] is not [r, g, b, a] from 0 to 1");
      }
    }
  }
  return problems;
}

}  // namespace frontend
