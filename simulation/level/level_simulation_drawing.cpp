// The drawing steps of the tick: node meters, what storage attachments and market inlets take
// from their nodes, the deposits' availability, the nodes' drawing from their deposits and its
// conversion, the growth of deposits, and the overflow of storage attachments.

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"

namespace simulation {

// Node meters decay, and grow in lava.
void LevelSimulationInternals::StepNodeMeters(S& /*s*/) {}

// Storage attachments take content from their root nodes.
void LevelSimulationInternals::StepAttachmentIntake(S& /*s*/) {}

// Market inlet nodes hand second-kind content to their market.
void LevelSimulationInternals::StepMarketDelivery(S& /*s*/) {}

void LevelSimulationInternals::StepDepositAvailability(S& s) {
  // The latch only sets the flag; the deposit-growth step is what clears it.
  for (const auto& store : s.LevelState().Stores) {
    const bool value = store->IsAvailable() || (store->Contents.Second < store->Capacity.Second &&
                                                store->Contents.First <= FixedQ32::Zero);
    store->SetIsAvailable(value);
  }
}

// The pulsed drawing state of an option node, one drawing node per deposit.
void LevelSimulationInternals::UpdateNode(S& /*s*/, LevelNode& /*node*/) {}

// Drawing option nodes convert first-kind content of their deposit into the second kind.
void LevelSimulationInternals::StepConversion(S& /*s*/) {}

// Nodes without the option pull content from their deposit.
void LevelSimulationInternals::StepNodesDraw(S& /*s*/) {}

// Exhausted deposits fill with the second kind; enclosed deposits grow.
void LevelSimulationInternals::StepDepositGrowth(S& /*s*/) {}

// Nearly-full timers, random spills and discarding of the second kind at storage attachments.
void LevelSimulationInternals::StepAttachmentOverflow(S& /*s*/) {}

}  // namespace simulation
