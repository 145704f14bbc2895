// The local services over a real HTTPS socket, as the SDK and the game speak to them: the
// account service's registration, password, code and guest sign-ins with their token checks,
// the online service's sign-in, session and profile, the deployment file that names them and
// the certificate to trust, a restart that keeps everything, and one process per folder.

#include "services/local_services.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/phone/codecs.h"
#include "platform/phone/digests.h"
#include "services/account_service.h"
#include "services/folder_lock.h"
#include "services/password_hash.h"
#include "simulation/core/gzip.h"
#include "testing/log_capture/log_capture.h"

namespace services {
namespace {

using Json = nlohmann::json;

// Gives each test a folder of its own and a client that knows only what the deployment file says.
// Start reads that file after the services have written it, and the helpers build on its port, CA
// file and keys, so a test calls Start before any of them.
class LocalServicesTest : public ::testing::Test {
 protected:
  // Process id and random digits keep tests that run side by side apart. The folder is only named
  // here; the services make it.
  LocalServicesTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("local-services-" + std::to_string(::getpid()) + "-" + RandomHex(4))) {}
  ~LocalServicesTest() override {
    // The services hold the database and the lock in the folder open, so they go before it is
    // removed.
    services_.reset();
    std::filesystem::remove_all(folder_);
  }

  // Can be called again to model a restart, but services_ must be reset first: the new instance is
  // built before the assignment drops the old one, which would still hold the folder's lock.
  LocalServices& Start() {
    // Port 0 takes any free port, so tests don't collide with each other or with running services.
    // The empty data folder means no challenges and no campaigns.
    services_ = std::make_unique<LocalServices>(LocalServicesOptions{folder_, 0, {}});
    services_->Start();
    deployment_ = Json::parse(std::ifstream(services_->DeploymentFile()));
    const Json& sdk = deployment_["sdk"];
    // Built from the file's keys, not from the services' own objects, so a wrong key in the file
    // shows up as a reply that doesn't open. A second Start replaces the cipher.
    cipher_.emplace(AccountKeys{sdk["aes_key"], sdk["aes_iv"], sdk["des_key"]});
    return *services_;
  }

  // One request to a host of the services, the certificate checked against the deployment's.
  httplib::Result Send(const std::string& host, const std::string& method, const std::string& path,
                       const std::string& body, const std::string& type,
                       httplib::Headers headers = {}) {
    httplib::SSLClient client("127.0.0.1", services_->Port());
    client.set_ca_cert_path(deployment_["ca_file"].get<std::string>().c_str());
    client.enable_server_certificate_verification(true);
    headers.emplace("Host", host + ":" + std::to_string(services_->Port()));
    // Anything but "GET" is sent as a POST; a GET drops body and type.
    if (method == "GET") return client.Get(path, headers);
    return client.Post(path, headers, body, type);
  }

  // An encrypted account request; the decrypted reply {"status", "message", "data"}.
  Json Account(const std::string& path, const Json& fields) {
    const auto result = Send("login.svc.test", "POST", "/" + path, cipher_->Seal(fields.dump()),
                             "application/json");
    EXPECT_TRUE(result) << path;
    // A failed exchange gives an empty object, so the caller's comparisons fail one by one instead
    // of the test stopping on an exception.
    if (!result) return Json::object();
    EXPECT_EQ(result->status, 200) << path;
    Json reply = Json::parse(result->body, nullptr, false);
    if (!reply.is_object()) return Json::object();
    // "data" is replaced by its deciphered JSON. Text that doesn't parse becomes a discarded
    // value, as parsing is told not to throw.
    reply["data"] = Json::parse(cipher_->Open(reply.value("data", std::string())), nullptr, false);
    return reply;
  }

  // Registration differs from the other account calls: a URL-encoded form in which only the
  // password is sealed, and a reply in plain JSON with "IsSuccess", "sid" and "cookie".
  Json Register(const std::string& name, const std::string& password) {
    const httplib::Params form = {{"mobile.username", name},
                                  {"mobile.password", cipher_->SealPassword(password)}};
    // params_to_query_str percent-encodes the values, so a "+" or "&" in the sealed password
    // arrives as it was.
    const auto result =
        Send("login.svc.test", "POST", "/login/mobile_two!mobileRegister.action",
             httplib::detail::params_to_query_str(form), "application/x-www-form-urlencoded");
    EXPECT_TRUE(result);
    return result ? Json::parse(result->body, nullptr, false) : Json();
  }

  httplib::Result Online(const std::string& method, const std::string& path,
                         const std::string& body = {}, const std::string& token = {}) {
    httplib::Headers headers;
    // An empty token sends no Authorization header at all, which is how the tests ask as someone
    // not signed in.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return Send("localhost", method, path, body, "application/json", headers);
  }

  // The SDK's heartbeat: its multipart form, signed with the deployment's salt unless `sign`
  // is given.
  httplib::Result Beat(const std::string& sid, std::optional<std::string> sign = {}) {
    // The same four values go into the form and into the sign. For sid "7" the sign is the MD5 of
    // "721000911700000000" followed by the salt; another order would give another digest.
    const std::string game = "210009";
    const std::string channel = "1";
    const std::string time = "1700000000";
    const std::string salt = deployment_["sdk"]["logmonitor_salt"];
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"sid", sid},
        {"gameCode", game},
        {"type", "1"},
        {"channel", channel},
        {"gameType", "1"},
        {"loginType", "1"},
        {"imei", "00000000-0000-0000-0000-000000000000"},
        {"timestamp", time},
        {"sign", sign.value_or(platform::phone::HexLower(
                     platform::phone::Md5(sid + game + channel + time + salt)))}};
    // Written by hand as the multipart format wants it: each part opens with "--" and the
    // boundary, then its header, an empty line, the value and a line end.
    std::string body;
    for (const auto& [name, value] : fields) {
      body += "--qvheartbeatsep\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
              value + "\r\n";
    }
    // The closing boundary carries two more dashes at its end; without them the form is not
    // finished.
    body += "--qvheartbeatsep--\r\n";
    return Send("logmonitor.svc.test", "POST", "/api/heartbeat!report.action", body,
                "multipart/form-data;boundary=qvheartbeatsep");
  }

  std::filesystem::path folder_;
  std::unique_ptr<LocalServices> services_;
  // The file as the latest Start wrote it. A value needed across a restart must be copied out
  // first.
  Json deployment_;
  // Empty until Start, because its keys come from the deployment file.
  std::optional<AccountCipher> cipher_;
};

// Checks the file against the running services: the addresses carry the port actually bound, and
// both places that name the CA file agree.
TEST_F(LocalServicesTest, TheDeploymentFileNamesTheServicesTheirCertificateAndTheSharedKeys) {
  LocalServices& local = Start();
  EXPECT_EQ(deployment_["online"], local.OnlineUrl());
  EXPECT_EQ(deployment_["tls"]["ca_file"], deployment_["ca_file"]);
  EXPECT_EQ(deployment_["network"]["hosts"]["login.svc.test"], "127.0.0.1");
  const std::string port = std::to_string(local.Port());
  EXPECT_EQ(deployment_["sdk"]["login_host"], "https://login.svc.test:" + port + "/");
  // An origin, so without the final "/" that login_host has.
  EXPECT_EQ(deployment_["sdk"]["web_origin"], "https://misc.svc.test:" + port);
  for (const char* key : {"aes_key", "aes_iv", "des_key", "sign_salt"}) {
    EXPECT_FALSE(deployment_["sdk"].value(key, std::string()).empty()) << key;
  }
  struct stat info {};
  ASSERT_EQ(::stat(local.DeploymentFile().c_str(), &info), 0);
  // Read and write for the owner only. This file holds the shared keys and the next one the
  // server's private key, so both are checked.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((folder_ / "server-key.pem").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // A client that trusts only the system's store refuses the services' certificate.
  httplib::SSLClient untrusting("127.0.0.1", local.Port());
  untrusting.enable_server_certificate_verification(true);
  // No CA can be loaded from this path, so the certificate has no known issuer and the request
  // yields no response.
  untrusting.set_ca_cert_path("/nonexistent.pem");
  EXPECT_FALSE(untrusting.Get("/info/1"));
}

// Follows one account from registration through password sign-in and token check to an online
// session, with a refused attempt beside most of the steps. The tokens must be used in the order
// they are handed out.
TEST_F(LocalServicesTest, ARegisteredAccountSignsInByPasswordAndThenToTheOnlineService) {
  Start();
  const Json registered = Register("ada", "s3cret!");
  EXPECT_EQ(registered["IsSuccess"], "1") << registered;
  const std::string sid = registered.value("sid", std::string());
  // The name is taken, and another password doesn't change that.
  EXPECT_EQ(Register("ada", "other")["IsSuccess"], "0");

  const Json refused =
      Account("sdk/login.do", {{"username", "ada"}, {"password", cipher_->SealPassword("nope")}});
  EXPECT_EQ(refused["status"], "10001");
  const Json login = Account("sdk/login.do",
                             {{"username", "ada"}, {"password", cipher_->SealPassword("s3cret!")}});
  ASSERT_EQ(login["status"], "0") << login;
  // Signing in finds the account that registration made, not a new one.
  EXPECT_EQ(login["data"]["sid"], sid);
  EXPECT_EQ(login["data"]["isSetPwd"], "1");
  const std::string token = login["data"]["token"];
  const Json checked = Account("sdk/check_login.do", {{"sid", sid}, {"token", token}});
  EXPECT_EQ(checked["status"], "0");
  // Each check hands out the next token; the one before no longer serves.
  EXPECT_EQ(Account("sdk/check_login.do", {{"sid", sid}, {"token", token}})["status"], "10005");

  // The online sign-in takes the account service's current token of that very account.
  const std::string current = checked["data"]["token"];
  // Has the right account but no token, so the sid alone opens nothing.
  const auto refusedOnline = Online("POST", "/login/sdk", Json{{"userId", sid}}.dump());
  ASSERT_TRUE(refusedOnline);
  EXPECT_EQ(refusedOnline->status, 401);
  // Uses the token from the check; the one from the sign-in was replaced by it.
  const auto session = Online(
      "POST", "/login/sdk", Json{{"userId", sid}, {"userName", "ada"}, {"token", current}}.dump());
  ASSERT_TRUE(session);
  ASSERT_EQ(session->status, 200) << session->body;
  const Json reply = Json::parse(session->body);
  const std::string onlineToken = reply["token"];
  EXPECT_EQ(reply["name"], "ada");
  EXPECT_EQ(Online("GET", "/session", "", onlineToken)->status, 200);
  // One extra character is enough for a refusal, so the token must match as a whole.
  EXPECT_EQ(Online("GET", "/session", "", onlineToken + "x")->status, 401);
  EXPECT_EQ(Online("GET", "/profile")->status, 401);
  // The body is raw bytes although Online labels it as JSON; the service stores it as it comes.
  EXPECT_EQ(Online("POST", "/profile", "profile bytes", onlineToken)->status, 200);
  // The copy comes back as one gzip member of the uploaded bytes.
  const std::string_view uploaded = "profile bytes";
  // The expected text is made with the project's own Gzip, so the comparison holds as long as the
  // service compresses with the same settings.
  EXPECT_EQ(Json::parse(Online("GET", "/profile", "", onlineToken)->body)["data"],
            platform::phone::Base64Encode(simulation::Gzip::Compress(
                std::span(reinterpret_cast<const uint8_t*>(uploaded.data()), uploaded.size()))));
  // What the start screen asks before anyone signs in.
  for (const char* path : {"/info/1", "/startup", "/raw"})
    EXPECT_EQ(Online("GET", path)->status, 200);
}

// The game's own accounts use a digest made by the client. The service hands out the salt,
// compares digests and must keep neither password nor digest in readable form.
TEST_F(LocalServicesTest, TheGamesOwnAccountRegistersAndSignsInByItsDigestWhichIsNotKept) {
  Start();
  // As the game makes them: SHA-512 of password and salt, upper-case hexadecimal.
  const std::string salt = std::string(64, 'A');
  // 128 hexadecimal digits, the length of a SHA-512. Its value is made up: the service sees only
  // the digest and can't tell which password it came from.
  const std::string digest = std::string(64, '0') + std::string(64, 'F');
  const auto registered = Online(
      "POST", "/register", Json{{"name", "Digger"}, {"digest", digest}, {"salt", salt}}.dump());
  ASSERT_TRUE(registered);
  EXPECT_EQ(registered->status, 200) << registered->body;
  struct Case {
    const char* what;
    Json body;
    const char* error;
  };
  // All three answer 400, so the error text is what tells them apart. The first relies on "Digger"
  // having been registered above; in the third, "secret" doesn't have the form of a digest.
  for (const Case& c : {
           Case{"a name taken",
                {{"name", "Digger"}, {"digest", digest}, {"salt", salt}},
                "error.name_taken"},
           Case{"a name too short",
                {{"name", "Di"}, {"digest", digest}, {"salt", salt}},
                "error.name_length"},
           Case{"no digest",
                {{"name", "Delver"}, {"digest", "secret"}, {"salt", salt}},
                "error.bad_request"},
       }) {
    const auto refused = Online("POST", "/register", c.body.dump());
    ASSERT_TRUE(refused) << c.what;
    EXPECT_EQ(refused->status, 400) << c.what;
    EXPECT_EQ(Json::parse(refused->body)["error"], c.error) << c.what;
  }

  // The salt is given without a sign-in, because the client needs it to compute the digest it
  // signs in with.
  const auto saltReply = Online("GET", "/users/?name=Digger");
  ASSERT_TRUE(saltReply);
  EXPECT_EQ(Json::parse(saltReply->body)["salt"], salt);
  EXPECT_EQ(Online("GET", "/users/?name=Nobody")->status, 404);
  // Well formed but wrong, hence 401 and not the 400 of a malformed digest.
  EXPECT_EQ(Online("POST", "/login/password",
                   Json{{"name", "Digger"}, {"digest", std::string(128, 'B')}}.dump())
                ->status,
            401);
  const auto session =
      Online("POST", "/login/password", Json{{"name", "Digger"}, {"digest", digest}}.dump());
  ASSERT_TRUE(session);
  ASSERT_EQ(session->status, 200) << session->body;
  const Json reply = Json::parse(session->body);
  EXPECT_EQ(reply["name"], "Digger");
  EXPECT_EQ(Online("GET", "/session", "", reply["token"])->status, 200);
  // The digest opens the account as a password does: the database keeps only its hash.
  services_.reset();
  std::string bytes;
  // Recent writes may still be in the write-ahead log, so that file is searched too. If closing
  // removed it, the stream doesn't open and adds nothing.
  for (const char* file : {"services.db", "services.db-wal"}) {
    std::ifstream in(folder_ / file, std::ios::binary);
    bytes += std::string(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(bytes.find(digest), std::string::npos);
}

// The log is where the code is shown, so the test captures the account service's logger and reads
// it there.
TEST_F(LocalServicesTest, AnSmsCodeShownInTheLogSignsAPhoneInOnce) {
  Start();
  ::testing_support::LogCapture log("AccountService");
  EXPECT_EQ(Account("aes/message/send_phone_code",
                    {{"phone", "13800001111"}, {"type", "LOGIN_MT"}})["status"],
            "0");
  const std::string text = log.Text();
  const std::size_t at = text.find("your code is ");
  ASSERT_NE(at, std::string::npos) << text;
  // "your code is " has 13 characters, and the code is the six after it.
  const std::string code = text.substr(at + 13, 6);
  EXPECT_EQ(text.find("13800001111"), std::string::npos) << "the number is masked";
  // Seven characters with a letter can't equal a six-digit code, whatever was drawn. The right
  // code still works afterwards, so this wrong try didn't use it up.
  EXPECT_EQ(Account("sdk/code_login.do", {{"phone", "13800001111"}, {"code", "000000x"}})["status"],
            "10010");
  const Json first = Account("sdk/code_login.do", {{"phone", "13800001111"}, {"code", code}});
  ASSERT_EQ(first["status"], "0") << first;
  // A number, while "bind" below is a text; the JSON comparison tells 1 from "1", so the types are
  // part of what is checked.
  EXPECT_EQ(first["data"]["isRegister"], 1);
  EXPECT_EQ(first["data"]["bind"], "1");
  // A new account is asked for its real name, not to verify it again (a notice text here would
  // send the SDK's real-name form to its phone-code step).
  EXPECT_EQ(first["data"]["realNameAuth"], "0");
  EXPECT_EQ(first["data"]["reAuthTip"], "");
  // The same code a second time gets the status of a wrong one.
  EXPECT_EQ(Account("sdk/code_login.do", {{"phone", "13800001111"}, {"code", code}})["status"],
            "10010");
  // No password or token reaches the log.
  EXPECT_EQ(log.Text().find(first["data"]["token"].get<std::string>()), std::string::npos);
}

// Changing a password takes a code of kind PWD_BACK sent to the phone bound to the account; each
// refused case breaks one of these conditions, or gives an empty password.
TEST_F(LocalServicesTest, ANewPasswordNeedsTheCodeSentToTheAccountsOwnPhone) {
  Start();
  ::testing_support::LogCapture log("AccountService");
  // Asks for a new code and reads it from the log. The log keeps growing, so rfind takes the
  // latest one.
  const auto code = [&](const std::string& phone, const std::string& kind) {
    Account("aes/message/send_phone_code", {{"phone", phone}, {"type", kind}});
    const std::string text = log.Text();
    return text.substr(text.rfind("your code is ") + 13, 6);
  };
  const std::string phone = "13800001111";
  // The first sign-in by code makes the account, which has no password yet.
  ASSERT_EQ(
      Account("sdk/code_login.do", {{"phone", phone}, {"code", code(phone, "LOGIN_MT")}})["status"],
      "0");
  const auto login = [&](const std::string& password) {
    return Account("sdk/login.do",
                   {{"username", phone}, {"password", cipher_->SealPassword(password)}})["status"];
  };
  // Before any change, the password used below must not work, or the last check would prove
  // nothing.
  EXPECT_EQ(login("lamp2spade"), "10001");

  struct Case {
    const char* what;
    std::string username, phone, kind, password, status;
  };
  // The order counts: the refused cases come first and the one that changes the password last.
  // Each asks for its own fresh code, so no case fails because an earlier one used the code up. In
  // the second case the code is genuine for the phone given, and the status still is 10014.
  const std::vector<Case> cases = {
      {"no such account", "13899999999", phone, "PWD_BACK", "lamp2spade", "10002"},
      {"another phone than the account's", phone, "13700003333", "PWD_BACK", "lamp2spade", "10014"},
      {"a code of another kind", phone, phone, "LOGIN_MT", "lamp2spade", "10010"},
      {"an empty password", phone, phone, "PWD_BACK", "", "10001"},
      {"the code of the account's phone", phone, phone, "PWD_BACK", "lamp2spade", "0"},
  };
  for (const Case& c : cases) {
    const Json reply =
        Account("aes/user/modify_pwd", {{"username", c.username},
                                        {"phone", c.phone},
                                        {"code", code(c.phone, c.kind)},
                                        {"password", cipher_->SealPassword(c.password)}});
    EXPECT_EQ(reply["status"], c.status) << c.what << ": " << reply;
  }
  // Told changed only when it is: the new password signs in.
  EXPECT_EQ(login("lamp2spade"), "0");
}

// Takes a guest through a second sign-in, the upgrade to a phone account and the real-name
// binding. Later steps use the sid and token of the upgrade's reply, not the guest's first ones.
TEST_F(LocalServicesTest, AGuestSignsInAgainAndBecomesAPhoneAccountWithItsCode) {
  Start();
  const Json guest = Account("sdk/guest_reg.do", Json::object());
  ASSERT_EQ(guest["status"], "0") << guest;
  // A new guest's hour, whole.
  EXPECT_EQ(guest["data"]["usableTime"], "3600");
  const std::string name = guest["data"]["username"];
  // The password the service made up arrives sealed; this shows that the deployment's keys open
  // it. Below, the sealed text is sent back unchanged.
  const auto password = cipher_->OpenPassword(guest["data"]["userpwd"]);
  ASSERT_TRUE(password);
  const Json again =
      Account("sdk/guest_login.do", {{"username", name}, {"password", guest["data"]["userpwd"]}});
  EXPECT_EQ(again["status"], "0") << again;
  EXPECT_EQ(Account("sdk/login.do",
                    {{"username", name}, {"password", guest["data"]["userpwd"]}})["status"],
            "10002");  // a guest signs in on the guest path only

  ::testing_support::LogCapture log("AccountService");
  Account("aes/message/send_phone_code", {{"phone", "13900002222"}, {"type", "GUEST_UPGRADE"}});
  const std::string text = log.Text();
  // The first match will do, since the capture began after the guest's registration and holds one
  // code.
  const std::string code = text.substr(text.find("your code is ") + 13, 6);
  const Json upgraded =
      Account("sdk/bind_account.do",
              {{"sid", guest["data"]["sid"]}, {"phone", "13900002222"}, {"code", code}});
  ASSERT_EQ(upgraded["status"], "0") << upgraded;
  EXPECT_EQ(upgraded["data"]["username"], "13900002222");
  // The upgrade changes the user name but keeps the sid, so it stays the same account.
  EXPECT_EQ(upgraded["data"]["sid"], guest["data"]["sid"]);

  // Real name: with the account's current token only.
  const Json bound = Account("aes/id_card/bind", {{"sid", upgraded["data"]["sid"]},
                                                  {"token", upgraded["data"]["token"]},
                                                  {"realName", "Zhang San"},
                                                  {"idCard", "110101199001011234"}});
  EXPECT_EQ(bound["status"], "0") << bound;
  EXPECT_EQ(Account("aes/id_card/get_bind_status", {{"username", "13900002222"}})["data"]["isBind"],
            true);

  // The real name of another account, proved by a code sent to its phone.
  Account("aes/message/send_phone_code", {{"phone", "13700003333"}, {"type", "LOGIN_MT"}});
  // By now the capture holds several codes, so the last one is taken.
  std::string logged = log.Text();
  Account("sdk/code_login.do", {{"phone", "13700003333"},
                                {"code", logged.substr(logged.rfind("your code is ") + 13, 6)}});
  // A code of its own kind: the one used for signing in above was asked for as LOGIN_MT.
  Account("aes/message/send_phone_code", {{"phone", "13700003333"}, {"type", "BIND_ID_CARD"}});
  logged = log.Text();
  const std::string idCode = logged.substr(logged.rfind("your code is ") + 13, 6);
  const Json idFields = {{"username", "13700003333"},
                         {"phone", "13700003333"},
                         {"realName", "Li Si"},
                         {"idCard", "110101199001011237"},
                         {"code", idCode}};
  // The same request twice: the first binds the name, the second is told that one is bound.
  EXPECT_EQ(Account("aes/id_card/code_bind", idFields)["status"], "0");
  EXPECT_EQ(Account("aes/id_card/code_bind", idFields)["status"], "10012");  // bound already
}

// Real name and card number travel in the upgrade request itself, with no separate binding call.
TEST_F(LocalServicesTest, AGuestUpgradedWithARealNameIsKnownByItAtOnce) {
  Start();
  const Json guest = Account("sdk/guest_reg.do", Json::object());
  ASSERT_EQ(guest["status"], "0") << guest;
  ::testing_support::LogCapture log("AccountService");
  Account("aes/message/send_phone_code", {{"phone", "13900004444"}, {"type", "REGISTER_DYNAMIC"}});
  const std::string text = log.Text();
  const std::string code = text.substr(text.find("your code is ") + 13, 6);
  const Json upgraded = Account("sdk/quick_upgrade.do", {{"sid", guest["data"]["sid"]},
                                                         {"phone", "13900004444"},
                                                         {"code", code},
                                                         {"realName", "Zhang San"},
                                                         {"idCard", "110101199001011234"}});
  ASSERT_EQ(upgraded["status"], "0") << upgraded;
  EXPECT_EQ(upgraded["data"]["username"], "13900004444");
  // "1" in the very reply of the upgrade, where a new phone account without a name gets "0".
  EXPECT_EQ(upgraded["data"]["realNameAuth"], "1");
  // Asked again by the new user name, so the binding is stored and not only echoed.
  EXPECT_EQ(Account("aes/id_card/get_bind_status", {{"username", "13900004444"}})["data"]["isBind"],
            true);
}

// The SDK's online configuration file: verified and deciphered as the SDK does, with the keys of
// the deployment file only.
TEST_F(LocalServicesTest, TheSdkConfigurationIsSignedWithTheDeploymentsKeysAndTurnsGuestLoginOn) {
  LocalServices& local = Start();
  const Json& sdk = deployment_["sdk"];
  // One path has a folder and the other has "oversea/" before it; the numbers in folder and file
  // name differ in the second.
  for (const char* path :
       {"/210009/210009_config_20200415.json", "/oversea/410009/410001_config_20200415.json"}) {
    const auto result = Send("config.svc.test", "GET", path, {}, {});
    ASSERT_TRUE(result) << path;
    ASSERT_EQ(result->status, 200) << path;
    const Json file = Json::parse(result->body, nullptr, false);
    ASSERT_TRUE(file.is_object()) << result->body;
    const std::string config = file.value("config", std::string());
    const std::string suffix = sdk["config_token_suffix"];
    // The token is taken over the enciphered text and the suffix, so it can be checked before
    // anything is deciphered.
    EXPECT_EQ(file["token"], platform::phone::HexLower(platform::phone::Md5(config + suffix)));
    // The record is sealed with des_key, the key the passwords use, so OpenPassword opens it.
    const std::optional<std::string> plain = cipher_->OpenPassword(config);
    ASSERT_TRUE(plain) << path;
    const Json record = Json::parse(*plain, nullptr, false);
    ASSERT_TRUE(record.is_object()) << *plain;
    EXPECT_EQ(record["guestLogin"], "1");
    EXPECT_EQ(record["isOpenHeartBeat"], "1");
    // The addresses of this machine that the SDK would otherwise take from its built-in table.
    EXPECT_EQ(record["loginUrl"], sdk["login_host"]);
    // help_host already ends in "/", so "sdk/" follows directly.
    EXPECT_EQ(record["helpUrl"], sdk["help_host"].get<std::string>() + "sdk/");
    EXPECT_EQ(record["logmonitorUrl"],
              "https://logmonitor.svc.test:" + std::to_string(local.Port()) + "/api/");
    // The path of the registration this service answers.
    EXPECT_EQ(record["iPhoneReg"], "mobile_two!mobileRegister.action");
  }
  // Only the file is served: other names, other folders and other methods are not.
  for (const char* path :
       {"/210009_config_20200415.json", "/210009/other.json", "/a/b/210009_config_20200415.json",
        "/oversea/410009/210009_config_20200415.json", "/210009/410001_config_20200415.json"}) {
    const auto result = Send("config.svc.test", "GET", path, {}, {});
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 404) << path;
  }
  const auto posted =
      Send("config.svc.test", "POST", "/210009/210009_config_20200415.json", "{}", "text/plain");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 404);
}

// Two starts over one folder. Everything compared afterwards must have come from disk, because the
// first instance is destroyed in between.
TEST_F(LocalServicesTest, ARestartKeepsAccountsSessionsKeysAndCertificate) {
  Start();
  const Json registered = Register("ada", "pw1234");
  const std::string sid = registered["sid"];
  // The registration's "cookie" serves as the account token here, so no separate sign-in is
  // needed.
  const std::string token = Json::parse(
      Online("POST", "/login/sdk", Json{{"userId", sid}, {"token", registered["cookie"]}}.dump())
          ->body)["token"];
  // A copy, as the next Start overwrites deployment_.
  const Json keys = deployment_["sdk"];
  const std::string ca = services_->CaPem();
  services_.reset();

  Start();
  EXPECT_EQ(services_->CaPem(), ca);
  // Only keys are compared: with port 0 the second start may get another port, and the addresses
  // change with it.
  for (const char* key : {"aes_key", "aes_iv", "des_key"})
    EXPECT_EQ(deployment_["sdk"][key], keys[key]);
  // The session was opened before the restart and is used without a new sign-in.
  EXPECT_EQ(Online("GET", "/session", "", token)->status, 200);
  EXPECT_EQ(Account("sdk/login.do",
                    {{"username", "ada"}, {"password", cipher_->SealPassword("pw1234")}})["status"],
            "0");
}

// First the answers to good and bad heartbeats over the socket, then an hour of play written
// straight into the store, so the test need not wait for it.
TEST_F(LocalServicesTest, AGuestsSignedHeartbeatsUseUpItsHourWhichItsNextSignInTells) {
  Start();
  const Json guest = Account("sdk/guest_reg.do", Json::object());
  const std::string sid = guest["data"]["sid"];
  const auto beat = Beat(sid);
  ASSERT_TRUE(beat);
  EXPECT_EQ(beat->status, 200);
  EXPECT_EQ(Json::parse(beat->body)["status"], "success") << beat->body;

  // A beat signed with another salt, one of no account, or one with a field missing is no beat.
  {
    ::testing_support::LogCapture log("AccountService");
    // Has the length of an MD5 in hexadecimal, so it gets past the form check and is refused for
    // its value.
    const auto forged = Beat(sid, std::string(32, 'a'));
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 403);
    // Correctly signed, but its sid belongs to no account. The status is the same 403; only the
    // log tells the two refusals apart.
    const auto stranger = Beat("999999");
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->status, 403);
    EXPECT_NE(log.Text().find("wrong sign refused"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("of no account refused"), std::string::npos) << log.Text();
    // Carries only the sid, so the form is malformed and the answer is 400, not 403.
    const auto broken =
        Send("logmonitor.svc.test", "POST", "/api/heartbeat!report.action",
             "--b\r\nContent-Disposition: form-data; name=\"sid\"\r\n\r\n" + sid + "\r\n--b--\r\n",
             "multipart/form-data;boundary=b");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->status, 400);
  }

  // An hour of beats (counted with the store's clock), then a restart: the guest's next sign-in
  // tells it no time is left, and a registered account's still tells none counted.
  services_.reset();
  {
    // Opened directly on the database file, which is why the services were reset first. The block
    // closes it again before the next Start.
    ServiceStore store(folder_ / LocalServices::kDatabaseFile);
    const auto a = store.FindBySid(sid);
    ASSERT_TRUE(a);
    const int64_t now = ServiceStore::Now();
    store.MarkPlayStart(a->id, now - 3600);
    // Six beats, at now - 3000, - 2400, - 1800, - 1200, - 600 and now. The first comes 600 seconds
    // after the play start and the others 600 apart, so 6 * 600 = 3600 are counted.
    for (int64_t at = now - 3000; at <= now; at += 600) store.CountHeartbeat(a->id, at);
    EXPECT_EQ(store.PlayTimeCounted(a->id, now), 3600);
  }
  Start();
  const Json again = Account("sdk/guest_login.do", {{"username", guest["data"]["username"]},
                                                    {"password", guest["data"]["userpwd"]}});
  ASSERT_EQ(again["status"], "0") << again;
  // The same guest was given the full hour at registration, so the count survived the restart.
  EXPECT_EQ(again["data"]["usableTime"], "0");
  Register("ada", "pw1234");
  EXPECT_EQ(Account("sdk/login.do",
                    {{"username", "ada"},
                     {"password", cipher_->SealPassword("pw1234")}})["data"]["usableTime"],
            "-1");
}

TEST_F(LocalServicesTest, TheVersionCheckReportsTheDataVersionOfTheDataServed) {
  // The game tells the player to update whenever this differs from its own data's version.
  const std::filesystem::path data = folder_.string() + "-data";
  struct Case {
    const char* name;
    std::optional<std::string> buildConfig;
    int32_t reported;
  };
  // A version that can't be had is reported as 0: no file, a file cut off in the middle, or
  // 4294967296, which is 2^32 and doesn't fit an int32_t.
  for (const Case& c : {Case{"its own", R"({"BuildNumber": 1, "DataVersion": 7})", 7},
                        Case{"none", std::nullopt, 0}, Case{"unreadable", "{\"DataVersion\": ", 0},
                        Case{"out of range", R"({"DataVersion": 4294967296})", 0}}) {
    SCOPED_TRACE(c.name);
    // Clears the file of the round before, which the "none" case would otherwise find.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "Build");
    if (c.buildConfig) std::ofstream(data / "Build" / "BuildConfig.asset.json") << *c.buildConfig;
    // The version is read in the constructor, so each round builds new services. They are
    // destroyed at the end of the round, which frees the folder's lock for the next.
    LocalServices services(LocalServicesOptions{folder_, 0, data});
    // Goes straight to Handle without Start, so the fields the server would fill from the HTTP
    // request are set by hand; the online path keeps its slash.
    ServiceRequest request;
    request.service = "online";
    request.method = "GET";
    request.path = "/info/ios";
    const ServiceReply reply = services.Handle(request);
    ASSERT_EQ(reply.status, 200);
    // The default of -1 tells an absent field from a reported 0.
    EXPECT_EQ(Json::parse(reply.body).value("dataVersion", -1), c.reported) << reply.body;
  }
  std::filesystem::remove_all(data);
}

// The lock also refuses a second instance within one process, which lets the test do without
// starting another.
TEST_F(LocalServicesTest, ASecondInstanceOnTheSameFolderIsRefusedWithAClearMessage) {
  Start();
  try {
    LocalServices second(LocalServicesOptions{folder_, 0, {}});
    // Reached only if the constructor didn't throw. An exception of another type isn't caught here
    // and fails the test too.
    ADD_FAILURE() << "a second instance took the folder";
  } catch (const FolderLockError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("in use by another local services process"), std::string::npos)
        << message;
    // The message names the holder of the lock, here this very process.
    EXPECT_NE(message.find("pid " + std::to_string(::getpid())), std::string::npos) << message;
  }
  services_.reset();
  // Once the first instance is gone the folder can be taken again, so destroying it releases the
  // lock.
  EXPECT_NO_THROW(LocalServices(LocalServicesOptions{folder_, 0, {}}));
}

}  // namespace
}  // namespace services
