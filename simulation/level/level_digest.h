#pragma once

// LevelDigest: one 64-bit number for the whole state of a running level, so that two runs,
// two builds or a play and its replay can be compared after any tick. Two levels in the same
// state have the same digest; a difference in any field shown below changes it (up to hash
// collisions).
//
// Definition (digest version 1): FNV-1a 64 (offset basis 0xcbf29ce484222325, prime
// 0x100000001b3) over a canonical byte serialisation:
// - bool: one byte, 0 or 1; int32, FixedQ16 (raw): 4 bytes little-endian; int64, uint64,
//   FixedQ32 (raw): 8 bytes little-endian; FixedVector2: X then Y; ContentPair: First then
//   Second; FixedTriangle: A, B, C; FixedSegment: A, B;
// - string: its byte count (uint32) then its UTF-8 bytes;
// - list: its element count (uint32) then the elements; a list of owned objects writes a
//   presence byte before each element (0 for an empty slot, then nothing more);
// - optional: a presence byte, then the value when present.
// The fields, in this order:
//  1. the digest version (int32, 1);
//  2. LevelState: IsFinished, StoredPeriod, IsGenerated, Tick, TimeExtension, Money, Debt,
//     AccruedInterest, ContractPrice, ExtensionsLeft, ExtensionInUse, DepthLimit, TierCounter;
//  3. LevelState::Definition (optional): every LevelDefinition field in declaration order;
//  4. LevelState::Setup (optional): every LevelSetup field in declaration order;
//  5. the level's generator: Multiplier, Increment, Modulus, State (int64 each);
//  6. the area marker (optional): Point, Amount, LastPoint, Disturbance;
//  7. Markets: Delivered, X, BasePrice, Amplitudes, Periods, Phases, Price, Premium,
//     OfferAccepted, PremiumRate, NodeId;
//  8. StorageAttachments: X, Intake, Contents, PreviousContents, OlderContents, OverflowTimer,
//     RootNodeIndex, SpilledTotal, PlannedInflow, Id, LinkIds;
//  9. Depots: X, Contents, Level, IsJoined, FreeShare, Id;
// 10. DepotJoins: X, Contents, FreeShare, Id;
// 11. Nodes: Position, IsActive, IsOptionOn, DrawnAmounts, DrawTimer, ConversionTimer, Meter,
//     Level, CanDigRock, IsMarked, StoreId, MarketId, RootOfAttachmentId, NetworkAttachmentId,
//     IsInLava, IsDrawing, Contents, Id;
// 12. Links: FromIndex, ToIndex, the Id of the From and To nodes (-1 for none), Id, Normal,
//     Direction, Contents, Level, IsActive, FromProgress, ToProgress, IsUpgrading,
//     UpgradeProgress, GrowthFlag, Length, IsAbandoned;
// 13. TimedObjects: X, Speed, Contents, TargetDepotId, TargetDepotJoinId, TargetAttachmentId,
//     TargetMarketId, MarketCode, Offset, ParkingX (optional), DecisionTimer, IsAtTarget,
//     HasTarget, TargetX;
// 14. Walkers: X, PreviousX, IsDone, WaitTimer, PathIndex, PathX, Waits, StoreId, IsFixed;
// 15. MovingObjects: Position, Target, SampleCount, DwellTime, IsDone, StartTime;
// 16. Stores: IsGrowing, IsAvailable, Outline, Position, Radius, Variant, GrowthRate, Contents,
//     PreviousContents, Capacity, RadiusSquared, DrawingNodeId;
// 17. RockWells: Rocks, MinX, MinY, MaxX, MaxY;
// 18. LavaWells: Lavas, Segments, MinX, MinY, MaxX, MaxY;
// 19. Artifacts: Position, Key, IsFound;
// 20. BuriedItems: Position, IsFound;
// 21. ScannedLavaZones (int32 list);
// 22. ScannedStores, as the deposits' indices in Stores (-1 for one that is not in the list);
// 23. RevealTimers: Countdown, Age, Radius, Position;
// 24. the terrain grid (optional): Width, Height, CellSize, UpdatesOff, then the Top, Bottom,
//     Right and Left layers, each its Width x Height covers column by column;
// 25. LevelSimulation: RulesVersion, IsReducedMode, QueuedMarketActions (Code, Count each),
//     IsFullDepthOverride, IsEndingRequested, EndTime, OfferAmount, LastOfferPeriod,
//     IsOfferClosed, IsEndingSetUp, EndingStartTime, EndingLength, EndingRevealPoints,
//     EndingRevealThresholds, EndingRevealRadii, DayCount, DayLength, CurrentPeriod (int64),
//     DayIndex.
// Not part of the digest: how the level is driven (IsRecording, the recorder, IsStrict), the
// statistics (compared through their binary record), the configuration (an input), the grid's
// coordinate tables (computed from the configuration), event subscribers and back pointers.
//
// Any change to this list changes every digest: recorded levels that claim a digest must then
// be recorded again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace simulation {

class LevelSimulation;

inline constexpr int32_t LevelDigestVersion = 1;

uint64_t LevelDigest(const LevelSimulation& simulation);

// The digest as 16 lowercase hexadecimal digits.
std::string LevelDigestText(uint64_t digest);
// Exactly 16 hexadecimal digits (either case); nothing otherwise.
std::optional<uint64_t> ParseLevelDigestText(std::string_view text);

}  // namespace simulation
