#pragma once

// The SDK's exchanges with its account servers: one HttpBean per exchange, filled in place by
// one HttpUtil form. The four synchronous forms block their caller until the reply or the
// time-out (the phone layer logs and counts every main-thread block); the asynchronous one
// returns at once and completes on a background queue of its own.
//
//   HttpBean bean;
//   bean.url = config.memberUrl + "aes/phone/get_bind_status";
//   bean.paramsDic = {{"phone", phone}};
//   HttpUtil::DealHttpAlertNew(bean);
//   if (bean.status) Use(*bean.result);
//
// | form              | body                  | time-out         | "un" | failure report        |
// | DealHttp          | params (form text)    | 10 s, 25 s login | yes  | toast QVHttpErrorCode |
// | DealHttpAlertNew  | AES JSON of paramsDic | 5 s              | yes  | toast 网络问题…        |
// | DealHttpNoAlert   | params (form text)    | 5 s              | yes  | error                 |
// | DealHttpGet       | none, url?params      | 3 s              | no   | none                  |
// | DealAsyncHttpNoAlert | params             | 10 s, 25 s login | no   | fail handler          |
//
// The posts succeed on HTTP 200 only and the GET on any 2xx (a 404 or 500 page is no success);
// `result` is the reply as UTF-8 text (absent when it is not UTF-8). "un" is the stored
// mainland login record's user id, when it has one. The login hosts that lengthen the time-out
// are the setting "sdk.login_hosts" (a list of host names).
//
// Form texts are built with StringFromDictionary or FormText, which percent-encode every name
// and value (a "&" or "=" inside a value stays inside it); signatures are made over the raw
// values, as the servers check them. Tokens, bodies and device ids are never logged.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/phone/types.h"
#include "platform/phone/url_request.h"

namespace accountsdk {

struct HttpBean {
  std::optional<std::string> url;
  // The form text (or the GET's query).
  std::optional<std::string> params;
  // The encrypted exchange's fields; null is absent.
  platform::phone::Value paramsDic;
  std::optional<std::string> result;
  bool status = false;
  std::optional<std::string> error;
};

class HttpUtil {
 public:
  using Success = std::function<void(const platform::phone::Value& parsed,
                                     const std::optional<platform::phone::UrlResponse>&)>;
  using Fail = std::function<void(const std::optional<platform::phone::UrlError>&,
                                  const std::optional<platform::phone::UrlResponse>&)>;

  static HttpBean& DealHttp(HttpBean& bean);
  static HttpBean& DealHttpAlertNew(HttpBean& bean);
  static HttpBean& DealHttpNoAlert(HttpBean& bean);
  static HttpBean& DealHttpGet(HttpBean& bean);
  // Writes nothing into the bean. Both handlers are required; they run on the request's own
  // background queue. Success gets the parsed JSON (null when the body is not JSON).
  static void DealAsyncHttpNoAlert(const HttpBean& bean, Success success, Fail fail);

  // name=value pairs in the dictionary's order joined by "&", names and values percent-encoded;
  // "" for an empty dictionary. Texts as they are, numbers in decimal, booleans as 1 and 0.
  static std::string StringFromDictionary(const platform::phone::Value& dictionary);
  static std::string FormText(const std::vector<std::pair<std::string, std::string>>& fields);

  // 25 s when the URL names one of the login hosts, else 10 s.
  static double LongTimeoutFor(std::string_view url);
  // The interface version the encrypted exchange sends as "Qv_kid".
  static constexpr const char* kInterfaceVersion = "v3.0.0";

  // Tests and fuzz targets only: the four synchronous forms hand their request, built as for
  // the network, to `transport` in place of the URL session, and read what it answers as a
  // reply from the network (an empty function: the URL session again). Set it while no exchange
  // runs.
  using Transport =
      std::function<platform::phone::UrlResult(const platform::phone::UrlRequest& request)>;
  static void SetTransportForTesting(Transport transport);
};

}  // namespace accountsdk
