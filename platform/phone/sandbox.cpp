#include "platform/phone/sandbox.h"

#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "base/logging.h"
#include "platform/phone/file_util.h"
#include "platform/phone/settings.h"
#include "platform/phone/user_defaults.h"

namespace platform::phone {
namespace {

std::mutex g_sandboxMutex;
std::optional<std::filesystem::path> g_testRoot;

}  // namespace

std::filesystem::path Sandbox::DataRoot() {
  {
    std::lock_guard lock(g_sandboxMutex);
    if (g_testRoot) return *g_testRoot;
  }
  if (const char* root = std::getenv("PHONE_DATA_ROOT"); root && *root) return root;
  const std::string appId = Settings::Get().String("app.id", "deposits");
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / appId;
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / appId;
}

std::filesystem::path Sandbox::Home() { return DataRoot() / "app"; }
std::filesystem::path Sandbox::Documents() { return Home() / "Documents"; }
std::filesystem::path Sandbox::Preferences() { return Home() / "Library" / "Preferences"; }
std::filesystem::path Sandbox::Caches() { return Home() / "Library" / "Caches"; }
std::filesystem::path Sandbox::Tmp() { return Home() / "tmp"; }
std::filesystem::path Sandbox::KeychainDir() { return DataRoot() / "keychain"; }

bool Sandbox::EnsureLayout() {
  bool ok = true;
  for (const auto& dir : {Documents(), Preferences(), Caches(), Tmp()}) {
    ok = CreateDirectories(dir, 0700) && ok;
  }
  ok = CreateDirectories(KeychainDir(), 0700) && ok;
  return ok;
}

void Sandbox::SimulateReinstall() {
  UserDefaults::Standard().DiscardForReinstall();
  std::error_code ec;
  std::filesystem::remove_all(Home(), ec);
  if (ec) base::GetLogger("Sandbox")->error("cannot remove {}: {}", Home().string(), ec.message());
  EnsureLayout();
}

bool Sandbox::Contains(const std::filesystem::path& path) {
  std::error_code ec;
  const auto root = std::filesystem::weakly_canonical(DataRoot(), ec);
  if (ec) return false;
  const auto resolved = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  const std::string r = root.string();
  const std::string p = resolved.string();
  return p.size() > r.size() + 1 && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/';
}

void Sandbox::SetDataRootForTesting(std::optional<std::filesystem::path> root) {
  std::lock_guard lock(g_sandboxMutex);
  g_testRoot = std::move(root);
}

}  // namespace platform::phone
