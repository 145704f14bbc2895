#pragma once

// Keeps its object only in the regions it names: when it starts, after the SDK has located the
// player, it deactivates its own game object unless the region code is in RegionCodes or one of
// the flags names a region group that holds. Before the SDK has located the player (no region
// code) every object stays.
//
//   auto filter = go->AddComponent<RegionFilter>();
//   filter->ShowDomestic = true;                 // mainland only
//   filter->RegionCodes = {"2101"};              // ... and this one overseas store

#include <string>
#include <vector>

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class RegionFilter final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RegionFilter);

  bool ShowDomestic = false;
  bool ShowGroupA = false;
  bool ShowGroupB = false;
  std::vector<std::string> RegionCodes;

  void Apply();

 protected:
  void Start() override { Apply(); }
};

}  // namespace frontend
