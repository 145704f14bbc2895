#pragma once

// apps/local_services as a process, for tests: started on a folder, on a free port, its output
// and errors in files of the caller's choosing; stopped when the object goes.
//
//   testing_support::ServicesProcess services(DEPOSITS_LOCAL_SERVICES_EXECUTABLE,
//                                             root / "services", root / "out", root / "err");
//   ASSERT_TRUE(services.WaitUntilServing()) << services.Errors();

#include <sys/types.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/source_tree/source_tree.h"

namespace testing_support {

class ServicesProcess {
 public:
  // `stopSignal` ends a process still running when this object goes: SIGKILL as a crash ends
  // it, SIGTERM as its deployment stops it.
  // `arguments` follow the folder and port (e.g. {"--data", folder}).
  ServicesProcess(const std::string& executable, const std::filesystem::path& folder,
                  std::filesystem::path out, std::filesystem::path err, int stopSignal = SIGKILL,
                  const std::vector<std::string>& arguments = {});
  ~ServicesProcess();
  ServicesProcess(const ServicesProcess&) = delete;
  ServicesProcess& operator=(const ServicesProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // The port once it says it serves (real time, up to a minute: a loaded machine starts it
  // slowly); nothing when it was not started or ended first.
  std::optional<int> WaitUntilServing();
  bool Exited();
  // Its exit status, waiting (real time, up to a minute) for it to end.
  std::optional<int> ExitStatus();
  void Kill();
  pid_t pid() const { return pid_; }
  std::string Errors() const { return ReadWholeFile(err_); }

 private:
  std::filesystem::path out_;
  std::filesystem::path err_;
  int stopSignal_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

}  // namespace testing_support
