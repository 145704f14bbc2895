#pragma once

// The sensitive-word check the SDK offers its host: the text goes to the content-check service
// and its verdict comes back as a JSON text; when the service cannot be reached within 2
// seconds, refuses or answers without a verdict, the local engines judge instead ("yd" "3").
//
//   auto& filter = WordFilterManager::ShareInstance();
//   filter.LoadConfig();                                     // once, at start
//   filter.Filter(R"({"type":"1","source":"hello"})", [](const std::string& result) {
//     // {"code": "1", "result": "hello", "yd": "1"}
//   });
//
// The request: "type" ("1" chat text, else a nickname), "source" (the text), "isYd" (default
// "1") and "gameLevel" (default ""). The result, pretty-printed, has three texts:
//   code "1"  passed, result the text as sent
//   code "2"  words found, result the service's text (locally the masked text)
//   code "3", "4"  the service's verdicts, result ""
//   code "5"  not checked: "userid为空" without a stored user id, "内容不能为空" without a text,
//             "" when the local engines are not built
//   code ""   another verdict of the service
// "yd" is the service's (else "1"), "3" for a local verdict, the request's "isYd" when the text
// is missing, "" without a user id or request. The detection request is signed with the
// deployment's salt ("sdk.wordfilter_salt"; without it the local engines judge). The callback
// runs exactly once: at once for a refused request, else on a background thread. The checked
// text and the user id are logged only by length.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/phone/types.h"

namespace accountsdk {

class WordFilterHelper;

class WordFilterManager {
 public:
  using Callable = std::function<void(const std::string& result)>;
  static constexpr double kTimeoutSeconds = 2;

  static WordFilterManager& ShareInstance();
  explicit WordFilterManager(std::shared_ptr<WordFilterHelper> helper);

  void LoadConfig();
  // Nothing for the request: no request text at all.
  void Filter(const std::optional<std::string>& request, Callable callable);
  std::string FilterLocal(const std::string& text, const std::string& type);

  static std::string GetJsonStrFromDict(const platform::phone::Value& dictionary);
  static std::string Result(const std::string& code, const std::string& result,
                            const std::string& yd);
  // The service's reply judged: the result text, or nothing when the local engines must judge.
  static std::optional<std::string> JudgeReply(const platform::phone::Value& reply,
                                               const std::string& source);

 private:
  std::shared_ptr<WordFilterHelper> wfHelper_;
};

}  // namespace accountsdk
