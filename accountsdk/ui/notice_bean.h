#pragma once

// The login notice: the notice query's three fields and the notice the reply carries. The
// query is sent as the encrypted JSON body of CreatePostParamsNew (absent fields left out).
//
//   NoticeBean bean{.username = "user", .game = "g1", .channelNo = "c1"};
//   platform::phone::Value body = bean.CreatePostParamsNew();

#include <optional>
#include <string>

#include "platform/phone/types.h"

namespace accountsdk {

struct NoticeBean {
  std::optional<std::string> username;
  std::optional<std::string> game;
  std::optional<std::string> channelNo;
  std::optional<std::string> noticeId;
  std::optional<std::string> title;
  std::optional<std::string> content;
  std::optional<std::string> link;

  platform::phone::Value CreatePostParamsNew() const {
    platform::phone::Value out = platform::phone::Value::object();
    if (username) out["username"] = *username;
    if (game) out["game"] = *game;
    if (channelNo) out["channelNo"] = *channelNo;
    return out;
  }
};

}  // namespace accountsdk
