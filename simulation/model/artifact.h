#pragma once

// Artifact: a named find of the level definition, buried in the ground.

#include <memory>
#include <string>

#include "simulation/model/event.h"
#include "simulation/model/event_args.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class Artifact {
 public:
  FixedVector2 Position;
  // The level definition's key of the artifact.
  std::string Key;
  bool IsFound = false;
  Event<ArtifactEventArgs> Found;

  // A member-wise copy (event handlers included).
  std::unique_ptr<Artifact> Clone() const { return std::make_unique<Artifact>(*this); }
};

}  // namespace simulation
