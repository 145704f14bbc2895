#pragma once

// The SDK's asynchronous requests. QVHTTPSessionManager makes one data task per request, each
// on a new session of its own (not started); QVHTTPRequest starts it and hands the caller the
// reply parsed as JSON. Handlers run on the session's background queue, never on main.
//
//   QVHTTPRequest::Get(url, {}, [](const Value& reply, const auto& response) { ... },
//                      [](const auto& error, const auto& response) { ... });
//
// | form                         | method | body / query                | time-out         |
// | PostStrData, PostData(text)  | POST   | the text                    | 10 s, 25 s login |
// | PostData(dictionary)         | POST   | StringFromDictionary        | 10 s, 25 s login |
// | PostDic                      | POST   | pretty JSON                 | 10 s, 25 s login |
// | PostJson                     | POST   | pretty JSON, JSON type      | as given         |
// | GetData(dictionary)          | GET    | url?StringFromDictionary    | 2 s              |
// | GetDataWithStringParameter   | GET    | url?query                   | 6 s              |
// | GetDicData                   | GET    | the URL unchanged           | 3 s              |
//
// Posts ignore the local cache and neither send nor store cookies. A transport error or a
// status other than 200 goes to the fail handler (the error, or none for a status, and the
// response); a 200 to the success handler with the body. URLs are used as given.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "accountsdk/foundation/stores/qv_base_bean.h"
#include "platform/phone/types.h"
#include "platform/phone/url_request.h"
#include "platform/phone/url_session_data_task.h"

namespace accountsdk {

using ResponseOpt = std::optional<platform::phone::UrlResponse>;
using ErrorOpt = std::optional<platform::phone::UrlError>;

class QVHTTPSessionManager {
 public:
  using BodySuccess = std::function<void(const platform::phone::Bytes&, const ResponseOpt&)>;
  using Fail = std::function<void(const ErrorOpt&, const ResponseOpt&)>;
  using Task = std::shared_ptr<platform::phone::UrlSessionDataTask>;

  static QVHTTPSessionManager& ShareManager();

  static Task PostStrData(const std::string& url, const std::string& parameter, BodySuccess success,
                          Fail fail);
  static Task PostData(const std::string& url, const platform::phone::Value& parameters,
                       BodySuccess success, Fail fail);
  static Task PostDic(const std::string& url, const platform::phone::Value& parameters,
                      BodySuccess success, Fail fail);
  static Task PostJson(const std::string& url, const platform::phone::Value& json, float overTime,
                       BodySuccess success, Fail fail);
  static Task PostDataWithStringParameter(const std::string& url, const std::string& parameter,
                                          BodySuccess success, Fail fail);
  static Task GetData(const std::string& url, const platform::phone::Value& parameters,
                      BodySuccess success, Fail fail);
  static Task GetDataWithStringParameter(const std::string& url, const std::string& query,
                                         BodySuccess success, Fail fail);
  // The parameters are ignored: the URL is requested as it is.
  static Task GetDicData(const std::string& url, const platform::phone::Value& ignored,
                         BodySuccess success, Fail fail);

  static std::string StringFromDictionary(const platform::phone::Value& dictionary);
};

class QVHTTPRequest {
 public:
  using Success = std::function<void(const platform::phone::Value&, const ResponseOpt&)>;
  using Fail = QVHTTPSessionManager::Fail;
  using Task = QVHTTPSessionManager::Task;

  // The JSON parse error's code (the platform's "not in the correct format").
  static constexpr int kJsonErrorCode = 3840;

  static Task Post(const std::string& url, const platform::phone::Value& parameters,
                   Success success, Fail fail);
  static Task PostDic(const std::string& url, const platform::phone::Value& parameters,
                      Success success, Fail fail);
  static Task PostJson(const std::string& url, const platform::phone::Value& json, float overTime,
                       Success success, Fail fail);
  static Task Get(const std::string& url, const platform::phone::Value& parameters, Success success,
                  Fail fail);
  static Task GetDic(const std::string& url, const platform::phone::Value& parameters,
                     Success success, Fail fail);
  // With the loading indicator "loading..." until the exchange ends.
  static Task PostWithStringParameter(const std::string& url, const std::string& parameter,
                                      Success success, Fail fail);
  static Task PostWithDictParameter(const std::string& url,
                                    const platform::phone::Value& parameters, Success success,
                                    Fail fail);
  // The success path of all the others: the body parsed as JSON, else the fail handler with
  // the parse error and no response. Either handler may be empty.
  static void DealWithSuccessData(const platform::phone::Bytes& body, const ResponseOpt& response,
                                  const Success& success, const Fail& fail);
};

}  // namespace accountsdk
