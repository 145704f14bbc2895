// The local services as a process: killed with SIGKILL while requests are on the way, they lose
// nothing they confirmed, and the restarted process serves every confirmed account; a second
// process on the same folder stops at once and says why.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/account_service.h"
#include "services/password_hash.h"
#include "testing/services_process/services_process.h"

extern char** environ;

namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

using testing_support::ReadWholeFile;

// One local_services process on a folder, its output in files beside it.
class ServicesProcess : public testing_support::ServicesProcess {
 public:
  ServicesProcess(const std::filesystem::path& folder, const std::string& name)
      : testing_support::ServicesProcess(DEPOSITS_LOCAL_SERVICES_EXECUTABLE, folder,
                                         folder.parent_path() / (name + ".out"),
                                         folder.parent_path() / (name + ".err")) {
    EXPECT_TRUE(Started());
  }
};

class LocalServicesProcessTest : public ::testing::Test {
 protected:
  LocalServicesProcessTest()
      : root_(std::filesystem::temp_directory_path() /
              ("local-services-process-" + std::to_string(::getpid()) + "-" +
               services::RandomHex(4))),
        folder_(root_ / "services") {
    // A request cut off by the kill writes to a closed socket: through TLS that raises SIGPIPE,
    // which would end the test instead of failing the request.
    signal(SIGPIPE, SIG_IGN);
    std::filesystem::create_directories(root_);
  }
  ~LocalServicesProcessTest() override { std::filesystem::remove_all(root_); }

  services::AccountCipher Cipher() const {
    const Json sdk = Json::parse(ReadWholeFile(folder_ / "services.json"))["sdk"];
    return services::AccountCipher({sdk["aes_key"], sdk["aes_iv"], sdk["des_key"]});
  }
  httplib::Result Post(int port, const std::string& path, const std::string& body,
                       const std::string& type) const {
    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path((folder_ / "ca.pem").c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(10, 0);
    client.set_read_timeout(10, 0);
    return client.Post(path, {{"Host", "login.svc.test:" + std::to_string(port)}}, body, type);
  }

  std::filesystem::path root_;
  std::filesystem::path folder_;
};

TEST_F(LocalServicesProcessTest, AKillMidRequestLosesNoConfirmedAccount) {
  std::vector<std::string> confirmed;
  {
    ServicesProcess first(folder_, "first");
    const std::optional<int> port = first.WaitUntilServing();
    ASSERT_TRUE(port) << first.Errors();
    const services::AccountCipher cipher = Cipher();
    std::mutex mutex;
    std::atomic<bool> stop = false;
    std::atomic<int> next = 0;
    // Four players register at once, for as long as the process lives.
    std::vector<std::thread> players;
    for (int t = 0; t < 4; ++t) {
      players.emplace_back([&] {
        while (!stop) {
          const std::string name = "player" + std::to_string(next++);
          const httplib::Params form = {{"mobile.username", name},
                                        {"mobile.password", cipher.SealPassword("pw-" + name)}};
          const auto result =
              Post(*port, "/login/mobile_two!mobileRegister.action",
                   httplib::detail::params_to_query_str(form), "application/x-www-form-urlencoded");
          if (!result) continue;  // cut off by the kill: not confirmed
          const Json reply = Json::parse(result->body, nullptr, false);
          if (reply.is_object() && reply.value("IsSuccess", std::string()) == "1") {
            std::lock_guard lock(mutex);
            confirmed.push_back(name);
          }
        }
      });
    }
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
      {
        std::lock_guard lock(mutex);
        if (confirmed.size() >= 12) break;
      }
      std::this_thread::sleep_for(5ms);
    }
    first.Kill();  // while the players' next requests are on the way
    stop = true;
    for (std::thread& t : players) t.join();
  }
  ASSERT_GE(confirmed.size(), 12u);

  ServicesProcess second(folder_, "second");
  const std::optional<int> port = second.WaitUntilServing();
  ASSERT_TRUE(port) << second.Errors();
  const services::AccountCipher cipher = Cipher();
  for (const std::string& name : confirmed) {
    SCOPED_TRACE(name);
    const Json fields = {{"username", name}, {"password", cipher.SealPassword("pw-" + name)}};
    const auto result =
        Post(*port, "/sdk/login.do", cipher.Seal(fields.dump()), "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(Json::parse(result->body)["status"], "0") << result->body;
  }
}

TEST_F(LocalServicesProcessTest, ASecondProcessOnTheSameFolderStopsWithAClearMessage) {
  ServicesProcess first(folder_, "first");
  ASSERT_TRUE(first.WaitUntilServing()) << first.Errors();
  ServicesProcess second(folder_, "second");
  EXPECT_EQ(second.ExitStatus(), 1);
  EXPECT_NE(second.Errors().find("is in use by another local services process (pid " +
                                 std::to_string(first.pid()) + ")"),
            std::string::npos)
      << second.Errors();
  EXPECT_FALSE(first.Exited());
}

// The game started headless with the native SDK at these services (through their deployment
// file alone): the SDK's guest login reaches the account service over TLS, trusting the
// services' own certificate authority, and the start screen's version check passes.
TEST_F(LocalServicesProcessTest, TheGamesSdkSignsAGuestInAtTheServicesOfTheDeploymentFile) {
  ServicesProcess services(folder_, "services");
  ASSERT_TRUE(services.WaitUntilServing()) << services.Errors();
  const std::string deployment = "DEPOSITS_SERVICES=" + (folder_ / "services.json").string();
  const std::string state = "XDG_STATE_HOME=" + (root_ / "state").string();
  std::vector<std::string> env = {deployment, state};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (!entry.starts_with("DEPOSITS_SERVICES=") && !entry.starts_with("XDG_STATE_HOME=") &&
        !entry.starts_with("PHONE_SETTINGS=")) {
      env.emplace_back(entry);
    }
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string exe = DEPOSITS_GAME_EXECUTABLE;
  std::vector<char*> argv = {const_cast<char*>(exe.c_str()),
                             const_cast<char*>("--headless"),
                             const_cast<char*>("--sdk"),
                             const_cast<char*>("native"),
                             const_cast<char*>("--seconds"),
                             const_cast<char*>("120"),
                             nullptr};
  pid_t game = -1;
  ASSERT_EQ(posix_spawn(&game, exe.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Real time: a loaded machine starts the game slowly. The game's log is written through at
  // once (its standard output only at its end).
  const std::filesystem::path gameLog = root_ / "state" / "deposits" / "game.log";
  const auto until = std::chrono::steady_clock::now() + 120s;
  bool signedIn = false;
  while (std::chrono::steady_clock::now() < until) {
    const std::string log = ReadWholeFile(gameLog);
    signedIn = log.find("the version information arrived") != std::string::npos &&
               log.find("guest_check_login.do") != std::string::npos &&
               log.find("login result: status 1") != std::string::npos;
    if (signedIn || ::waitpid(game, nullptr, WNOHANG) == game) break;
    std::this_thread::sleep_for(50ms);
  }
  ::kill(game, SIGKILL);
  ::waitpid(game, nullptr, 0);
  EXPECT_TRUE(signedIn) << ReadWholeFile(gameLog);
}

}  // namespace
