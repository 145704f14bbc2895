#pragma once

// What test probes saw, in order, as "<object>:<callback>" per engine:
//
//   Note(*this, "Awake");                       // from a probe's callback
//   EXPECT_EQ(EngineLocal<Journal>::Get().Take(), "A:Awake B:Awake");

#include <string>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/engine_local.h"

namespace platform::engine {

struct Journal {
  std::vector<std::string> lines;
  // The lines so far, joined by spaces; the journal starts again empty.
  std::string Take() {
    std::string joined;
    for (const auto& l : lines) joined += (joined.empty() ? "" : " ") + l;
    lines.clear();
    return joined;
  }
};

inline void Note(const Component& c, const char* what) {
  EngineLocal<Journal>::Get().lines.push_back(c.name() + ":" + what);
}

}  // namespace platform::engine
