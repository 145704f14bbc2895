/*
 * Spawns a child process with its output and errors redirected to files, then follows it by
 * polling. The port is learned by rereading the output file, and the end through waitpid. A child
 * can be reaped only once, so exited_ and status_ keep that result for every later call and stop a
 * signal going to a pid the system may have reused.
 */
#include "testing/services_process/services_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace testing_support {

using namespace std::chrono_literals;

ServicesProcess::ServicesProcess(const std::string& executable, const std::filesystem::path& folder,
                                 std::filesystem::path out, std::filesystem::path err,
                                 int stopSignal, const std::vector<std::string>& arguments)
    : out_(std::move(out)), err_(std::move(err)), stopSignal_(stopSignal) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Named so that the pointer put in argv stays valid through the spawn.
  const std::string folderText = folder.string();
  std::vector<char*> argv = {const_cast<char*>(executable.c_str()), const_cast<char*>("--folder"),
                             const_cast<char*>(folderText.c_str()), const_cast<char*>("--port"),
                             const_cast<char*>("0")};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, executable.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    // Every other method takes a pid of 0 or less as not started.
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
}

ServicesProcess::~ServicesProcess() {
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, stopSignal_);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> ServicesProcess::WaitUntilServing() {
  if (pid_ <= 0) return std::nullopt;
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < until) {
    // "local_services: serving on https://localhost:<port>; deployment file <path>"
    const std::string out = ReadWholeFile(out_);
    const std::size_t at = out.find("https://localhost:");
    // The file may be read mid-write, so the port counts only once the ';' after it is there;
    // otherwise 54321 could be read as 543.
    if (at != std::string::npos && out.find(';', at) != std::string::npos) {
      return std::stoi(out.substr(at + 18));
    }
    if (Exited()) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
  return std::nullopt;
}

bool ServicesProcess::Exited() {
  if (exited_ || pid_ <= 0) return true;
  int status = 0;
  // WNOHANG returns 0 at once while the child still runs.
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    exited_ = true;
    status_ = status;
  }
  return exited_;
}

std::optional<int> ServicesProcess::ExitStatus() {
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (!Exited() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
  // A child ended by a signal, as after Kill(), has no exit code and gives nothing.
  if (!exited_ || !WIFEXITED(status_)) return std::nullopt;
  return WEXITSTATUS(status_);
}

void ServicesProcess::Kill() {
  if (pid_ <= 0 || exited_) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status_, 0);
  exited_ = true;
}

}  // namespace testing_support
