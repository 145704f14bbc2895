#pragma once

// The local account-service server of the SDK's tests: one cpp-httplib server on an ephemeral
// 127.0.0.1 port for HTTP and one for HTTPS (a certificate made for the run), answering every
// service of the SDK by the Host header ("login.svc.test", "member.", "config.", "logmonitor.",
// "attrib.", "misc.svc.test") and the path.
//
//   testing_support::PhoneTestEnvironment env(SdkTestSettings());
//   testing_support::ServiceServer server;
//   server.ApplySettings();              // hosts → loopback, tls.ca_file, the base-URL settings
//   server.On("config", "*/210009_config_*.json", {.status = 404});
//   ... run the code under test ...
//   auto requests = server.Requests("config");
//   EXPECT_EQ(server.AttemptCount("config", "*/210009_config_*.json"), 3u);
//   server.ExpectNoProblems();
//
// Replies: scripted ones first (On, in order, each for `times` requests), else the endpoint's
// default handler, else 404. Every request is recorded with its decoded fields and the verdict
// of its endpoint's checks (method, headers, decryption, signature), which use only the phone
// layer's crypto and the server's own tables, and the keys and salts of the test settings.
// The signature date is today in UTC+8 by the phone clock, or the day SetToday fixes.
//
// Endpoints with defaults:
//   login/member  POST sdk/*.do, aes/*   encrypted JSON:
//   {"status":"0","message":"","data":B64(AES({}))} login         POST login/*           signed
//   form: {"status":"1","message":"{}"} login         GET  ip/getIpContry.do
//   {"status":"success","data":<SetCountry, "CN">} member        POST captcha/get_mode.do
//   {"status":"1","type":"","data":"2","message":""} config        GET  */210009_config_*.json,
//   */410001_config_*.json  ConfigFixture of
//                      SetConfigRecord's record
//   logmonitor    POST logmonitor/api/advert!getConfig.action  {"status":"success","message":""}
//   attrib        GET  api/skan/query_detail  {"status":0,"data":{SKAN model}}
//   misc          GET  probe                 200
//   misc          GET  cityjson              var returnCitySN = {"cip": ..., "cname": "北京市"};
//   logmonitor    POST *mg_log!*.action      {"status":"success"}; MG log sign and CAID values
//   logmonitor    POST *log_report!gdprAgreeLog.action  {"status":"success"}; consent sign
//   logmonitor    POST *ad_log/report        {"status":"success"}; ad log sign
//   logmonitor    POST *sdk_api!getCaid.action  {"status":0,"data":[two CAID records]}
//   logmonitor    POST *heartbeat!report.action  {"status":"success"}; multipart, signed
//   logmonitor    POST *sdk_log!add*Log.action  {"status":"success"}; attribution log sign
//   logmonitor    POST *qvreport             {"ret":"0"}; the network report's "parm"
//   misc          GET  ip                    203.0.113.8 and a line feed (the address echo)
//   misc          GET  area/config.json      {"ver":1,"url":"<misc>/area/area.json","open":"1"}
//   misc          GET  area/area.json        three entries (86, 852, 1)
//   member        GET  captcha/get.do?id=…   CaptchaPng(id)
//   logmonitor, misc  POST crm/vip/is_vip    {"status":100,"data":{"zhichiKfId":"kf-vip-7",
//                      "ios_overflow":"1"}}; sign = MD5(sid "%" date "%" sdk.vip_salt)
//   attrib        POST *sync_data            {"code":0,"msg":""}; the form's "appid" and "data"
//   attrib        POST asa/adservices/api    {"success":true,"data":{nine campaign fields}}
//   logmonitor    POST *sdk_log!mdSearchAdData.action  {"status":"success"}; sign =
//                      MD5(gameCode sdk.adclient_salt createDate)
//   misc          GET  SDKCaptcha/AliCaptcha.html  a page naming the two captcha messages
//   misc          GET  api/micro/login/enter_info, api/micro/micro_red/enter_position
//                      {"code":2000,"data":{"enterUrl"|"isShow"}} with a "token" header; a token in
//                      the query is refused (4001, a problem), none at all gets 4002
//   member        POST common/sensitive/detection/*  {"status":0,"data":{"code":1,"yd":"1"}};
//                      JSON body, sign = MD5(game sid "%" sdk.wordfilter_salt)
//   misc          GET  protocols/quorvel/switch/switch.txt  {kSwitchGame: {"hasLicense": "1",
//                      "hasTips": "0", "iGameVersion": ""}}
//   misc          GET  protocols/quorvel/{license,privacy,protocol}/<file>.txt, tips/iOS/<file>.txt
//                      OnlineText(name, file); common.txt of the three texts ends with
//                      kTextImages lines <img src="<misc>protocols/quorvel/images/<n>.jpg">
//   misc          GET  protocols/quorvel/images/<n>.jpg  TextImage(n) (PNG or JPEG)
//   misc          GET  web/<name>            an HTML form page titled <Name> ("web/form" → "Form")
//   misc          GET  community/home        the community page, titled "Community"
//                      (web_pages.cpp; every page wants a TLS GET)
// Paths are matched without their leading "/", as fnmatch patterns.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/phone/types.h"

namespace platform::phone::testing_support {

struct Reply {
  int status = 200;
  // The body as given; else `json` as its text; else the endpoint's default body.
  std::optional<std::string> body{};
  std::optional<Value> json{};
  // Account replies: {"status": accountStatus, "message": message, "data": B64(AES(this))}.
  std::optional<Value> encryptData{};
  std::string accountStatus = "0";
  std::string message{};
  // Waits this long (real time) before answering.
  int stallMs = 0;
  // Sends the head, then closes the connection before the body.
  bool drop = false;
  // Answers a page that is not JSON.
  bool nonJson = false;
  // The reply's "status" member as a number.
  bool numericStatus = false;
  // The account reply's "data" is not AES of JSON.
  bool undecryptableData = false;
  Value headers = Value::object();
  std::string contentType{};
  // How many requests this reply answers; 0 or less: every one from now on.
  int times = 1;
};

// One account of the account service's table (AddAccount). The login answers carry these
// values; `extra` members replace or add to the reply data of every login and check.
struct Account {
  std::string username;
  // The plain password; a login request's DES text is opened with the test key and compared.
  std::string password;
  std::string sid;
  bool guest = false;
  Value extra = Value::object();
};

// One account of the overseas login service's table (AddOverseasAccount): the quick accounts it
// registers and the accounts external accounts are bound to.
struct OverseasAccount {
  std::string username;
  // As the quick registration handed it out; the quick login compares it as sent.
  std::string password;
  std::string sid;
  // The channel numbers of the external kinds bound to it (2, 3, 4, 12), answered as "2,3".
  std::vector<int> channels{};
  // Refused with 10003 (blocked) or 70024 (held for the customer service).
  bool blocked = false;
  bool heldForService = false;
  std::string timestamp = "1700000000";
};

struct Verdict {
  // The request record the body was read as (Verify), else empty.
  std::string record{};
  bool decrypted = false;
  bool signatureOk = false;
  bool headersOk = false;
  std::vector<std::string> problems;
};

struct RecordedRequest {
  // The order of arrival over all services, from 1.
  uint64_t sequence = 0;
  std::string service;
  std::string method;
  // Without the leading "/".
  std::string path;
  std::string query;
  bool tls = false;
  // "https://misc.svc.test:<port>": the scheme and the Host header, as a page's origin reads.
  std::string origin;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The decrypted JSON object, or the form, multipart or query fields as an object of texts.
  Value fields = Value::object();
  Verdict verdict;

  std::optional<std::string> Header(std::string_view name) const;
};

// The online configuration file the configuration host serves.
class ConfigFixture {
 public:
  // {"token": MD5(config + suffix), "config": hex(DES(JSON of the record))}.
  static Value Make(const Value& record);
  static Value MakeWithBadToken(const Value& record);
  // The file the local services publish for a deployment whose SDK settings are `deploymentSdk`
  // (their addresses), sealed by the services' own code with the settings' keys.
  static Value MakeAsLocalServices(const Value& deploymentSdk);
};

class ServiceServer {
 public:
  using Handler = std::function<Reply(RecordedRequest&)>;

  static constexpr const char* kServices[] = {"login",      "member", "config",
                                              "logmonitor", "attrib", "misc"};

  ServiceServer();
  ~ServiceServer();
  ServiceServer(const ServiceServer&) = delete;
  ServiceServer& operator=(const ServiceServer&) = delete;

  // Merges these into the test settings layer: network.hosts (every service host → 127.0.0.1),
  // tls.ca_file, sdk.login_hosts and the SDK's addresses (sdk.config_host, sdk.login_host, …:
  // SettingsValue lists them) pointing at this server's ports.
  void ApplySettings() const;
  Value SettingsValue() const;

  static std::string HostOf(std::string_view service);
  // "https://<service>.svc.test:<port>/" (or http).
  std::string BaseUrl(std::string_view service, bool tls = true) const;
  int HttpPort() const { return httpPort_; }
  int HttpsPort() const { return httpsPort_; }
  const std::filesystem::path& CaFile() const { return caFile_; }

  void On(std::string service, std::string pathPattern, Reply reply);
  // Replaces the endpoint's default handler (or adds an endpoint).
  void Handle(std::string service, std::string pathPattern, Handler handler);
  // Drops the scripted replies.
  void ClearScripts();

  std::vector<RecordedRequest> Requests(std::string_view service,
                                        std::string_view pathPattern = "*") const;
  std::size_t AttemptCount(std::string_view service, std::string_view pathPattern = "*") const;
  // Waits (real time) until that many requests have arrived.
  bool WaitForRequests(std::string_view service, std::string_view pathPattern, std::size_t count,
                       double seconds = 5) const;
  // Every recorded problem, as gtest failures.
  void ExpectNoProblems() const;
  std::vector<std::string> Problems() const;

  // The account service's own check of a login or phone request record. A body that opens
  // with "{" is the decrypted JSON of an encrypted request to `path` (sdk/login.do,
  // sdk/guest_login.do, sdk/code_login.do, sdk/onclick_login.do, aes/message/send_phone_code,
  // aes/message/send_oversea_code, aes/phone/get_bind_status, aes/phone/bind): only the path's
  // members, every one a text but the integer versionCode, none "(null)", the fixed values, the
  // code kinds each address takes. Anything else is a signed form: its elements in the order of
  // one of the service's forms (an optional leading isFast=1), every name and value
  // percent-encoded, and its key, token or cookie recomputed from the raw values,
  // "sdk.sign_salt" and Today().
  Verdict Verify(std::string_view path, std::string_view body) const;
  // Runs Verify on every body that arrives at those paths (the login/* forms, the encrypted
  // bodies once decrypted) and records its problems. Off until turned on.
  void SetRecordChecks(bool on);

  void SetToday(std::string yyyyMMdd);
  std::string Today() const;
  // The account requests' "Qv_aid" (unchecked until set).
  void ExpectGame(std::string game);
  // The account requests' "un": a value, or absent (checked once set).
  void ExpectUn(std::optional<std::string> un);
  // The decrypted fields an encrypted account path must carry.
  void ExpectFields(std::string pathPattern, std::vector<std::string> fields);
  // The signed form of a path: the sign field, the fields in their order, joined by "|",
  // then "%", the salt of the setting, "%" and the date, in parentheses; MD5, lower hex.
  void AddSignRule(std::string pathPattern, std::vector<std::string> fields,
                   std::string saltSetting, std::string signField = "sign");
  // The account table of the encrypted login paths: sdk/login.do and sdk/guest_login.do check
  // the name and the DES-decrypted password; sdk/code_login.do the code last issued for the
  // phone by aes/message/send_phone_code (LOGIN_MT) or send_oversea_code (LOGIN_OVERSEA), and
  // registers an unknown phone; sdk/check_login.do and sdk/guest_check_login.do the name, sid
  // and the token last issued; sdk/guest_reg.do adds a guest "guest<n>" with a new password.
  // Every accepted login or check issues a new token. Refusals: 10001 wrong password, 10002 no
  // such account, 10010 wrong code, 10005 stale token.
  // Registrations (signed forms, checked as such): login/mobile_two!mobileRegister.action (the
  // phone registration at the built-in iPhoneReg path) adds the named account with its
  // DES-decrypted password and answers {"IsSuccess": "1", "status": "1", "sid", "cookie" (a
  // token), "bind", "adult"}, or {"IsSuccess": "0", "Msg"} for a taken name or a password that
  // does not open; member sdk/register/common also wants the code last issued for the phone as
  // REGISTER_DYNAMIC (or REG_OVERSEA) and answers {"status": "0"}, 10006 a taken name, 10010 a
  // wrong code, 10001 a password that does not open.
  void AddAccount(Account account);
  std::optional<Account> FindAccount(const std::string& username) const;
  // The token issued last for the account ("" before its first login).
  std::string TokenOf(const std::string& username) const;
  // The code issued last for (phone, code kind).
  std::optional<std::string> IssuedCode(const std::string& phone, const std::string& kind) const;
  // The phone sent `text` to the service number (upstream SMS): sdk/code_login.do of type "mo"
  // then accepts that text as the phone's code, once.
  void ReceiveUpstreamSms(const std::string& phone, const std::string& text);
  // The number the carrier reports behind every one-tap token (sdk/onclick_login.do: a token
  // and a carrier log that number's account in, registering it the first time; each token
  // once, else 10011).
  void SetOneTapPhone(std::string phone);
  // The login notice sdk/get_notice.do answers ({"noticeId", "title", "content", "link"}).
  void SetNotice(Value notice);
  // The image captcha's picture for an identifier: kCaptchaWidth × kCaptchaHeight of one
  // colour that the identifier decides.
  static constexpr double kCaptchaWidth = 100;
  static constexpr double kCaptchaHeight = 40;
  static Bytes CaptchaPng(const std::string& id);
  // The static host's built-in pages: the game the switch file names, the online legal text of
  // a name and file ("<p>license kestrom.txt (online)</p>"), and the images of the common texts
  // (image n is kTextImageWidth × n by kTextImageHeight points, PNG for odd n, JPEG for even).
  static constexpr const char* kSwitchGame = "kestrom";
  static constexpr int kTextImages = 2;
  static constexpr double kTextImageWidth = 20;
  static constexpr double kTextImageHeight = 10;
  static std::string OnlineText(std::string_view name, std::string_view file);
  static Bytes TextImage(int n);
  // The overseas login service (overseas_login.cpp), signed forms on the login host at the
  // built-in endpoint names:
  //   login/mobile!mobileLoginPubV2.action, login/mobileLogin.do   quick-account login: name and
  //       password; 10001 unknown name or wrong password, 10003 blocked, 70024 held
  //   login/mobile!fastRegisterPub.action, login/guestLogin.do     quick registration: a stored
  //       quick account signs in again, else a new "fguest<n>" with a new password
  //   login/mobile!mobileCheckLoginDes.action, login/mobileCheckLogin.do, login/sdkCheckLogin.do
  //       token check: the sid and any token issued to it; 10005 a token it never issued
  //   login/checkChannelBindStatus.do   {"status":"1","message":"{\"bindStatus\":\"1\"|\"0\"}"}
  //   login/bindAccount.do              binds (channel, cid) to the named account; 20001 bound
  //                                     elsewhere, 10002 no such account, 10003, 70024
  //   login/phoneLoginVerify/*.do       external login: the token (Game Center: the signature
  //       under "vendors.game_center.signing_key") names the external id; its account, else
  //       10012; 99999 a credential that does not verify
  // Accepted logins answer {"status":"1","message":"{sid, username, token, cookie, bind (the
  // channel list), timestamp}"} with a new token. Every form is checked: its cookie or key
  // recomputed from the raw values, "sdk.sign_salt" and Today(), and "area" "0" or "1" where it
  // belongs.
  void AddOverseasAccount(OverseasAccount account);
  std::optional<OverseasAccount> FindOverseasAccount(const std::string& username) const;
  // The external id the service reads from a sign-in token of a channel (the stand-ins'
  // default tokens are known from the start).
  void SetExternalIdentity(int channel, std::string token, std::string externalId);
  void BindExternal(int channel, std::string externalId, std::string username);
  std::optional<std::string> BoundAccountOf(int channel, const std::string& externalId) const;

  // The binding, upgrade, password and real-name services (account_binding.cpp), checked
  // against the codes issued for (phone, kind):
  //   member aes/phone/get_bind_status, aes/phone/bind (code BIND / BIND_PHONE_OVERSEA)
  //   member aes/message/send_*_code GUEST_UPGRADE / UPGRADE_OVERSEA: keyed by the username
  //       (the account bound to), which must exist
  //   login  sdk/quick_upgrade.do (the guest of "sid" becomes "phone", REGISTER_DYNAMIC code),
  //          sdk/bind_account.do (the guest binds to "phone", GUEST_UPGRADE code); both answer
  //          the account's sid, a new token and a "code" for its first password
  //   member sdk/user/check_bind_account, sdk/register/register_upgrade  signed forms
  //   member aes/user/check_user_exists, modify_pwd (a PWD_BACK code sent to the phone bound to
  //          the name; no old password), set_pwd (the "code" of the last upgrade or binding, or
  //          the account's extra "code")
  //   member aes/id_card/get_bind_status, code_bind, modify_wallow (a BIND_ID_CARD* code for
  //          the phone), bind (the sid and the token last issued)
  void SetBoundPhone(std::string username, std::string phone);
  std::optional<std::string> BoundPhoneOf(const std::string& username) const;
  // {"realName", "idCard"} of a bound identity card; null unbinds it.
  void SetIdentity(std::string username, Value identity);
  std::optional<Value> IdentityOf(const std::string& username) const;

  void SetConfigRecord(Value record);
  void SetCountry(std::string country);
  void SetSkanModel(Value model);

 private:
  struct Endpoint {
    std::string service;
    std::string pattern;
    Handler handler;
  };
  struct Script {
    std::string service;
    std::string pattern;
    Reply reply;
    int left;
  };
  struct SignRule {
    std::string pattern;
    std::vector<std::string> fields;
    std::string saltSetting;
    std::string signField;
  };
  struct Servers;

  void InstallDefaults();
  Reply Route(RecordedRequest& request);
  std::optional<Reply> TakeScript(const RecordedRequest& request);
  Reply AccountJson(RecordedRequest& request);
  Reply SignedForm(RecordedRequest& request);
  // The account table's answer to a decrypted account request (account_table.cpp).
  Value AccountAnswer(const RecordedRequest& request);
  // The same for the registration forms, once parsed and checked.
  Value RegistrationAnswer(const RecordedRequest& request);
  Reply Registration(RecordedRequest& request);
  Reply ConfigFile(RecordedRequest& request);
  Reply AdConfig(RecordedRequest& request);
  Reply SkanQuery(RecordedRequest& request);
  Reply MgLog(RecordedRequest& request);
  Reply ConsentLog(RecordedRequest& request);
  Reply AdLog(RecordedRequest& request);
  Reply Caid(RecordedRequest& request);
  Reply HeartBeat(RecordedRequest& request);
  Reply AttributionLog(RecordedRequest& request);
  Reply NetReport(RecordedRequest& request);
  Reply CaptchaMode(RecordedRequest& request);
  Reply IpCountry(RecordedRequest& request);
  Reply VipLookup(RecordedRequest& request);
  void InstallOverseasEndpoints();
  enum class OverseasKind { QuickLogin, QuickRegister, Check, NewCheck, BindStatus, Bind, Verify };
  Reply Overseas(RecordedRequest& request, OverseasKind kind);
  Value OverseasAnswer(RecordedRequest& request, OverseasKind kind);
  Value OverseasAccountMessage(OverseasAccount& account);
  void InstallBindingEndpoints();
  void InstallWebPages();
  // Nothing for a request the binding services do not answer.
  std::optional<Value> BindingAnswer(const RecordedRequest& request);
  Value BindingFormAnswer(const RecordedRequest& request);
  // The plain text of a DES hex password under the test key (account_table.cpp).
  static std::optional<std::string> OpenTestPassword(const std::string& hex);
  bool RecordChecks() const;
  // Waits `ms`, or less when the server stops.
  void Stall(int ms) const;

  std::filesystem::path dir_;
  std::filesystem::path caFile_;
  int httpPort_ = 0;
  int httpsPort_ = 0;
  std::unique_ptr<Servers> servers_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::vector<Endpoint> endpoints_;
  std::vector<Script> scripts_;
  std::vector<RecordedRequest> requests_;
  std::vector<SignRule> signRules_;
  std::map<std::string, std::vector<std::string>> expectedFields_;
  std::optional<std::string> today_;
  bool recordChecks_ = false;
  std::optional<std::string> game_;
  std::optional<std::optional<std::string>> un_;
  Value configRecord_;
  std::string country_ = "CN";
  Value skanModel_;
  std::map<std::string, Account> accounts_;
  std::map<std::string, std::string> tokens_;
  std::map<std::pair<std::string, std::string>, std::string> codes_;
  std::string oneTapPhone_ = "13912345678";
  Value notice_ = {{"noticeId", "notice-1"},
                   {"title", "维护公告"},
                   {"content", "今晚23:00起停服维护一小时"},
                   {"link", "https://misc.svc.test/notice"}};
  std::set<std::string> usedOneTapTokens_;
  std::map<std::string, OverseasAccount> overseas_;
  std::map<std::string, std::set<std::string>> overseasTokens_;
  std::map<std::pair<int, std::string>, std::string> externalIds_;
  std::map<std::pair<int, std::string>, std::string> externalBindings_;
  uint64_t issued_ = 0;
  std::map<std::string, std::string> boundPhones_;
  std::map<std::string, Value> identities_;
};

}  // namespace platform::phone::testing_support
