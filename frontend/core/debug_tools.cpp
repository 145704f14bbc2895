/*
 * Keeps a list of the tools registered now, without owning them. The pointers are compared but not
 * dereferenced here, so an object must unregister before it is destroyed or Any stays true.
 */
#include "frontend/core/debug_tools.h"

#include <algorithm>
#include <vector>

#include "platform/engine/core/engine_local.h"

namespace frontend {
namespace {

struct DebugToolList {
  std::vector<const platform::engine::Object*> tools;
};

std::vector<const platform::engine::Object*>& Tools() {
  return platform::engine::EngineLocal<DebugToolList>::Get().tools;
}

}  // namespace

void DebugTools::Register(const platform::engine::Object* tool) {
  if (!tool) return;
  auto& tools = Tools();
  if (std::find(tools.begin(), tools.end(), tool) == tools.end()) tools.push_back(tool);
}

void DebugTools::Unregister(const platform::engine::Object* tool) {
  auto& tools = Tools();
  // Removing a tool that is not listed, or null, changes nothing.
  tools.erase(std::remove(tools.begin(), tools.end(), tool), tools.end());
}

bool DebugTools::Any() { return !Tools().empty(); }
std::size_t DebugTools::Count() { return Tools().size(); }

}  // namespace frontend
