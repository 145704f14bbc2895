#pragma once

// LevelColours: the level's colours, one data asset that the level script's palette and the
// results panel both read. The values are kept in data/levels/colours.json (documented in
// data/levels/README.md); the defaults below serve where the file is missing or leaves an
// entry out, and match it.
//
//   Ref<LevelColours> colours = LevelColours::Load();   // once per engine, then the same one
//   Color accent = colours->AccentColor;
//
// The file holds each colour as [r, g, b, a] (0 to 1) under the field's name, a list of them
// for the lists. An entry of the wrong shape keeps its default and is logged. Main thread only.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scriptable_object.h"

namespace frontend {

struct LevelColours final : platform::engine::ScriptableObject {
  using Color = platform::engine::Color;

  // Where the asset is (a text asset of the data folder).
  static constexpr const char* kAssetPath = "levels/colours";

  // ---- The level's palette ----
  // Two palette colours, each a normal and an alternative colour.
  Color ThemeColor[2] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
  Color ThemeColor2[2] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
  // The two fixed entries of the level's panels (PaletteColoredGraphics): one colour for a whole
  // panel, and the accent of a panel whose accent stands apart.
  Color FixedColor = {1, 1, 1, 1};
  Color AccentColor = {1, 1, 1, 1};
  // The market panels' expanded background and their + and - buttons, normal and alternative.
  Color MarketPanelColor[2] = {{0.11f, 0.14f, 0.18f, 0.85f}, {0.2f, 0.26f, 0.34f, 0.85f}};
  Color MarketButtonColor[2] = {{0.16f, 0.4f, 0.64f, 1.0f}, {0.3f, 0.55f, 0.75f, 1.0f}};
  // The world pointer's price when the money is short, and its cursor on a spot where the armed
  // tool may act and on one where it may not.
  Color UnaffordableText = {0.8f, 0.04f, 0.0f, 1.0f};
  Color CursorValid = {1, 1, 1, 1};
  Color CursorInvalid = {1.0f, 0.3f, 0.3f, 0.6f};
  // The node views' colours by index (node_view.h names the entries): connected body and inner
  // (0, 1), the first and the second market's inlet (2 to 5), drawing (6, 7), the option price
  // shown (8, 9), another node (10, 11), the badge of another and of a connected node (12, 15),
  // a node in lava (13, 14), the flow tint (16).
  Color NodeColors[17] = {
      {0.25f, 0.55f, 0.95f, 1.0f}, {0.7f, 0.85f, 1.0f, 1.0f},  {0.9f, 0.45f, 0.15f, 1.0f},
      {1.0f, 0.8f, 0.55f, 1.0f},   {0.6f, 0.3f, 0.85f, 1.0f},  {0.85f, 0.7f, 1.0f, 1.0f},
      {0.2f, 0.7f, 0.35f, 1.0f},   {0.65f, 0.95f, 0.7f, 1.0f}, {0.95f, 0.85f, 0.2f, 1.0f},
      {1.0f, 0.97f, 0.7f, 1.0f},   {0.45f, 0.45f, 0.5f, 1.0f}, {0.8f, 0.8f, 0.82f, 1.0f},
      {0.6f, 0.6f, 0.6f, 0.8f},    {0.75f, 0.2f, 0.1f, 1.0f},  {1.0f, 0.55f, 0.3f, 1.0f},
      {0.35f, 0.65f, 1.0f, 0.9f},  {0.15f, 0.15f, 0.12f, 1.0f}};

  // ---- The world's rocks and lava ----
  // The rock clusters' soft outline and their four shades, drawn between at random.
  Color RockOutline = {0.22f, 0.2f, 0.19f, 0.85f};
  Color RockColors[4] = {{0.42f, 0.4f, 0.38f, 1.0f},
                         {0.5f, 0.48f, 0.45f, 1.0f},
                         {0.36f, 0.34f, 0.33f, 1.0f},
                         {0.46f, 0.43f, 0.4f, 1.0f}};
  // Lava: the pieces' colour pairs (LavaColorsA[k] with LavaColorsB[k]), its sparks and its two
  // soft edges.
  Color LavaColorsA[3] = {
      {0.95f, 0.35f, 0.05f, 1.0f}, {0.85f, 0.2f, 0.04f, 1.0f}, {1.0f, 0.55f, 0.1f, 1.0f}};
  Color LavaColorsB[3] = {
      {1.0f, 0.6f, 0.15f, 1.0f}, {0.95f, 0.4f, 0.08f, 1.0f}, {1.0f, 0.75f, 0.25f, 1.0f}};
  Color LavaSpark = {1.0f, 0.8f, 0.3f, 1.0f};
  Color LavaEdge1 = {0.55f, 0.12f, 0.03f, 0.9f};
  Color LavaEdge2 = {0.25f, 0.08f, 0.04f, 0.6f};

  // ---- The results panel ----
  // Three summary-row colours (plain, income, cost) and the first market's, the second
  // market's and the totals' colours of the sales table: light, on the panel's dark face.
  std::array<Color, 3> RowColors = {Color{0.93f, 0.95f, 0.97f, 1}, Color{0.45f, 0.85f, 0.45f, 1},
                                    Color{1.0f, 0.5f, 0.45f, 1}};
  Color FirstMarketColor = {0.5f, 0.72f, 1.0f, 1};
  Color SecondMarketColor = {1.0f, 0.74f, 0.35f, 1};
  Color TotalsColor = {0.93f, 0.95f, 0.97f, 1};

  // The engine's one asset: read from kAssetPath at the first call (the defaults where there is
  // no such file), then the same asset.
  static platform::engine::Ref<LevelColours> Load();
  // Takes the colours the JSON text gives; returns one line per entry that is missing or of the
  // wrong shape (those keep their values), or for text that is not a JSON object.
  std::vector<std::string> Read(std::string_view json);
};

}  // namespace frontend
