#pragma once

// The system alert (or action sheet): an optional title and message and buttons for its
// actions, presented over a dimmed backdrop that takes every touch outside the card.
//
//   auto alert = AlertController::Make("提示", "确定退出游戏吗？", AlertController::Style::Alert);
//   alert->AddAction({"取消", AlertAction::Style::Cancel, nullptr});
//   alert->AddAction({"确定", AlertAction::Style::Default, [](const AlertAction&) { Quit(); }});
//   top->Present(alert, true);
//   alert->TapAction("确定");   // dismisses the alert, then runs the handler
//
// The alert is taken away before the handler runs, so a handler may present the next one from
// the same controller.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/view_controller.h"

namespace platform::phone {

struct AlertAction {
  enum class Style { Default, Cancel, Destructive };
  std::string title;
  Style style = Style::Default;
  std::function<void(const AlertAction&)> handler;
};

class AlertController : public ViewController {
 public:
  enum class Style { ActionSheet, Alert };

  static std::shared_ptr<AlertController> Make(std::optional<std::string> title,
                                               std::optional<std::string> message,
                                               Style style = Style::Alert);
  AlertController(std::optional<std::string> title, std::optional<std::string> message,
                  Style style);
  const char* ClassName() const override { return "AlertController"; }

  const std::optional<std::string>& Title() const { return title_; }
  const std::optional<std::string>& Message() const { return message_; }
  Style PreferredStyle() const { return style_; }
  void AddAction(AlertAction action);
  const std::vector<AlertAction>& Actions() const { return actions_; }
  // Whether an action of that title was there.
  bool TapAction(const std::string& title);

 protected:
  std::shared_ptr<View> LoadView() override;
  void ViewDidLoad() override;

 private:
  void Rebuild();

  std::optional<std::string> title_;
  std::optional<std::string> message_;
  Style style_;
  std::vector<AlertAction> actions_;
  std::shared_ptr<View> card_;
};

}  // namespace platform::phone
