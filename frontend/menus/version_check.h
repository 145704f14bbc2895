#pragma once

// What the start screen learns from the online service's version reply, shared by its start
// sequence and the reply's continuations (one per run of the sequence). The reply carries two
// numbers: the lowest application major version the server accepts and the newest data version.
// An application whose major version is below the first must be updated; a build whose data
// version is below the second has outdated data.

#include <string_view>

namespace frontend {

struct VersionCheck {
  bool updateRequired = false;
  // The leading number of the application's version text; -1 until it is parsed.
  int appMajorVersion = -1;
  bool dataOutdated = false;
  // The reply arrived (set even when it was empty).
  bool versionInfoReceived = false;
  // The version and profile checks are finished, successfully or not.
  bool done = false;
  bool networkError = false;
  bool versionRequestFinished = false;

  // Clears every flag the sequence sets before it asks (appMajorVersion is kept).
  void Clear();
  // Applies the reply's two numbers: the first against appMajorVersion, the second against the
  // build's data version.
  void Apply(int serverMajor, int serverData, int buildDataVersion);
};

// The leading number of a version text such as "3.1.4": the part before the first '.', read as a
// whole non-negative integer; a part that is not such a number (empty, signed, with other
// characters or too large for an int) gives 0.
[[nodiscard]] int ParseAppMajorVersion(std::string_view version);

}  // namespace frontend
