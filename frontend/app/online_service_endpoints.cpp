// The endpoint wrappers of OnlineService: one operation per request of the online service, each
// returning the HTTP client's promise. Paths and member names are OnlineServiceProtocol's.

#include <spdlog/spdlog.h>

#include <utility>

#include "base/logging.h"
#include "frontend/app/build_config.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "simulation/level/command_replayer.h"
#include "simulation/model/binary_record_io.h"

namespace frontend {

using P = OnlineServiceProtocol;
using ServiceJson = OnlineServiceProtocol::Json;
using Json = nlohmann::json;

namespace {

// Starts a request with only its address set. The options are shared, so a wrapper can keep
// changing them through the pointer until it hands them to HttpClient; fields it leaves alone keep
// the defaults of HttpRequestOptions.
HttpClient::Options Options(std::string url) {
  auto options = std::make_shared<HttpRequestOptions>();
  options->Uri = std::move(url);
  return options;
}

// Adds query parameters to a fresh request, in the order given. Values must already be text, so
// callers convert numbers with std::to_string. The names may be string views because each is
// copied into a std::string before it is stored.
HttpClient::Options WithParams(std::string url,
                               std::initializer_list<std::pair<std::string_view, std::string>> q) {
  HttpClient::Options options = Options(std::move(url));
  for (const auto& [name, value] : q) options->Params().Set(std::string(name), value);
  return options;
}

// For actions that are fully described by their path: the POST carries an empty text body, and the
// caller gets the raw HttpResponse instead of a parsed value.
Promise<HttpResponse> PostEmpty(std::string url) {
  return HttpClient::PostBodyText(std::move(url), std::string());
}

// Puts the id between the user path and the segment. With id 7 the result is base, kUserPath, "7",
// segment. No separator is added, so any slash has to come from the base or the constants.
std::string Joined(const std::string& base, int32_t id, std::string_view segment) {
  return base + std::string(P::kUserPath) + std::to_string(id) + std::string(segment);
}

}  // namespace

// ---- Session and account ----

// The build tag and number come from BuildConfig; a build without its BuildConfig asset fails
// these requests through their promise.
Promise<ServerInfo> OnlineService::GetJson() {
  std::string path;
  try {
    path = UrlA(P::kServerInfoPath) + BuildConfig::BuildTag();
  } catch (const BuildConfigException&) {
    return Promise<ServerInfo>::Rejected(std::current_exception());
  }
  // Both fields are stored before the event is raised, so a handler that reads them back from the
  // service already sees the new values. The lambda holds a bare this, so the service must still
  // exist when the reply arrives.
  return HttpClient::GetUrl<ServerInfo>(path).ThenConvert([this](const ServerInfo& info) {
    serverInfoText_ = info.text;
    serverInfoNumber_ = info.number;
    serverInfoReceived_.Raise(info);
    return info;
  });
}

Promise<Json> OnlineService::GetBuildInfo() {
  try {
    return HttpClient::GetUrl<Json>(UrlA(P::kBuildInfoPath) + BuildConfig::BuildTag());
  } catch (const BuildConfigException&) {
    return Promise<Json>::Rejected(std::current_exception());
  }
}

Promise<SessionReply> OnlineService::PostSdkToken(const LoginResult& login) {
  // The body's user name and adult flag are not logged.
  Log().info("posting the SDK token for account type {}, user {}", login.type, login.userId);
  // The reply passes through OnSessionReply before the caller's continuation gets it, so the
  // service has already processed the session by then.
  return HttpClient::PostBody<SessionReply>(UrlA(P::kSdkTokenPath), LoginBody(login))
      .ThenConvert([this](const SessionReply& reply) {
        OnSessionReply(reply);
        return reply;
      });
}

// Sends the same LoginBody as PostSdkToken to another path, but does not pass the reply to
// OnSessionReply: using the session is left to the caller.
Promise<SessionReply> OnlineService::PostFromSdkCallback(const LoginResult& login) {
  return HttpClient::PostBody<SessionReply>(UrlA(P::kSdkCallbackPath), LoginBody(login));
}

// First step of LoginWithPassword, which reads the kSalt member of this reply. The account name
// travels as the query parameter kNameParam on the plain user path.
Promise<Json> OnlineService::GetPasswordSalt(const std::string& name) {
  return HttpClient::Get<Json>(WithParams(UrlA(P::kUserPath), {{P::kNameParam, name}}));
}

// The user id is read from user_ at the moment of the call, so the user has to be set beforehand.
// A later change of user_ does not affect a request already built.
Promise<HttpResponse> OnlineService::PostToUserPath(const std::string& text) {
  Json body = Json::object();
  body[std::string(ServiceJson::kText)] = text;
  return HttpClient::PostBody(UrlA(P::FormatPath(P::kPostToUserPath, user_.UserId)),
                              std::move(body));
}

Promise<HttpResponse> OnlineService::PostDeviceInfo(const std::string& text) {
  return HttpClient::PostBody(UrlA(P::kDeviceInfoPath), AccountTypeBody(text));
}

Promise<Json> OnlineService::PostWithSdkLogin(const std::string& text) {
  return HttpClient::PostBody<Json>(UrlA(P::kWithSdkLoginPath), AccountTypeBody(text));
}

Promise<Json> OnlineService::PostRename(const std::string& name) {
  return HttpClient::PostBody<Json>(UrlA(P::kRenamePath), AccountTypeBody(name));
}

// Reads from the path that PostWithSdkLogin posts to. The SDK's login result must exist first,
// because its type is one of the parameters; without it the promise is rejected and nothing is
// sent.
Promise<Json> OnlineService::GetWithSdkLogin(const std::string& text) {
  const auto& login = QuorvelSdkBase::Instance().LoginResult();
  if (!login) return Promise<Json>::Rejected(Failure("no SDK login result"));
  return HttpClient::Get<Json>(
      WithParams(UrlA(P::kWithSdkLoginPath), {{P::kSdkTextParam, text},
                                              {P::kSdkTypeParam, login->type},
                                              {P::kSdkModeParam, std::string(P::kSdkModeValue)}}));
}

Promise<std::vector<Json>> OnlineService::GetListForSdkUser() {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  if (!sdk.LoginResult()) {
    return Promise<std::vector<Json>>::Rejected(Failure("no SDK login result"));
  }
  return HttpClient::GetArrayUrl<Json>(UrlA(P::kListForSdkUserPath) + sdk.RegionCode());
}

// The flag is kept in startupFlag_ as well as returned. Until a reply arrives, this method leaves
// startupFlag_ as it was.
Promise<bool> OnlineService::GetStartupData() {
  return HttpClient::GetUrl<bool>(UrlA(P::kStartupDataPath)).ThenConvert([this](const bool& flag) {
    startupFlag_ = flag;
    return flag;
  });
}

Promise<HttpResponse> OnlineService::GetRaw() { return HttpClient::GetWithUrl(UrlA(P::kRawPath)); }

Promise<Json> OnlineService::GetById(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kByIdPath, id)));
}

// ---- User resources ----

Promise<Json> OnlineService::GetPathA(int32_t id) {
  // GetPathA to GetPathD build on BaseUrl through Joined instead of calling UrlA, and they take
  // the id from the caller, not from user_.
  return HttpClient::GetUrl<Json>(Joined(BaseUrl, id, P::kUserSegmentA));
}
Promise<Json> OnlineService::GetPathD(int32_t id) {
  return HttpClient::GetUrl<Json>(Joined(BaseUrl, id, P::kUserSegmentD));
}
// Ids 7 and 12 give a path that ends in "7", the segment, then "/12". The slash is added here
// because Joined places only the first id.
Promise<Json> OnlineService::GetPathB(int32_t id, int32_t secondId) {
  return HttpClient::GetUrl<Json>(Joined(BaseUrl, id, P::kUserSegmentB) + "/" +
                                  std::to_string(secondId));
}
Promise<Json> OnlineService::GetPathC(int32_t id) {
  return HttpClient::GetUrl<Json>(Joined(BaseUrl, id, P::kUserSegmentC));
}
// Uses the same path as GetPasswordSalt; the parameter name, kUserQueryParam instead of
// kNameParam, is what tells the two requests apart.
Promise<Json> OnlineService::GetUserQuery(const std::string& text) {
  return HttpClient::Get<Json>(WithParams(UrlA(P::kUserPath), {{P::kUserQueryParam, text}}));
}

// ---- Further reads on base A ----

Promise<Json> OnlineService::GetWithIntParamA(int32_t n) {
  return HttpClient::Get<Json>(
      WithParams(UrlA(P::kIntParamAPath), {{P::kParamK, std::to_string(n)}}));
}
Promise<Json> OnlineService::GetWithIntParamB(int32_t n) {
  return HttpClient::Get<Json>(
      WithParams(UrlA(P::kIntParamBPath), {{P::kParamK, std::to_string(n)}}));
}
Promise<Json> OnlineService::RequestWithIntParam(int32_t n) {
  return HttpClient::Get<Json>(
      WithParams(UrlA(P::kRequestWithIntParamPath), {{P::kIntParam, std::to_string(n)}}));
}
Promise<std::vector<Json>> OnlineService::GetListA() {
  return HttpClient::GetArrayUrl<Json>(UrlA(P::kListAPath));
}
Promise<std::vector<Json>> OnlineService::GetStatus() {
  return HttpClient::GetArrayUrl<Json>(UrlA(P::kStatusPath));
}
Promise<std::vector<Json>> OnlineService::GetListB() {
  return HttpClient::GetArrayUrl<Json>(UrlA(P::kListBPath));
}
Promise<Json> OnlineService::GetByTextB(const std::string& text) {
  // The player's search text goes into the path: escaped, so it stays one segment.
  return HttpClient::GetUrl<Json>(UrlA(P::kByTextBPath) + HttpClient::EscapeParam(text));
}
Promise<Json> OnlineService::GetC(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kCPath, id)));
}
// The path takes the text first and the id second, the reverse of the parameter order here.
// Escaping keeps a slash in the text from opening another segment, which would shift the id.
Promise<Json> OnlineService::GetForItemAndId(int32_t id, const std::string& text) {
  return HttpClient::GetUrl<Json>(
      UrlA(P::FormatPath(P::kForItemAndIdPath, HttpClient::EscapeParam(text), id)));
}
Promise<Json> OnlineService::GetD() { return HttpClient::GetUrl<Json>(UrlA(P::kDPath)); }
Promise<Json> OnlineService::GetE(int32_t id, int32_t secondId) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kEPath, id, secondId)));
}
Promise<Json> OnlineService::GetF(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kFPath, id)));
}
Promise<Json> OnlineService::GetByTwoIds(int32_t id, int32_t secondId) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kByTwoIdsPath, id, secondId)));
}
Promise<Json> OnlineService::GetByIdAlt(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kByIdAltPath, id)));
}
Promise<Json> OnlineService::GetG(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kGPath, id)));
}
Promise<Json> OnlineService::GetH(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kHPath, id)));
}
Promise<Json> OnlineService::GetI(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kIPath, id)));
}
// a is the page and b the page size: GetWithParams(5, 2, 20) puts 5 in the path and sends 2 as
// kPageParam and 20 as kPageSizeParam. All three are int32_t, so the compiler does not catch
// swapped arguments.
Promise<Json> OnlineService::GetWithParams(int32_t id, int32_t a, int32_t b) {
  return HttpClient::Get<Json>(
      WithParams(UrlA(P::FormatPath(P::kWithParamsPath, id)),
                 {{P::kPageParam, std::to_string(a)}, {P::kPageSizeParam, std::to_string(b)}}));
}
Promise<std::vector<Json>> OnlineService::GetListWithParamsA(int32_t id, int32_t a, int32_t b,
                                                             bool flag) {
  HttpClient::Options options =
      WithParams(UrlA(P::FormatPath(P::kListWithParamsAPath, id)),
                 {{P::kPageParam, std::to_string(a)}, {P::kPageSizeParam, std::to_string(b)}});
  // A false flag leaves the parameter out instead of sending a negative value. It has to be added
  // before the options are moved into GetArray.
  if (flag) {
    options->Params().Set(std::string(P::kIncludeAllParam), std::string(P::kIncludeAllValue));
  }
  return HttpClient::GetArray<Json>(std::move(options));
}
Promise<std::vector<Json>> OnlineService::GetListWithParamsB(int32_t id, int32_t a, int32_t b) {
  return HttpClient::GetArray<Json>(
      WithParams(UrlA(P::FormatPath(P::kListWithParamsBPath, id)),
                 {{P::kPageParam, std::to_string(a)}, {P::kPageSizeParam, std::to_string(b)}}));
}
// The range goes in the JSON body, as an offset and a count instead of a page and a page size.
// Both inner lists start with a string, which makes nlohmann::json build an object, so (40, 20)
// becomes an object with two members and not a nested array.
Promise<std::vector<Json>> OnlineService::PostPair(int32_t offset, int32_t count) {
  return HttpClient::PostArrayBody<Json>(
      UrlA(P::kChallengePagePath),
      Json{{std::string(P::kOffsetField), offset}, {std::string(P::kCountField), count}});
}
Promise<Json> OnlineService::PostArray(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kLevelSummaryPath, id)));
}
Promise<std::vector<Json>> OnlineService::GetPagedList(int32_t a, int32_t b) {
  return HttpClient::GetArray<Json>(
      WithParams(UrlA(P::kReplaysPath),
                 {{P::kPageParam, std::to_string(a)}, {P::kPageSizeParam, std::to_string(b)}}));
}
Promise<Json> OnlineService::GetJ(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kJPath, id)));
}
Promise<Json> OnlineService::GetFixed() { return HttpClient::GetUrl<Json>(UrlA(P::kFixedPath)); }
Promise<Json> OnlineService::GetK(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlA(P::FormatPath(P::kKPath, id)));
}
Promise<Json> OnlineService::GetL() { return HttpClient::GetUrl<Json>(UrlA(P::kLPath)); }
Promise<Json> OnlineService::GetM() { return HttpClient::GetUrl<Json>(UrlA(P::kMPath)); }
Promise<Json> OnlineService::GetN() { return HttpClient::GetUrl<Json>(UrlA(P::kNPath)); }
Promise<Json> OnlineService::GetQ() { return HttpClient::GetUrl<Json>(UrlA(P::kProfilePath)); }
Promise<Json> OnlineService::GetO(const std::string& text) {
  return HttpClient::GetUrl<Json>(UrlA(P::kOPath) + text);
}
Promise<Json> OnlineService::GetP(const std::string& text) {
  return HttpClient::GetUrl<Json>(UrlA(P::kPPath) + text);
}
// The caller chooses the base address, so neither UrlA nor UrlB is applied; base must be complete
// up to the point where kForItemPath begins.
Promise<Json> OnlineService::GetForItem(const std::string& base, int32_t id) {
  return HttpClient::GetUrl<Json>(base + P::FormatPath(P::kForItemPath, id));
}

// ---- Actions without a body value ----

Promise<HttpResponse> OnlineService::PostIdA(int32_t id) {
  return PostEmpty(UrlA(P::FormatPath(P::kPostIdAPath, id)));
}
Promise<HttpResponse> OnlineService::PostIdB(int32_t id) {
  return PostEmpty(UrlA(P::FormatPath(P::kPostIdBPath, id)));
}
Promise<HttpResponse> OnlineService::PostIdC(int32_t id) {
  return PostEmpty(UrlA(P::FormatPath(P::kPostIdCPath, id)));
}
Promise<HttpResponse> OnlineService::PostIdD(int32_t id) {
  return PostEmpty(UrlA(P::FormatPath(P::kPostIdDPath, id)));
}
Promise<HttpResponse> OnlineService::PostIdE(int32_t id) {
  return PostEmpty(UrlA(P::FormatPath(P::kPostIdEPath, id)));
}
// From here to PostIdWithReply the actions go through UrlB, while PostIdA to PostIdE go through
// UrlA. The id travels in the path alone.
Promise<HttpResponse> OnlineService::PostActionB0(int32_t id) {
  return PostEmpty(UrlB(P::FormatPath(P::kPostActionB0Path, id)));
}
Promise<HttpResponse> OnlineService::PostActionB1(int32_t id) {
  return PostEmpty(UrlB(P::FormatPath(P::kPostActionB1Path, id)));
}
Promise<HttpResponse> OnlineService::PostActionB2(int32_t id) {
  return PostEmpty(UrlB(P::FormatPath(P::kPostActionB2Path, id)));
}
Promise<HttpResponse> OnlineService::PostActionB3(int32_t id) {
  return PostEmpty(UrlB(P::FormatPath(P::kPostActionB3Path, id)));
}
Promise<HttpResponse> OnlineService::PostActionB4(int32_t id) {
  return PostEmpty(UrlB(P::FormatPath(P::kPostActionB4Path, id)));
}
// Needs a parsed reply, so it calls PostBodyText directly: PostEmpty would return only the raw
// HttpResponse.
Promise<Json> OnlineService::PostIdWithReply(int32_t id) {
  return HttpClient::PostBodyText<Json>(UrlB(P::FormatPath(P::kPostIdWithReplyPath, id)), "");
}

// ---- Requests with a body ----

Promise<HttpResponse> OnlineService::SubmitReplay(
    int32_t score, std::span<const simulation::RecordedCommand> commands, int32_t challengeId) {
  // A log with developer commands (added money, the full-depth switch) is no played result.
  if (simulation::CommandReplayer::ContainsDebugCommands(commands)) {
    return Promise<HttpResponse>::Rejected(
        Failure("the replay holds developer commands and is not submitted"));
  }
  Json body = Json::object();
  body[std::string(ServiceJson::kScore)] = score;
  body[std::string(ServiceJson::kCommands)] =
      simulation::BinaryRecordIO::EncodeCommandLog(commands);
  // The build number is required: if it is unavailable, the replay is not sent at all instead of
  // being sent without it.
  try {
    body[std::string(ServiceJson::kBuildNumber)] = BuildConfig::BuildNumber();
  } catch (const BuildConfigException&) {
    return Promise<HttpResponse>::Rejected(std::current_exception());
  }
  body[std::string(ServiceJson::kChallengeId)] = challengeId;
  return HttpClient::PostBody(UrlA(P::kReplaysPath), std::move(body));
}
Promise<Json> OnlineService::PostB() {
  HttpClient::Options options = Options(UrlA(P::kPostBPath));
  return HttpClient::Post<Json>(std::move(options));
}
// The values stay 64-bit integers in the JSON: 9007199254740993 (2^53 + 1) is written digit for
// digit, where a double would round it to 9007199254740992. The receiver has to read them as
// integers too.
Promise<Json> OnlineService::PostC(int64_t a, int64_t b, int64_t c, int64_t d) {
  Json body = Json::object();
  body[std::string(ServiceJson::kValueA)] = a;
  body[std::string(ServiceJson::kValueB)] = b;
  body[std::string(ServiceJson::kValueC)] = c;
  body[std::string(ServiceJson::kValueD)] = d;
  return HttpClient::PostBody<Json>(UrlA(P::kPostCPath), std::move(body));
}
Promise<Json> OnlineService::PostRecord(const Json& value) {
  return HttpClient::PostBody<Json>(UrlA(P::kPostRecordPath), value);
}
// Takes the bytes by value and moves them into the options, so a caller that passes std::move
// avoids a copy. The content type is set explicitly because the body is raw bytes, not JSON. GetQ
// reads from the same path.
Promise<HttpResponse> OnlineService::PostD(std::vector<uint8_t> bytes) {
  HttpClient::Options options = Options(UrlA(P::kProfilePath));
  options->BodyBytes = std::move(bytes);
  options->ContentType = "application/octet-stream";
  return HttpClient::PostOptions(std::move(options));
}
Promise<HttpResponse> OnlineService::PostToPathW(const Json& body) {
  HttpClient::Options options = Options(UrlB(P::kPathW));
  options->Body = body;
  // Asks for no repeats: a POST whose reply was lost may already have taken effect, and sending it
  // again could apply the same body twice. PostToPathW2 does the same.
  options->Retries = 0;
  return HttpClient::PostOptions(std::move(options));
}
Promise<Json> OnlineService::GetPathW() { return HttpClient::GetUrl<Json>(UrlB(P::kPathW)); }
Promise<HttpResponse> OnlineService::PostToPathW2(const Json& body) {
  HttpClient::Options options = Options(UrlB(P::kPathW2));
  options->Body = body;
  options->Retries = 0;
  return HttpClient::PostOptions(std::move(options));
}

// ---- Second family, reads ----

Promise<Json> OnlineService::GetWithIntParamC(int32_t n) {
  return HttpClient::Get<Json>(
      WithParams(UrlB(P::kIntParamCPath), {{P::kIntParam, std::to_string(n)}}));
}
Promise<std::vector<Json>> OnlineService::GetListC() {
  return HttpClient::GetArrayUrl<Json>(UrlB(P::kListCPath))
      .ThenConvert([this](const std::vector<Json>& list) {
        // Replaces the cached list as a whole, before the caller's continuation runs. The cache
        // and the returned list are separate copies, so changing one does not change the other.
        cachedList_ = list;
        return list;
      });
}
Promise<Json> OnlineService::GetA() { return HttpClient::GetUrl<Json>(UrlB(P::kAPath)); }
Promise<Json> OnlineService::GetB(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlB(P::FormatPath(P::kBPath, id)));
}
Promise<Json> OnlineService::GetByIdB(int32_t id) {
  return HttpClient::GetUrl<Json>(UrlB(P::FormatPath(P::kByIdBPath, id)));
}
Promise<std::vector<Json>> OnlineService::GetListB2() {
  return HttpClient::GetArrayUrl<Json>(UrlB(P::kListB2Path));
}
// Builds its options by hand because GetUrl takes only an address and leaves no place to clear
// BlocksInput. The id is appended to the prefix, not formatted into it.
Promise<Json> OnlineService::GetByIdQuiet(int32_t id) {
  HttpClient::Options options = Options(UrlB(P::kByIdQuietPrefix) + std::to_string(id));
  options->BlocksInput = false;
  return HttpClient::Get<Json>(std::move(options));
}

// The name is escaped because it fills one path segment: a name such as "a/b" would otherwise add
// a segment and push the version out of its place.
Promise<Json> OnlineService::GetByTextAndId(const std::string& name, int32_t version) {
  return HttpClient::GetUrl<Json>(
      UrlB(P::FormatPath(P::kByTextAndIdPath, HttpClient::EscapeParam(name), version)));
}

}  // namespace frontend
