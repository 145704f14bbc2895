// The service deployment file's reader over arbitrary bytes: it reads the file or refuses it with
// ServiceDeploymentError, never a crash; an accepted file gives an https address whose host is
// the only token host.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontend/app/service_deployment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const frontend::ServiceDeployment d = frontend::ServiceDeployment::Parse(text, "s.json");
    if (!d.online.starts_with("https://") || d.Servers().tokenHosts.size() != 1) std::abort();
  } catch (const frontend::ServiceDeploymentError&) {
  }
  return 0;
}
