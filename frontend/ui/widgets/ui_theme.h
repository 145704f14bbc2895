#pragma once

// The colours of the front end's screens, in one place: backgrounds, texts and marks. A screen
// takes its colours from here instead of typing them, and every text colour is listed with the
// backgrounds it is drawn on (kTextPairs), so that one test holds them all to the WCAG 2.1
// contrast of 4.5:1 for text.
//
//   face->SetColor(UiTheme::kButton);
//   label->SetColor(UiTheme::kText);
//
// A new text colour or background goes into kTextPairs with each pairing a screen draws.

#include <string_view>

#include "platform/engine/core/color.h"

namespace frontend {

class UiTheme {
 public:
  using Color = platform::engine::Color;

  // Backgrounds, darkest first.
  static constexpr Color kBackdrop{0.05f, 0.06f, 0.08f, 1.0f};  // reports over the screen
  static constexpr Color kScreen{0.11f, 0.12f, 0.14f, 1.0f};    // the menu screens
  static constexpr Color kPanel{0.11f, 0.14f, 0.18f, 1.0f};     // windows and panels
  static constexpr Color kRow{0.16f, 0.19f, 0.24f, 1.0f};       // a list's rows
  static constexpr Color kField{0.24f, 0.27f, 0.32f, 1.0f};     // entry fields, check boxes
  static constexpr Color kButton{0.16f, 0.40f, 0.64f, 1.0f};    // buttons and tabs
  static constexpr Color kSky{0.47f, 0.66f, 0.82f, 1.0f};       // the level's background
  // A click area that draws nothing.
  static constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

  // Texts.
  static constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};           // on every dark background
  static constexpr Color kTextMuted{0.62f, 0.64f, 0.68f, 1.0f};   // a setting that is off
  static constexpr Color kInkOnLight{0.06f, 0.09f, 0.13f, 1.0f};  // on the sky, on light tints
  // Marks: the tick of a check box, the current choice, a highlight.
  static constexpr Color kAccent{0.98f, 0.80f, 0.30f, 1.0f};
  // A lit tile or entry (the campaign screen's open panel, the entry pointed at): a deep amber in
  // place of the button's blue, under its white text.
  static constexpr Color kHighlight{0.56f, 0.38f, 0.06f, 1.0f};

  // The campaign's participants, one colour each by seat: light, since a participant's card
  // draws its dark texts (kCardTexts) on it, and its row draws the colour on a dark row.
  static constexpr Color kParticipants[] = {
      {0.95f, 0.75f, 0.25f, 1.0f}, {0.45f, 0.72f, 1.0f, 1.0f},  {0.98f, 0.55f, 0.58f, 1.0f},
      {0.45f, 0.80f, 0.50f, 1.0f}, {0.80f, 0.60f, 0.98f, 1.0f}, {0.98f, 0.60f, 0.34f, 1.0f},
      {0.40f, 0.85f, 0.85f, 1.0f}, {0.80f, 0.80f, 0.80f, 1.0f}};
  // A participant card's texts on its participant's colour: the name and share, the money at
  // zero and above, and the money below zero.
  static constexpr Color kCardInk{0.09f, 0.06f, 0.04f, 1.0f};
  static constexpr Color kCardMoney{72.0f / 255.0f, 35.0f / 255.0f, 17.0f / 255.0f, 1.0f};
  static constexpr Color kCardDebt{0.5f, 0.0f, 0.0f, 1.0f};
  static constexpr Color kCardTexts[] = {kCardInk, kCardMoney, kCardDebt};
  // A trader's offer on its button: one to sell to the trader ("buys yours"), and one to buy
  // from it ("sells one").
  static constexpr Color kSellOfferText{1.0f, 0.87f, 0.84f, 1.0f};
  static constexpr Color kBuyOfferText{0.72f, 0.98f, 0.74f, 1.0f};

  struct TextPair {
    std::string_view name;
    Color text;
    Color background;
  };
  // Every text colour with each background a screen draws it on (and every card text on every
  // participant's colour).
  static constexpr TextPair kTextPairs[] = {
      {"text on backdrop", kText, kBackdrop},
      {"text on screen", kText, kScreen},
      {"text on panel", kText, kPanel},
      {"text on row", kText, kRow},
      {"text on field", kText, kField},
      {"text on button", kText, kButton},
      {"muted text on screen", kTextMuted, kScreen},
      {"muted text on panel", kTextMuted, kPanel},
      {"muted text on row", kTextMuted, kRow},
      {"accent text on panel", kAccent, kPanel},
      {"text on highlight", kText, kHighlight},
      {"sell offer on button", kSellOfferText, kButton},
      {"buy offer on button", kBuyOfferText, kButton},
      {"ink on sky", kInkOnLight, kSky},
  };
};

}  // namespace frontend
