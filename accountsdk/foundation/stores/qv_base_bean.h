#pragma once

// A service reply's generic record: "status" ("1" is success for the services that use it),
// "type", "data" and "message". The captcha service and the exchanges with the account servers
// fill it.
//
//   QVBaseBean bean;                  // status "0", message "init": no answer yet
//   if (bean.status == "1") Use(bean.data);

#include <optional>
#include <string>

namespace accountsdk {

struct QVBaseBean {
  std::string status = "0";
  std::optional<std::string> type;
  std::optional<std::string> data;
  std::string message = "init";
};

}  // namespace accountsdk
