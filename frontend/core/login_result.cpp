#include "frontend/core/login_result.h"

#include <stdexcept>

namespace frontend {

LoginResult LoginResult::FromJson(std::string_view text) {
  try {
    return platform::engine::JsonUtility::FromJson<LoginResult>(text);
  } catch (const platform::engine::ArgumentException&) {
    // The engine's message quotes nothing, but say plainly what failed without the content.
    throw std::invalid_argument("LoginResult: the login message is not a JSON object");
  }
}

}  // namespace frontend
