// The local service server's verifiers accept what the protocol says and reject a wrong key, salt,
// date or header; scripted replies and attempt counts.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/phone/aes.h"
#include "platform/phone/codecs.h"
#include "platform/phone/des.h"
#include "platform/phone/digests.h"
#include "platform/phone/settings.h"
#include "platform/phone/url_session.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/service_server/service_server.h"

namespace platform::phone {
namespace {

using testing_support::PhoneTestEnvironment;
using testing_support::SdkTestSettings;
using testing_support::ServiceServer;

// A view, not a copy: the text must outlive the use of the span.
std::span<const uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Takes the first 16 bytes of the text; a shorter text leaves zeros at the end, a longer one is
// cut.
std::array<uint8_t, 16> Key(const std::string& text) {
  std::array<uint8_t, 16> k{};
  std::copy_n(text.begin(), std::min<std::size_t>(16, text.size()), k.begin());
  return k;
}

std::string Setting(const char* name) { return Settings::Get().SecretValue(name).Reveal(); }

// Gives each test its own settings and service server. `env_` is declared before `server_`, so the
// settings exist before the server is built and outlast it; ApplySettings runs once both are
// there.
class ServiceServerTest : public ::testing::Test {
 protected:
  ServiceServerTest() : env_(SdkTestSettings()) { server_.ApplySettings(); }

  UrlResult Send(UrlRequest r) {
    UrlResult result;
    // The request runs on a thread of its own. The join makes the write to `result` finish before
    // it is returned, and keeps the captured locals alive for as long as the thread uses them.
    std::thread t([&] { result = UrlSession::Shared()->SendSynchronous(std::move(r)); });
    t.join();
    return result;
  }

  UrlRequest Post(const std::string& service, const std::string& path, const std::string& body) {
    UrlRequest r;
    r.url = server_.BaseUrl(service) + path;
    r.method = "POST";
    r.SetBody(body);
    return r;
  }

  PhoneTestEnvironment env_;
  ServiceServer server_;
};

// Decryption and header checks are judged apart: a wrong key spoils only `decrypted`, a missing
// header only `headersOk`. A table row therefore breaks one thing at a time.
TEST_F(ServiceServerTest, AccountJsonIsDecryptedAndItsHeadersChecked) {
  struct Case {
    const char* name;
    std::string aesKey;
    bool withKid;
    bool decrypted;
    bool headersOk;
  };
  const std::vector<Case> cases = {
      {"good", Setting("sdk.aes_key"), true, true, true},
      {"wrong key", "0123456789abcdef", true, false, true},
      {"no Qv_kid", Setting("sdk.aes_key"), false, true, false},
  };
  server_.ExpectGame("210009");
  server_.ExpectUn(std::nullopt);
  for (const auto& c : cases) {
    const std::string json = R"({"phone":"13800000000"})";
    // The body is the Base64 text of the AES-CBC ciphertext. The IV is the right one in every row,
    // so the key alone decides whether the server can decrypt.
    const auto cipher = AesCbcEncrypt(Key(c.aesKey), Key(Setting("sdk.aes_iv")), AsBytes(json));
    UrlRequest r = Post("member", "aes/message/send_phone_code", Base64Encode(*cipher));
    r.SetHeader("Content-Type", "application/json");
    r.SetHeader("Qv_aid", "210009");
    r.SetHeader("Qv_uid", "0");
    if (c.withKid) r.SetHeader("Qv_kid", "v3.0.0");
    const UrlResult reply = Send(r);
    // Rejected requests also get a reply without a transport error; the rejection shows in the
    // recorded verdict.
    ASSERT_FALSE(reply.error) << c.name;
    // The last recorded request is the one just sent, because Send returns only after its reply.
    const auto recorded = server_.Requests("member", "aes/*").back();
    EXPECT_EQ(recorded.verdict.decrypted, c.decrypted) << c.name;
    EXPECT_EQ(recorded.verdict.headersOk, c.headersOk) << c.name;
    if (c.decrypted) {
      EXPECT_EQ(recorded.fields["phone"], "13800000000") << c.name;
    }
  }
}

// Covers three ways of signing: a form signed with a salt and a date, an advert request signed
// with a salt alone, and a query signed with an HMAC key. Each has an accepted request and at
// least one that differs from it in a single input.
TEST_F(ServiceServerTest, SignaturesRejectAWrongSaltKeyOrDate) {
  // Pins the server's date, so the form signed for 20240101 passes and the one for 20240102 fails
  // whatever day the test runs.
  server_.SetToday("20240101");
  // The order of the field names matters: the form below signs the username before the game.
  server_.AddSignRule("login/iCheck", {"username", "game"}, "sdk.logmonitor_salt");
  const auto md5 = [](const std::string& s) { return HexLower(Md5(s)); };
  const auto skanSign = [](const std::string& key, const std::string& ts) {
    // The signed text leaves out `sign` itself, although the URL carries it between the two
    // parameters.
    const std::string text = "gameCode=210009&timestamp=" + ts;
    return HexUpper(HmacSha1(AsBytes(key), AsBytes(text)));
  };
  struct Case {
    const char* name;
    // Builds the request when its row runs. The lambdas capture the salt, key and helpers by
    // reference, so those must stay in scope until the loop ends.
    std::function<UrlRequest()> make;
    const char* service;
    const char* path;
    bool ok;
  };
  const std::string salt = Setting("sdk.logmonitor_salt");
  const std::string skanKey = Setting("sdk.skan_hmac_key");
  const auto form = [&](const std::string& date) {
    // The signature covers the decoded value: `a%26b` travels in the body, but `a&b` is what gets
    // hashed. Its digest is lower-case hex, while the HMAC above is upper-case.
    return "username=a%26b&game=210009&sign=" + md5("(a&b|210009%" + salt + "%" + date + ")");
  };
  const auto skan = [&](const std::string& key, const std::string& ts) {
    UrlRequest r;
    r.url = server_.BaseUrl("attrib") +
            "api/skan/query_detail?gameCode=210009&sign=" + skanSign(key, ts) + "&timestamp=" + ts;
    return r;
  };
  // In the last row the key and signature are right and only the timestamp differs from the
  // accepted one, ending in 123 instead of 000, so the timestamp itself is what gets rejected.
  const std::vector<Case> cases = {
      {"form, its date", [&] { return Post("login", "login/iCheck", form("20240101")); }, "login",
       "login/iCheck", true},
      {"form, another date", [&] { return Post("login", "login/iCheck", form("20240102")); },
       "login", "login/iCheck", false},
      {"ad config",
       [&] {
         // The values are joined with no separator and no date: game code 210009 and channel 1
         // give 2100091, followed by the salt.
         return Post("logmonitor", "logmonitor/api/advert!getConfig.action",
                     "gameCode=210009&channel=1&sign=" + md5("2100091" + salt));
       },
       "logmonitor", "logmonitor/*", true},
      {"ad config, wrong salt",
       [&] {
         return Post("logmonitor", "logmonitor/api/advert!getConfig.action",
                     "gameCode=210009&channel=1&sign=" + md5("2100091#wrong#"));
       },
       "logmonitor", "logmonitor/*", false},
      {"skan", [&] { return skan(skanKey, "1704067200000"); }, "attrib", "api/*", true},
      {"skan, wrong key", [&] { return skan("another-key", "1704067200000"); }, "attrib", "api/*",
       false},
      {"skan, milliseconds", [&] { return skan(skanKey, "1704067200123"); }, "attrib", "api/*",
       false},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(Send(c.make()).error) << c.name;
    const auto recorded = server_.Requests(c.service, c.path).back();
    // A request is accepted when its verdict lists no problems.
    EXPECT_EQ(recorded.verdict.problems.empty(), c.ok) << c.name;
  }
}

TEST_F(ServiceServerTest, TheConfigurationFileVerifiesAndScriptedFailuresAreCounted) {
  const Value record = {{"loginUrl", "https://login.svc.test/"}};
  server_.SetConfigRecord(record);
  UrlRequest get;
  get.url = server_.BaseUrl("config") + "210009/210009_config_20200415.json";
  const UrlResult good = Send(get);
  ASSERT_FALSE(good.error);
  const Value file = Value::parse(good.data->begin(), good.data->end());
  const std::string config = file["config"];
  // The token is the MD5 of the hex text as delivered, plus a suffix, so it can be checked before
  // anything is decrypted.
  EXPECT_EQ(file["token"], HexLower(Md5(config + Setting("sdk.config_token_suffix"))));
  std::array<uint8_t, 8> desKey{};
  const std::string des = Setting("sdk.des_key");
  // DES takes an 8-byte key, so only the first eight bytes of the setting count.
  std::copy_n(des.begin(), std::min<std::size_t>(8, des.size()), desKey.begin());
  platform::phone::Bytes cipher;
  // Two hex digits make one byte: "1f" becomes 31. The bound `i + 1` keeps the loop from reading
  // half a pair.
  for (std::size_t i = 0; i + 1 < config.size(); i += 2) {
    cipher.push_back(static_cast<uint8_t>(std::stoi(config.substr(i, 2), nullptr, 16)));
  }
  const auto plain = DesEcbDecrypt(desKey, cipher);
  ASSERT_TRUE(plain);
  EXPECT_EQ(Value::parse(plain->begin(), plain->end()), record);

  // The script answers three requests with 404 and then gives way to the normal reply.
  server_.On("config", "*210009_config_*.json", {.status = 404, .times = 3});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Send(get).response->status, 404);
  EXPECT_EQ(Send(get).response->status, 200) << "the script ran out";
  // One fetch before the script, three scripted ones and one after make five; the count includes
  // requests sent before the script was set.
  EXPECT_EQ(server_.AttemptCount("config", "*210009_config_*.json"), 5u);
  // Must come before the plain HTTP fetch below, which adds a problem on purpose.
  server_.ExpectNoProblems();

  // Merging keeps the keys and hosts already in the test layer; LoadForTesting would replace them
  // all.
  Settings::Get().MergeForTesting({{"http", {{"allow_plain_http", true}}}});
  get.url = server_.BaseUrl("config", false) + "210009/210009_config_20200415.json";
  ASSERT_FALSE(Send(get).error);
  EXPECT_FALSE(server_.Problems().empty()) << "a configuration fetched without TLS is flagged";
}

}  // namespace
}  // namespace platform::phone
