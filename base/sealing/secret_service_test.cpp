// The secret-service road of SealingKeys, against a secret service of its own: a private
// session bus (dbus-daemon) and GNOME Keyring on it, in a scratch home, so that no real
// keyring is ever touched. Where they cannot be started (not installed, as on the CI machine)
// the test says so and skips; the key-file road is sealing_keys_test.cpp's.

#include "base/sealing/secret_service.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/sealing/sealed_box.h"
#include "base/sealing/sealing_keys.h"

extern char** environ;

namespace base {
namespace {

namespace fs = std::filesystem;

// Looks for an executable file in three fixed folders and does not consult PATH.
bool Installed(const char* program) {
  for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    if (::access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A child process started with the given environment, its input from `input` (or /dev/null)
// and its output dropped; stopped (by its pid) when this goes.
class Child {
 public:
  Child(const std::vector<std::string>& command, const std::vector<std::string>& environment,
        int input = -1) {
    // Both arrays borrow their text from the parameters, which live until the constructor returns;
    // the new process has its own copy by then. The casts are there because posix_spawnp takes
    // pointers to non-const char, and each array must end in a null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0) {
      posix_spawn_file_actions_adddup2(&actions, input, 0);
    } else {
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawnp returns an error number, 0 for success. On failure the pid is set to -1, which
    // started() and the destructor rely on.
    if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    // This test must come before the kill: a pid of -1 would signal every process the user may
    // signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting reaps the child, so it is gone, not a zombie, when the destructor returns.
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  // Two copies would stop and wait for the same pid.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

// Brings up a private bus, then a keyring on it, and points this process at that bus, so that
// SecretService runs against a real service. Each step that cannot be completed on the machine
// skips the test with its reason. Each test gets its own bus and keyring.
class SecretServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "GLib, which libsecret speaks through, is not built for ThreadSanitizer";
#endif
    if (!Installed("dbus-daemon") || !Installed("gnome-keyring-daemon")) {
      GTEST_SKIP() << "no secret service can be started here (dbus-daemon and "
                      "gnome-keyring-daemon are not installed); the key-file road is tested";
    }
    std::string pattern = (fs::temp_directory_path() / "secret-service-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    for (const char* folder : {"home", "run", "keys"}) fs::create_directories(root_ / folder);
    ::chmod((root_ / "run").c_str(), 0700);
    // The bus listens at run/bus, the same place SessionBusPresent looks under XDG_RUNTIME_DIR.
    const std::string address = "unix:path=" + (root_ / "run" / "bus").string();
    // This is the children's whole environment, not an addition to the current one, so the keyring
    // finds its home and data folders under the scratch root.
    const std::vector<std::string> environment = {
        "HOME=" + (root_ / "home").string(),
        "XDG_DATA_HOME=" + (root_ / "home" / "data").string(),
        "XDG_CONFIG_HOME=" + (root_ / "home" / "config").string(),
        "XDG_RUNTIME_DIR=" + (root_ / "run").string(),
        "DBUS_SESSION_BUS_ADDRESS=" + address,
        "PATH=/usr/bin:/bin",
    };
    // A bus that starts no service of its own accord (no service folders): only the keyring
    // below answers, and nothing outlives the test.
    const fs::path config = root_ / "bus.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                             "Configuration 1.0//EN\" "
                             "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>"
                          << address
                          << "</listen><policy context=\"default\"><allow send_destination=\"*\" "
                             "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                             "</policy></busconfig>\n";
    // Built in place, because a Child can be neither copied nor moved.
    bus_.emplace(
        std::vector<std::string>{"dbus-daemon", "--nofork", "--config-file=" + config.string()},
        environment);
    // A started process is not yet a listening one, so the socket file is waited for before
    // anything connects.
    if (!bus_->started() || !WaitFor([&] { return fs::exists(root_ / "run" / "bus"); })) {
      GTEST_SKIP() << "the private session bus did not start";
    }
    // The keyring's password on its input: it makes and unlocks the login keyring.
    int password[2];
    ASSERT_EQ(::pipe(password), 0);
    // Four bytes fit in the pipe's buffer, so this does not block although nobody reads yet. The
    // write end is closed before the keyring is spawned: a child that inherited it would never see
    // the end of its input.
    ASSERT_EQ(::write(password[1], "test", 4), 4);
    ::close(password[1]);
    keyring_.emplace(std::vector<std::string>{"gnome-keyring-daemon", "--foreground", "--unlock",
                                              "--components=secrets"},
                     environment, password[0]);
    ::close(password[0]);
    // libsecret runs inside the test process and finds the bus through this variable, so it is
    // switched before the first Lookup and the old value is kept for TearDown.
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (previous != nullptr) previousBus_ = previous;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    std::string error;
    // NotFound is the expected reply for "probe" and is enough: any answer but Unavailable shows
    // that the keyring is on the bus. `error` keeps the reason of the last failed try for the skip
    // message.
    const bool answers = keyring_->started() && WaitFor([&] {
                           std::optional<SealingKey> key;
                           return SecretService::Lookup("deposits-test", "probe", &key, &error) !=
                                  SecretService::Answer::Unavailable;
                         });
    if (!answers) GTEST_SKIP() << "the secret service did not answer: " << error;
  }
  void TearDown() override {
    // The keyring is stopped before the bus it is connected to, and both have been waited for
    // before their folder is removed.
    keyring_.reset();
    bus_.reset();
    if (previousBus_) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", previousBus_->c_str(), 1);
    } else {
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    // Empty when SetUp skipped before making the folder; TearDown runs after a skip too.
    if (!root_.empty()) fs::remove_all(root_);
  }

  // Tries every 50 ms for about 10 seconds. The steady clock keeps a change of the system time
  // from shortening or stretching the wait; a try that blocks can still run past the end.
  static bool WaitFor(const std::function<bool()>& ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  fs::path root_;
  std::optional<Child> bus_;
  std::optional<Child> keyring_;
  std::optional<std::string> previousBus_;
};

// Follows one key name through both roads: made in the service, found there by a later object,
// then competing with a key file of the same name, and at last cleared.
TEST_F(SecretServiceTest, WhereOneAnswersTheKeyIsKeptThereAndNoKeyFileIsMade) {
  const SealingKeysOptions options{.keyFolder = root_ / "keys",
                                   .secretServiceApplication = "deposits-test"};
  std::optional<SealingKey> key;
  std::string error;
  {
    SealingKeys keys(options);
    key = keys.ForSealing("keychain", &error);
    ASSERT_TRUE(key.has_value()) << error;
  }
  EXPECT_FALSE(fs::exists(root_ / "keys" / "keychain.key"));
  // Asked of the service directly, past the memory of SealingKeys, to show that the key really was
  // stored.
  std::optional<SealingKey> stored;
  ASSERT_EQ(SecretService::Lookup("deposits-test", "keychain", &stored, &error),
            SecretService::Answer::Found)
      << error;
  EXPECT_EQ(stored, key);

  // A later run finds it there, and opens what was sealed with it.
  SealingKeys later(options);
  // `later` has nothing in memory and there is no key file, so this key comes from the service.
  EXPECT_EQ(later.ForSealing("keychain", &error), key);
  const std::vector<uint8_t> sealed = SealedBox::Seal(std::vector<uint8_t>{1, 2}, *key, "test");
  EXPECT_EQ(later.ForOpening("keychain", *SealedBox::KeyIdOf(sealed), &error), key);

  // A key file made before the service was there keeps opening what it sealed.
  SealingKeys fileOnly({.keyFolder = root_ / "keys", .secretServiceApplication = {}});
  // With no application named, the service is not asked, so a second, different key is made under
  // the same name in the file.
  const std::optional<SealingKey> fileKey = fileOnly.ForSealing("keychain", &error);
  ASSERT_TRUE(fileKey.has_value());
  EXPECT_NE(*fileKey, *key);
  SealingKeys both(options);
  // Both roads now hold a "keychain" key, and the service is asked first.
  EXPECT_EQ(both.ForSealing("keychain", &error), key) << "the service's key seals";
  // The service's key is already known but has another id, so the search goes on to the key file.
  // This is why ForOpening does not stop at the first key it finds.
  EXPECT_EQ(both.ForOpening("keychain", fileKey->id(), &error), fileKey);

  EXPECT_TRUE(SecretService::Clear("deposits-test", "keychain", &error)) << error;
  // `stored` still holds the key from the earlier Lookup, because NotFound leaves it untouched;
  // the answer is what counts.
  EXPECT_EQ(SecretService::Lookup("deposits-test", "keychain", &stored, &error),
            SecretService::Answer::NotFound);
}

}  // namespace
}  // namespace base
