// A sign-in on the local services over loopback HTTPS, as the game makes it: the account
// service's password login (a fresh TLS connection, the encrypted request, the password hash
// checked, a new token stored and committed), alone (/0) and followed by the online service's
// sign-in with the account and its token (/1: a second connection, the token checked, a session
// issued and committed). The goal
// is under 50 ms.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "services/account_service.h"
#include "services/local_services.h"
#include "services/password_hash.h"

namespace local_services_bench {
namespace {

using Json = nlohmann::json;

void BM_LocalServicesSignIn(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("local-services-bench-" + std::to_string(::getpid()) + "-" + services::RandomHex(4));
  {
    services::LocalServices local(services::LocalServicesOptions{folder, 0, {}});
    local.Start();
    std::ifstream in(local.DeploymentFile());
    const Json sdk = Json::parse(in)["sdk"];
    const services::AccountCipher cipher({sdk["aes_key"], sdk["aes_iv"], sdk["des_key"]});
    const std::string port = std::to_string(local.Port());
    const auto post = [&](const std::string& host, const std::string& path, const std::string& body,
                          const std::string& type) {
      httplib::SSLClient client("127.0.0.1", local.Port());
      client.set_ca_cert_path((folder / "ca.pem").c_str());
      client.enable_server_certificate_verification(true);
      client.set_tcp_nodelay(true);  // as the game's and the SDK's transfers (libcurl) do
      return client.Post(path, {{"Host", host + ":" + port}}, body, type);
    };
    const httplib::Params form = {{"mobile.username", "bench"},
                                  {"mobile.password", cipher.SealPassword("bench-password")}};
    post("login.svc.test", "/login/mobile_two!mobileRegister.action",
         httplib::detail::params_to_query_str(form), "application/x-www-form-urlencoded");
    const std::string login = cipher.Seal(
        Json{{"username", "bench"}, {"password", cipher.SealPassword("bench-password")}}.dump());
    for (auto _ : state) {
      const auto account = post("login.svc.test", "/sdk/login.do", login, "application/json");
      if (!account || account->status != 200) {
        state.SkipWithError("the account service did not sign in");
        break;
      }
      if (state.range(0) == 0) continue;
      const Json data = Json::parse(cipher.Open(Json::parse(account->body)["data"]));
      const auto online =
          post("localhost", "/login/sdk",
               Json{{"userId", data["sid"]}, {"token", data["token"]}}.dump(), "application/json");
      if (!online || online->status != 200) {
        state.SkipWithError("the online service did not sign in");
        break;
      }
      benchmark::DoNotOptimize(online->body);
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LocalServicesSignIn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace local_services_bench
