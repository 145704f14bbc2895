/*
 * Judges a text for sensitive words by asking the remote check first and falling back on the local
 * engines. Filter refuses a request without a stored user id or a text, then posts a signed
 * request whose completion hands the parsed reply to JudgeReply; a failed request, an unparsable
 * reply or a reply without a judgement goes to FilterLocal instead. Both paths build their answer
 * through Result, so the caller gets the same three members either way. The manager's one piece of
 * state is the shared helper, which the completion keeps alive by its own reference.
 */
#include "accountsdk/services/word_filter_manager.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_settings.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/services/word_filter_helper.h"
#include "base/logging.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/url_session.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto WordFilterManagerLog() { return base::GetLogger("WordFilterManager"); }

constexpr std::size_t kMaxWordListReplyBytes = 1 << 20;

// A member as text: a text as it is, anything else as its JSON; `dflt` when absent.
std::string Member(const Value& object, const char* name, const std::string& dflt) {
  if (!object.is_object()) return dflt;
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return dflt;
  // Numbers become text this way: a "yd" of 4 is returned as "4".
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

WordFilterManager& WordFilterManager::ShareInstance() {
  static WordFilterManager* shared = new WordFilterManager(WordFilterHelper::Shared());
  return *shared;
}

WordFilterManager::WordFilterManager(std::shared_ptr<WordFilterHelper> helper)
    : wfHelper_(std::move(helper)) {}

void WordFilterManager::LoadConfig() { wfHelper_->LoadConfig(); }

std::string WordFilterManager::GetJsonStrFromDict(const Value& dictionary) {
  // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
  // throw.
  return dictionary.dump(2, ' ', false, Value::error_handler_t::replace);
}

std::string WordFilterManager::Result(const std::string& code, const std::string& result,
                                      const std::string& yd) {
  return GetJsonStrFromDict(Value{{"code", code}, {"result", result}, {"yd", yd}});
}

std::string WordFilterManager::FilterLocal(const std::string& text, const std::string& type) {
  WordFilterManagerLog()->info("请求失败，使用本地敏感词功能");
  if (!wfHelper_->LoadFilesSuccess()) return Result("5", "", "3");
  const std::string filtered = wfHelper_->Filter(text, type);
  if (filtered.empty()) return Result("5", "", "3");
  // Comparing with the input tells the cases apart: "fine" comes back unchanged and gives "1",
  // "badword" comes back as "*******" and gives "2".
  return Result(filtered == text ? "1" : "2", filtered, "3");
}

std::optional<std::string> WordFilterManager::JudgeReply(const Value& reply,
                                                         const std::string& source) {
  if (!reply.is_object()) return std::nullopt;
  const auto status = reply.find("status");
  // Converted before the comparison, so a status of 0 and of "0" both pass; a nonzero one leaves
  // the verdict to the local engines.
  if (platform::phone::UserDefaults::AsInteger(
          status == reply.end() ? std::nullopt : std::optional<Value>(*status)) != 0) {
    return std::nullopt;
  }
  const auto data = reply.find("data");
  if (data == reply.end() || data->is_null()) return std::nullopt;
  const std::string yd = Member(*data, "yd", "1");
  std::string code;
  std::string result;
  // A `data` that is no object has no verdict, and 0 sends it to the default branch, as a missing
  // "code" does.
  const auto verdict = data->is_object() && data->contains("code")
                           ? platform::phone::UserDefaults::AsInteger((*data)["code"])
                           : 0;
  switch (verdict) {
    case 1:
      code = "1";
      result = source;
      break;
    case 2:
      code = "2";
      result = Member(*data, "text", "");
      break;
    case 3:
      code = "3";
      break;
    case 4:
      code = "4";
      break;
    // An unknown verdict still counts as an answer: a "code" of 7 gives an empty code and result
    // with the service's "yd", and no local check follows.
    default:
      break;
  }
  return Result(code, result, yd);
}

void WordFilterManager::Filter(const std::optional<std::string>& request, Callable callable) {
  // Holds its own copy of the callback, since the completion may run after Filter has returned,
  // and tolerates an empty one.
  const auto answer = [callable](const std::string& result) {
    if (callable) callable(result);
  };
  const auto userid = SqlUtil::GetDataFromDb().userid;
  if (!userid || userid->empty()) {
    answer(Result("5", "userid为空", ""));
    return;
  }
  if (!request) {
    answer(Result("5", "内容不能为空", ""));
    return;
  }
  const auto parsed = platform::phone::ParseJsonBounded(*request, kMaxWordListReplyBytes);
  // Unparsable text becomes an empty object, so it ends at the missing-source refusal below with
  // "isYd" at its default.
  const Value members = parsed && parsed->is_object() ? *parsed : Value::object();
  const std::string type = Member(members, "type", "");
  const std::string source = Member(members, "source", "");
  const std::string isYd = Member(members, "isYd", "1");
  const std::string gameLevel = Member(members, "gameLevel", "");
  if (source.empty()) {
    answer(Result("5", "内容不能为空", isYd));
    return;
  }
  // Without the salt no signature can be made, so nothing is sent and the local verdict is given
  // before Filter returns.
  const auto salt = SdkSettings::Key(SdkSettings::kWordFilterSaltSetting);
  if (!salt) {
    answer(FilterLocal(source, type));
    return;
  }
  // The address from the online configuration wins over the endpoint setting. The path is appended
  // as it is, so the base has to end in a slash.
  std::string base = QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->safeUrl.value_or("");
  if (base.empty()) base = SdkEndpoints::Get(SdkEndpoints::kSafeUrl);
  const std::string url = base + (type == "1" ? "common/sensitive/detection/text"
                                              : "common/sensitive/detection/nickname");
  const std::string game = QuorvelSDK::GetQuorvelGame().value_or("");
  // The signature is built from the same game and user id that are sent; a missing game is "" in
  // both places.
  const Value detection = {{"game", game},
                           {"sid", *userid},
                           {"os", "2"},
                           {"channelId", QuorvelSDK::GetChannelNo().value_or("")},
                           {"gameLevel", gameLevel},
                           {"content", source},
                           {"isYd", isYd},
                           {"sign", MD5::EncryptUseMDfive(game + *userid + "%" + salt->Reveal())}};
  WordFilterManagerLog()->info("params : a detection request of {} characters", source.size());

  platform::phone::UrlRequest post;
  post.url = SdkEndpoints::HttpsOnly(url);
  post.method = "POST";
  post.timeout = kTimeoutSeconds;
  post.cachePolicy = platform::phone::CachePolicy::ReloadIgnoringLocalCacheData;
  post.handleCookies = false;
  post.SetHeader("Content-Type", "application/json;charset=UTF-8");
  const std::string body = GetJsonStrFromDict(detection);
  post.body.assign(body.begin(), body.end());
  // Captures a share of the helper instead of `this`, so the completion does not depend on this
  // manager still existing when the reply arrives.
  auto task = platform::phone::UrlSession::Shared()->DataTask(
      std::move(post),
      [helper = wfHelper_, answer, url, source, type](auto data, auto response, auto error) {
        WordFilterManager local(helper);
        if (error || !response || response->status != 200 || !data) {
          answer(local.FilterLocal(source, type));
          return;
        }
        const auto reply = platform::phone::ParseJsonBounded(
            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()),
            kMaxWordListReplyBytes);
        if (!reply) {
          answer(local.FilterLocal(source, type));
          return;
        }
        WordFilterManagerLog()->info("safe url {}", url);
        WordFilterManagerLog()->info("safe result {}",
                                     reply->dump(-1, ' ', false, Value::error_handler_t::replace));
        const auto judged = JudgeReply(*reply, source);
        answer(judged ? *judged : local.FilterLocal(source, type));
      });
  task->Resume();
}

}  // namespace accountsdk
