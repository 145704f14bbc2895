#pragma once

// The loading layer: a dimmed layer over the game's screen with a spinner and a text, which
// takes every touch. Each show adds a layer, each hide removes one (the first tagged 3241).
//
//   QVLoadingView::ShowLoadingView("loading...");   // any thread
//   QVLoadingView::HiddenLoadingView();
//
// The layer is long side × short side for a landscape game, else the screen's width × height,
// on the view of GameViewUtil::ActivityViewController. The work runs on the main queue.

#include <string>

namespace accountsdk {

class QVLoadingView {
 public:
  static constexpr int64_t kTag = 3241;

  static void ShowLoadingView(const std::string& text);
  static void HiddenLoadingView();
  static void BtnClick() {}
};

}  // namespace accountsdk
