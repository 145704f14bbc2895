#pragma once

// The panel stack: the SDK's panels over the game, the top one shown, the ones beneath hidden,
// over a dimmed square backdrop that takes every touch outside them.
//
//   auto& stack = ViewManage::ShareInstance();
//   stack.PushView(QVBaseView::Create<QVHintView>());   // hasView at once, on screen next pump
//   stack.PopView();                                    // the panel beneath shows again
//
// Two lists: the logical stack (`arrayViews`), changed at once, which `HasView` answers from;
// and the displayed stack (`arrayManage`), changed by work queued on the main queue in call
// order, so a push then a pop always shows and then removes the same panel. Every pop clears
// the facade's isNoCanCallLogin, even on empty stacks. A pop that uncovers the carrier page
// (tag 210009) removes the backdrop with whatever is still inside it. The backdrop is made on
// the view of GameViewUtil::ActivityViewController when first needed, max(W, H) square; panels
// are centred on the screen (on the long side for a landscape game) with mask 45.
//
// Main thread only (asserted): the stacks are not shared between threads. Panels on the stack
// know it (QVBaseView::ViewManageController) until they leave it.

#include <memory>
#include <vector>

#include "platform/phone/view.h"

namespace accountsdk {

class QVBaseView;

class ViewManage {
 public:
  static constexpr int64_t kOneKeyLoginTag = 210009;

  static ViewManage& ShareInstance();
  ViewManage();
  ~ViewManage();
  ViewManage(const ViewManage&) = delete;
  ViewManage& operator=(const ViewManage&) = delete;

  void PushView(std::shared_ptr<platform::phone::View> panel);
  void AddView(std::shared_ptr<platform::phone::View> panel);
  void PopView();
  // Takes away the top panel laid over with AddView: the displayed stack loses it, the logical
  // stack (which never listed it) stays, so the panel beneath keeps HasView true.
  void PopAddedView();
  void PopAllViews();
  std::vector<std::shared_ptr<platform::phone::View>> GetViews() const { return arrayManage_; }
  void SetViews(std::vector<std::shared_ptr<platform::phone::View>> panels);
  platform::phone::View* GetTopView() const;
  void ReloadView();
  void SetTopView();
  bool HasView() const;
  void AddOneKeyLoginView(std::shared_ptr<platform::phone::View> view);
  void DeleteViewCache();
  void CreateViewTop(platform::phone::View& panel);
  platform::phone::View* GetAlphaView();
  void BtnClick() {}

  // The logical stack.
  const std::vector<std::shared_ptr<platform::phone::View>>& LogicalViews() const {
    return arrayViews_;
  }
  // Drops both stacks and the backdrop at once (between tests).
  void ResetForTesting();

 private:
  void SetController(platform::phone::View& panel, ViewManage* stack);
  void ShowOnTop(const std::shared_ptr<platform::phone::View>& panel, bool hideBeneath);
  // Unhides a panel and tells it that it shows (QVBaseView::PanelShown).
  static void Show(platform::phone::View& panel);
  void DropBackdrop();
  // Queued: removes the top displayed panel and shows the one beneath.
  void PopShown();

  std::vector<std::shared_ptr<platform::phone::View>> arrayManage_;
  std::shared_ptr<platform::phone::View> alphaView_;
  std::vector<std::shared_ptr<platform::phone::View>> arrayViews_;
  // Queued main-queue work checks it, so a stack that went away does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace accountsdk
