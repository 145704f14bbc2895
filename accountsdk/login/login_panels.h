#pragma once

// What the mainland login panels share once a login is decided: the carrier's one-tap page
// closed first when it is up, the welcome-back banner of a result, the cancelled login
// reported to the facade, and the password rule against ideographs.
//
//   if (LoginPanels::HasIdeograph(password)) { SdkNotice::Toast(..., 1); return; }
//   LoginPanels::AfterOneTapPage([panel, result] { panel->Finish(result); });
//   LoginPanels::ShowBanner(result);          // the member-number greeting when it has one
//   LoginPanels::ReportCancelledLogin();      // "用户取消登录", then a status "2" result
//
// Main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "platform/phone/secret.h"
#include "platform/phone/table_view.h"
#include "platform/phone/types.h"

namespace accountsdk {

class LoginPanels {
 public:
  static constexpr const char* kCancelMemo = "用户取消登录";
  // Shown for 2 s when a panel cannot encrypt what it would send: the settings lack the key.
  static constexpr const char* kMissingKeyToast = "缺少加密设置，无法提交，请联系客服";

  // The DES key the panels encrypt passwords with; without one in the settings (their reader
  // logs the error) the panel says so with kMissingKeyToast, and nothing is sent.
  static std::optional<platform::phone::Secret> PasswordKeyOrSay();

  // Whether a UTF-16 unit lies strictly between U+4E00 and U+9FFF (the ideographs, which no
  // password may hold; U+4E00 itself passes).
  static bool HasIdeograph(std::string_view text);
  // Runs `then` at once, or, while the one-tap page is up, closes the page and runs it on the
  // main queue once the page is gone.
  static void AfterOneTapPage(std::function<void()> then);
  // The member-number banner when the result carries a non-empty member number, else the
  // greeting of its user name.
  static void ShowBanner(const LoginCallBackBean& result);
  // The toast "用户取消登录" for 1 s, then the cancelled result (status "2", the game name, the
  // channel number, every other text empty) to the facade's LoginCallBack.
  static void ReportCancelledLogin();
  // A code request answered "70023": the upstream-SMS panel on the shared stack with the text
  // to send, the service number and the countdown of the reply's data, or the toast
  // "数据解析失败！" for 2 s when the data does not carry them.
  static void OpenUpstreamSms(const platform::phone::Value& reply, const std::string& fromPhone,
                              bool agree);
  // What a "70023" reply's encrypted data asks the player to send: the text, the service number
  // and the refresh countdown (as text; "(null)" when absent); nothing when the data does not open
  // or lacks the text or the number.
  struct UpstreamSms {
    std::string code;
    std::string moPhone;
    std::string timeout;
  };
  static std::optional<UpstreamSms> ReadUpstreamSms(const platform::phone::Value& reply);

  // A row of a remembered-entries list (numbers or account names), newest entry on top: the
  // reused or new cell in the list's font and corners, with its delete button (made once per
  // cell, 30 × 30 at x 224 landscape or 254 portrait, tagged tagBase + the entry's index,
  // calling onDelete with the tag), and the index of the entry it shows; no index for a row
  // outside the list.
  struct RememberedRow {
    std::shared_ptr<platform::phone::TableViewCell> cell;
    std::optional<std::size_t> index;
  };
  static RememberedRow MakeRememberedRow(platform::phone::TableView& table,
                                         platform::phone::IndexPath path, std::size_t count,
                                         const std::string& deleteId, bool landscape,
                                         int64_t tagBase, std::function<void(int64_t)> onDelete);
};

}  // namespace accountsdk
