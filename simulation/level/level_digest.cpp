/*
 * Reduces the state of a running level to one 64-bit hash, and converts that number to and from
 * hexadecimal text. LevelDigest feeds a Hasher the version and then the simulation. Hasher::Add
 * chooses an encoding by type; for a record it calls AddRecord, which calls Add again for the
 * listed members, so the two recurse through the level down to single bytes. Each field list macro
 * is expanded twice, as the body of an AddRecord and as a compile-time check against the record's
 * members. The hash depends on the order of its bytes, so the order of list entries is part of the
 * result.
 */
#include "simulation/level/level_digest.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "simulation/level/level_simulation.h"
#include "simulation/model/fixed_segment.h"
#include "simulation/model/fixed_triangle.h"
#include "simulation/model/level_object_lookup.h"
#include "simulation/model/level_record_fields.h"
#include "simulation/model/record_members.h"
#include "simulation/model/terrain_grid.h"

namespace simulation {

namespace {

// Declared ahead because the two sides need each other: AddRecord takes a Hasher, and Hasher::Add
// asks in a requires clause whether a type has an AddRecord.
class Hasher;

// The records the digest visits: those with a field list below, and three more.
#define DIGEST_LISTED_RECORDS(X)                  \
  X(LevelSimulation, DIGEST_LEVEL_SIMULATION)     \
  X(LevelState, DIGEST_LEVEL_STATE)               \
  X(AreaMarker, DIGEST_AREA_MARKER)               \
  X(Market, DIGEST_MARKET)                        \
  X(StorageAttachment, DIGEST_STORAGE_ATTACHMENT) \
  X(Depot, DIGEST_DEPOT)                          \
  X(DepotJoin, DIGEST_DEPOT_JOIN)                 \
  X(LevelNode, DIGEST_LEVEL_NODE)                 \
  X(LevelLink, DIGEST_LEVEL_LINK)                 \
  X(TimedObject, DIGEST_TIMED_OBJECT)             \
  X(Walker, DIGEST_WALKER)                        \
  X(MovingObject, DIGEST_MOVING_OBJECT)           \
  X(ObservableStore, DIGEST_OBSERVABLE_STORE)     \
  X(RockWell, DIGEST_ROCK_WELL)                   \
  X(LavaWell, DIGEST_LAVA_WELL)                   \
  X(Artifact, DIGEST_ARTIFACT)                    \
  X(BuriedItem, DIGEST_BURIED_ITEM)               \
  X(RevealTimer, DIGEST_REVEAL_TIMER)             \
  X(TerrainGrid, DIGEST_TERRAIN_GRID)             \
  X(QueuedMarketAction, DIGEST_QUEUED_MARKET_ACTION)

// LIST goes unused here, since a declaration needs the record type alone. The table is expanded
// with two other macros further down, for the bodies and for the checks, so one row gives a record
// its declaration, its hashing and its check together.
#define DIGEST_DECLARE_RECORD(type, LIST) void AddRecord(Hasher& h, const type& o);
// These have to stand before the bodies: the body for LevelState takes Definition, Random and
// TerrainGrid, whose own bodies come later, and the requires clause of Hasher::Add rejects a type
// that has no AddRecord declared by then.
DIGEST_LISTED_RECORDS(DIGEST_DECLARE_RECORD)
#undef DIGEST_DECLARE_RECORD
void AddRecord(Hasher& h, const LevelDefinition& o);
void AddRecord(Hasher& h, const LevelSetup& o);
void AddRecord(Hasher& h, const LcgRandom& o);

// FNV-1a 64 fed with the canonical encodings of the header.
class Hasher {
 public:
  // There is no closing step: this is the hash of the bytes fed so far, and a Hasher that was fed
  // nothing gives kOffsetBasis.
  uint64_t Value() const { return hash_; }

  // Xor first, multiply second: the order is what makes this FNV-1a and not FNV-1. Every other
  // method of the class ends here, so this is the one place where hash_ changes.
  void Byte(uint8_t b) {
    hash_ ^= b;
    hash_ *= kPrime;  // unsigned: wraps
  }
  // Takes the bytes out by shifting, lowest first, so the result does not depend on the byte order
  // of the machine, as hashing the memory of v would. For v = 0x01020304 the bytes are 04, 03, 02,
  // 01.
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Writes eight bytes even for a small value, so a member's declared width is part of its
  // encoding: widening an int32_t member to int64_t adds four bytes and changes the digest.
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }

  // The overloads from here on take the encoding from the static type. A raw pointer would convert
  // to bool and be written as a bare 1 or 0, which is why the lists give an id or an index where a
  // pointer matters.
  void Add(bool v) { Byte(v ? 1 : 0); }
  // The conversion to unsigned is modulo 2^32, so a negative value has one fixed encoding: -1
  // becomes four bytes of 0xFF. The int64_t overload does the same with eight.
  void Add(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Add(int64_t v) { U64(static_cast<uint64_t>(v)); }
  void Add(uint64_t v) { U64(v); }
  // Hashes the raw integer, so the comparison is exact, with no rounding through float or text.
  // The value 1.5 has the raw value 98304 (0x18000) and gives the bytes 00, 80, 01, 00.
  void Add(FixedQ16 v) { Add(v.raw); }
  void Add(FixedQ32 v) { Add(v.raw); }
  // This and the other small shapes below carry no count: their number of values is fixed by the
  // type, so what follows cannot be mistaken for a part of them.
  void Add(FixedVector2 v) {
    Add(v.X);
    Add(v.Y);
  }
  void Add(const ContentPair& v) {
    Add(v.First);
    Add(v.Second);
  }
  void Add(const FixedTriangle& t) {
    Add(t.A);
    Add(t.B);
    Add(t.C);
  }
  void Add(const FixedSegment& s) {
    Add(s.A);
    Add(s.B);
  }
  void Add(const std::string& s) {
    // The count keeps neighbouring strings apart. Without it "ab" then "c" and "a" then "bc" would
    // feed the same three bytes.
    Count(s.size());
    for (const char c : s) Byte(static_cast<uint8_t>(c));
  }
  // The values only: a grid layer, whose size the grid's width and height give.
  void Add(std::span<const FixedQ16> values) {
    // Usable only where the length is already in the hash: the grid's list takes width and height
    // before its layers. A std::vector of FixedQ16 does not come here, because the vector template
    // matches it exactly while a span needs a conversion, so it keeps its count.
    for (const FixedQ16 v : values) Add(v);
  }
  template <typename T>
  void Add(const std::optional<T>& value) {
    // The presence byte separates an absent value from one that is present and zero: an empty
    // optional int32_t gives the single byte 00, one holding 0 gives 01 and then four zero bytes.
    Add(value.has_value());
    if (value) Add(*value);
  }
  // A list of values or of records: the count, then each.
  template <typename T>
  void Add(const std::vector<T>& values) {
    Count(values.size());
    // Elements go in list order, so the same records in another order make another digest. Calling
    // Add again lets a list hold values, owned records or further lists.
    for (const T& v : values) Add(v);
  }
  // An owned record: a presence byte, then its fields.
  template <typename T>
  void Add(const std::unique_ptr<T>& record) {
    // An empty slot still writes its 0, which keeps the positions of the others: a null followed
    // by a record A gives count 2, 0, 1, A, while A followed by a null gives count 2, 1, A, 0.
    Add(record != nullptr);
    if (record) Add(*record);
  }
  // A record: its fields, from its list.
  template <typename T>
  requires requires(Hasher& h, const T& o) { AddRecord(h, o); }
  // The requires clause keeps this template out of the way of types without an AddRecord, such as
  // FixedVector2, which then use their own overload. A list of owned nodes passes through the
  // vector overload, the unique_ptr overload, this one and finally AddRecord for LevelNode.
  void Add(const T& record) { AddRecord(*this, record); }

  // Fixed at 32 bits so that builds with a 32-bit and a 64-bit size_t write the same four bytes.
  void Count(std::size_t n) { U32(static_cast<uint32_t>(n)); }

 private:
  // The published constants of 64-bit FNV. They belong to the digest's definition: another value
  // for either changes the digest of every level.
  static constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325u;
  static constexpr uint64_t kPrime = 0x100000001b3u;
  uint64_t hash_ = kOffsetBasis;
};

// Stands in for the pointer itself, whose address differs from run to run even when the levels are
// equal. A missing node gives -1, so a link with an open end still writes four bytes.
int32_t NodeIdOf(const LevelNode* node) { return node != nullptr ? node->Id : -1; }

// The scanners' chosen deposits as their indices in Stores (-1 for one not in the list).
std::vector<int32_t> ScannedStoreIndices(const LevelState& state) {
  // Keeps the order and any repeats of ScannedStores. With Stores {a, b, c} and ScannedStores {c,
  // a} the result is {2, 0}, which the digest takes as count 2, then 2, then 0.
  std::vector<int32_t> indices;
  indices.reserve(state.ScannedStores.size());
  for (const ObservableStore* store : state.ScannedStores) {
    indices.push_back(IndexInList(state.Stores, store));
  }
  return indices;
}

// The field lists: DIGEST_<RECORD>(V, E, S) names every data member of the record, in the
// order the digest takes them. V(member) takes the member's value; E(member, expression)
// takes an expression of the record `o` instead (a getter of a private member, an index for a
// pointer); S(member) is a member the digest leaves out (an event, a back pointer, what the
// configuration gives or how the level is driven). Each list is checked against its record by
// RecordMembers (below): a member added to a record fails to build until its list says
// whether the digest takes it. Reordering a list, or changing what it takes, changes every
// digest (see the header).

// clang-format off
// The level state first, then the simulation's own fields.
#define DIGEST_LEVEL_SIMULATION(V, E, S)                                               \
  E(levelState_, o.LevelState())                                                       \
  E(rulesVersion_, o.RulesVersion())                                                   \
  E(isReducedMode_, o.IsReducedMode())                                                 \
  E(queuedMarketActions_, o.QueuedMarketActions())                                     \
  E(isFullDepthOverride_, o.IsFullDepthOverride())                                     \
  E(isEndingRequested_, o.IsEndingRequested())                                         \
  E(endTime_, o.EndTime())                                                             \
  E(offerAmount_, o.OfferAmount())                                                     \
  E(lastOfferPeriod_, o.LastOfferPeriod())                                             \
  E(isOfferClosed_, o.IsOfferClosed())                                                 \
  E(isEndingSetUp_, o.IsEndingSetUp())                                                 \
  E(endingStartTime_, o.EndingStartTime())                                             \
  E(endingLength_, o.EndingLength())                                                   \
  E(endingRevealPoints_, o.EndingRevealPoints())                                       \
  E(endingRevealThresholds_, o.EndingRevealThresholds())                               \
  E(endingRevealRadii_, o.EndingRevealRadii())                                         \
  E(dayCount_, o.DayCount())                                                           \
  E(dayLength_, o.DayLength())                                                         \
  E(currentPeriod_, o.CurrentPeriod())                                                 \
  E(dayIndex_, o.DayIndex())                                                           \
  S(isRecording_) S(recorder_) S(config_) S(replacedConfigs_) S(statistics_)          \
  S(isStrict_) S(logger_)                                                              \
  S(networkIndex_) S(growthLoopMemo_) S(endingCircles_) S(helperPriceMemo_)          \
  S(periodsLengths_) S(tickMemo_)                                                     \
  S(MoneySpent) S(TimedObjectBought) S(TimedObjectCreated) S(TimedObjectRouted)        \
  S(TierBought) S(StorageAttachmentBought) S(StorageAttachmentCreated) S(DepotBought)  \
  S(DepotCreated) S(DepotsJoined) S(NodeCreated) S(LinkBought) S(LinkCreated)          \
  S(AreaMarkerRemoved) S(AreaMarkerPlaced) S(RevealTimerCreated) S(RevealTimerRemoved) \
  S(RevealTimerBought) S(WalkerCreated) S(WalkerBought) S(MovingObjectBought)          \
  S(MovingObjectCreated) S(GrowthLoopFormed) S(GrowthLoopKept) S(GrowthLoopLost)       \
  S(StoredPeriodChanged) S(ContractShortened) S(LevelFinished) S(EndingStarted)        \
  S(LoanTaken) S(ExtensionUsed) S(BuriedItemFound) S(ArtifactFound) S(OfferAccepted)   \
  S(OfferAmountChanged) S(OfferClosed)

// Has no S entry, so every data member of the state is taken. Random is among them: two levels
// that look alike but have drawn a different number of random values differ here, before the
// difference shows in any object. The scanned stores are written as indices into Stores, so moving
// an entry within Stores can change them too.
#define DIGEST_LEVEL_STATE(V, E, S)        \
  V(IsFinished)                            \
  V(StoredPeriod)                          \
  V(IsGenerated)                           \
  V(Tick)                                  \
  V(TimeExtension)                         \
  V(Money)                                 \
  V(Debt)                                  \
  V(AccruedInterest)                       \
  V(ContractPrice)                         \
  V(ExtensionsLeft)                        \
  V(ExtensionInUse)                        \
  V(DepthLimit)                            \
  V(TierCounter)                           \
  V(Definition)                            \
  V(Setup)                                 \
  V(Random)                                \
  V(AreaMarker)                            \
  V(Markets)                               \
  V(StorageAttachments)                    \
  V(Depots)                                \
  V(DepotJoins)                            \
  V(Nodes)                                 \
  V(Links)                                 \
  V(TimedObjects)                          \
  V(Walkers)                               \
  V(MovingObjects)                         \
  V(Stores)                                \
  V(RockWells)                             \
  V(LavaWells)                             \
  V(Artifacts)                             \
  V(BuriedItems)                           \
  V(ScannedLavaZones)                      \
  E(ScannedStores, ScannedStoreIndices(o)) \
  V(RevealTimers)                          \
  V(TerrainGrid)

#define DIGEST_AREA_MARKER(V, E, S) \
  V(Point)                          \
  V(Amount)                         \
  V(LastPoint)                      \
  V(Disturbance)                    \
  S(Simulation)

// Configuration is left out as an input, so equal digests speak for equal levels only when both
// ran under the same configuration. NodeId is filled in by the simulation's constructor for a
// market that gets an inlet; the inlet's node holds the index of the market in its MarketId, and
// the digest takes both sides of that pairing.
#define DIGEST_MARKET(V, E, S)               \
  V(Delivered)                               \
  V(X)                                       \
  V(BasePrice)                               \
  V(Amplitudes)                              \
  V(Periods)                                 \
  V(Phases)                                  \
  V(Price)                                   \
  V(Premium)                                 \
  V(OfferAccepted)                           \
  V(PremiumRate)                             \
  V(NodeId)                                  \
  S(Sold) S(PremiumChanged) S(Configuration)

// PreviousContents and OlderContents are taken beside Contents, so two attachments with equal
// Contents still differ in the digest when either of these does.
#define DIGEST_STORAGE_ATTACHMENT(V, E, S)                                      \
  V(X)                                                                          \
  V(Intake)                                                                     \
  V(Contents)                                                                   \
  V(PreviousContents)                                                           \
  V(OlderContents)                                                              \
  V(OverflowTimer)                                                              \
  V(RootNodeIndex)                                                              \
  V(SpilledTotal)                                                               \
  V(PlannedInflow)                                                              \
  V(Id)                                                                         \
  V(LinkIds)                                                                    \
  S(Simulation) S(Upgraded) S(Unlocked) S(NearlyFullStarted) S(NearlyFullEnded) \
  S(OverflowStarted) S(Spilled) S(SecondDiscarded) S(DigHead)

#define DIGEST_DEPOT(V, E, S)         \
  V(X)                                \
  V(Contents)                         \
  V(Level)                            \
  V(IsJoined)                         \
  V(FreeShare)                        \
  V(Id)                               \
  S(Simulation) S(Upgraded) S(Joined)

// Names all four members and leaves out none. In the check this list becomes a binding to X_,
// Contents_, FreeShare_ and Id_, so a fifth member in DepotJoin stops the build here.
#define DIGEST_DEPOT_JOIN(V, E, S) \
  V(X)                             \
  V(Contents)                      \
  V(FreeShare)                     \
  V(Id)

// The three E entries read private flags through their getters. Their first argument still has to
// be there: it supplies the name that the check counts for that member.
#define DIGEST_LEVEL_NODE(V, E, S)                                                 \
  V(Position)                                                                      \
  E(isActive_, o.IsActive())                                                       \
  V(IsOptionOn)                                                                    \
  V(DrawnAmounts)                                                                  \
  V(DrawTimer)                                                                     \
  V(ConversionTimer)                                                               \
  V(Meter)                                                                         \
  V(Level)                                                                         \
  V(CanDigRock)                                                                    \
  E(isMarked_, o.IsMarked())                                                       \
  V(StoreId)                                                                       \
  V(MarketId)                                                                      \
  V(RootOfAttachmentId)                                                            \
  V(NetworkAttachmentId)                                                           \
  V(IsInLava)                                                                      \
  E(isDrawing_, o.IsDrawing())                                                     \
  V(Contents)                                                                      \
  V(Id)                                                                            \
  S(Activated) S(OptionRefunded) S(OptionChanged) S(LevelChanged) S(Unlocked)      \
  S(LevelPropagated) S(UnlockPropagated) S(Marked) S(DrawingChanged) S(Simulation)

// Each end is taken twice, as the stored index and as the Id of the node that the pointer leads
// to, so a link whose index and pointer no longer agree gets a different digest from one where
// they do.
#define DIGEST_LEVEL_LINK(V, E, S)                                                          \
  V(FromIndex)                                                                              \
  V(ToIndex)                                                                                \
  E(From, NodeIdOf(o.From))                                                                 \
  E(To, NodeIdOf(o.To))                                                                     \
  V(Id)                                                                                     \
  V(Normal)                                                                                 \
  V(Direction)                                                                              \
  V(Contents)                                                                               \
  V(Level)                                                                                  \
  V(IsActive)                                                                               \
  V(FromProgress)                                                                           \
  V(ToProgress)                                                                             \
  V(IsUpgrading)                                                                            \
  V(UpgradeProgress)                                                                        \
  V(GrowthFlag)                                                                             \
  V(Length)                                                                                 \
  E(isAbandoned_, o.IsAbandoned())                                                          \
  S(HeadAdvanced) S(DigCompleted) S(UpgradeStarted) S(UpgradeCompleted)                     \
  S(UpgradeProgressed) S(Abandoned) S(DigResultA) S(DigResultB) S(DigResultC) S(DigResultD) \
  S(Simulation)

// The target ids, MarketCode and TargetX are taken whatever HasTarget says. A value left behind in
// them therefore counts, and code that clears HasTarget must treat the rest the same way in every
// run.
#define DIGEST_TIMED_OBJECT(V, E, S) \
  V(X)                               \
  V(Speed)                           \
  V(Contents)                        \
  V(TargetDepotId)                   \
  V(TargetDepotJoinId)               \
  V(TargetAttachmentId)              \
  V(TargetMarketId)                  \
  V(MarketCode)                      \
  V(Offset)                          \
  V(ParkingX)                        \
  V(DecisionTimer)                   \
  V(IsAtTarget)                      \
  V(HasTarget)                       \
  V(TargetX)                         \
  S(Simulation)

// PathX and Waits each carry their own count. CreateWalker gives both n + 1 entries, so for n = 3
// each writes the count 4 and four FixedQ16 values, 20 bytes in all. Their values come from the
// level's generator, so a change in the order of its draws shows up here.
#define DIGEST_WALKER(V, E, S)                       \
  V(X)                                               \
  V(PreviousX)                                       \
  V(IsDone)                                          \
  V(WaitTimer)                                       \
  V(PathIndex)                                       \
  V(PathX)                                           \
  V(Waits)                                           \
  V(StoreId)                                         \
  V(IsFixed)                                         \
  S(Finished) S(PointReached) S(Moved) S(Simulation)

#define DIGEST_MOVING_OBJECT(V, E, S) \
  V(Position)                         \
  V(Target)                           \
  V(SampleCount)                      \
  V(DwellTime)                        \
  V(IsDone)                           \
  V(StartTime)                        \
  S(Finished) S(Retargeted)

// Radius and RadiusSquared are separate members and both are taken, so changing one without the
// other is enough to change the digest.
#define DIGEST_OBSERVABLE_STORE(V, E, S)                                       \
  E(isGrowing_, o.IsGrowing())                                                 \
  E(isAvailable_, o.IsAvailable())                                             \
  V(Outline)                                                                   \
  V(Position)                                                                  \
  V(Radius)                                                                    \
  V(Variant)                                                                   \
  V(GrowthRate)                                                                \
  V(Contents)                                                                  \
  V(PreviousContents)                                                          \
  V(Capacity)                                                                  \
  V(RadiusSquared)                                                             \
  V(DrawingNodeId)                                                             \
  S(Converted) S(Grown) S(NodeActivated) S(GrowingChanged) S(AvailableChanged)

#define DIGEST_ROCK_WELL(V, E, S) \
  V(Rocks)                        \
  V(MinX)                         \
  V(MinY)                         \
  V(MaxX)                         \
  V(MaxY)

// The segments follow the lavas and come before the bounds. The bounds are hashed as stored, not
// worked out again from the shapes.
#define DIGEST_LAVA_WELL(V, E, S) \
  V(Lavas)                        \
  V(Segments)                     \
  V(MinX)                         \
  V(MinY)                         \
  V(MaxX)                         \
  V(MaxY)

#define DIGEST_ARTIFACT(V, E, S) \
  V(Position)                    \
  V(Key)                         \
  V(IsFound)                     \
  S(Found)

#define DIGEST_BURIED_ITEM(V, E, S) \
  V(Position)                       \
  V(IsFound)                        \
  S(Found)

#define DIGEST_REVEAL_TIMER(V, E, S) \
  V(Countdown)                       \
  V(Age)                             \
  V(Radius)                          \
  V(Position)

// The covers of the four layers, column by column; the coordinate tables follow from the
// configuration.
#define DIGEST_TERRAIN_GRID(V, E, S)                                                       \
  E(width_, o.Width())                                                                     \
  E(height_, o.Height())                                                                   \
  E(cellSize_, o.CellSize())                                                               \
  V(UpdatesOff)                                                                            \
  E(topLayer_, o.TopLayer().Values())                                                      \
  E(bottomLayer_, o.BottomLayer().Values())                                                \
  E(rightLayer_, o.RightLayer().Values())                                                  \
  E(leftLayer_, o.LeftLayer().Values())                                                    \
  S(AreaChanged) S(columnLeftEdges_) S(columnCentres_) S(columnRightEdges_) S(topSampleX_) \
  S(leftSampleX_) S(rightSampleX_) S(bottomSampleX_) S(rowTopEdges_) S(rowCentres_)        \
  S(rowBottomEdges_) S(topSampleY_) S(leftSampleY_) S(rightSampleY_) S(bottomSampleY_)

// Queued entries are not merged: two entries with the same Code and Count 1 give another digest
// than a single entry with Count 2.
#define DIGEST_QUEUED_MARKET_ACTION(V, E, S) \
  V(Code)                                    \
  V(Count)

// clang-format on

// The hashing of a record from its list.
#define DIGEST_TAKE_VALUE(member) h.Add(o.member);
// Drops the member name, which only the check needs. The expression is pasted into the body of
// AddRecord, so it can use that function's parameters o and h by name; renaming them there breaks
// the lists.
#define DIGEST_TAKE_EXPRESSION(member, expression) h.Add(expression);
// Expands to nothing, so an S entry feeds no bytes, not even a placeholder. Moving one within its
// list therefore leaves the digest as it was.
#define DIGEST_LEAVE(member)
// Passes the three macros to the list, which applies one of them to each entry. For
// QueuedMarketAction the body becomes h.Add(o.Code); h.Add(o.Count); and nothing else.
#define DIGEST_DEFINE_RECORD(type, LIST)                          \
  void AddRecord(Hasher& h, const type& o) {                      \
    LIST(DIGEST_TAKE_VALUE, DIGEST_TAKE_EXPRESSION, DIGEST_LEAVE) \
  }
// Needs every getter and member used in the lists to have a type that Hasher::Add accepts; one
// without a matching overload fails to build here.
DIGEST_LISTED_RECORDS(DIGEST_DEFINE_RECORD)
#undef DIGEST_DEFINE_RECORD
#undef DIGEST_LEAVE
#undef DIGEST_TAKE_EXPRESSION
#undef DIGEST_TAKE_VALUE

// The definition and the set-up by the lists of level_record_fields.h, in declaration order
// (checked against their structs in level_record_fields.cpp).
void AddRecord(Hasher& h, const LevelDefinition& o) {
// The type argument is ignored: overload resolution works from the member's real type. The order
// comes from the shared field list, so moving a field there changes the digest as surely as
// editing a list above.
#define DIGEST_FIELD(type, name) h.Add(o.name);
  LEVEL_DEFINITION_FIELDS(DIGEST_FIELD)
#undef DIGEST_FIELD
}

void AddRecord(Hasher& h, const LevelSetup& o) {
#define DIGEST_FIELD(type, name) h.Add(o.name);
  // Brings the level's seed into the digest next to the generator's current state, so levels
  // started from different seeds stay apart even if their generators should reach the same state.
  LEVEL_SETUP_FIELDS(DIGEST_FIELD)
#undef DIGEST_FIELD
}

// The generator's whole state.
void AddRecord(Hasher& h, const LcgRandom& o) {
  // The three constants are taken as well as the state, because the next draws depend on all of
  // them: an equal State under another Multiplier would continue differently.
  h.Add(o.Multiplier());
  h.Add(o.Increment());
  h.Add(o.Modulus());
  h.Add(o.State());
}

}  // namespace

// The check of each list against its record: one name per entry, bound to the record's
// members. "N names provided for structured binding" here means that a record has a member its
// list does not name: add it, with V, E or S, to the list.
#define DIGEST_NAME(member) , member##_
// Each entry puts its comma in front, so a whole list expands to ", a_, b_" with an empty first
// argument, which RECORD_MEMBERS_DROP_FIRST removes to leave "a_, b_".
#define DIGEST_EXPRESSION_NAME(member, expression) , member##_
// A structured binding must have exactly as many names as the record has data members, and must be
// able to access them all, so a record with private members has to grant RecordMembers access. It
// matches by number alone: a V name is also verified by its use in AddRecord, but the name in an S
// entry, or the first in an E entry, is not compared with the member. Naming one member twice
// fails, as a name can be bound only once.
#define DIGEST_CHECK_RECORD(type, LIST)                               \
  template <>                                                         \
  void RecordMembers::Check(const type& o) {                          \
    [[maybe_unused]] const auto& [RECORD_MEMBERS_DROP_FIRST(          \
        LIST(DIGEST_NAME, DIGEST_EXPRESSION_NAME, DIGEST_NAME))] = o; \
  }
// Stands outside the unnamed namespace because an explicit specialisation has to be declared in a
// namespace that encloses its template.
DIGEST_LISTED_RECORDS(DIGEST_CHECK_RECORD)
#undef DIGEST_CHECK_RECORD
#undef DIGEST_EXPRESSION_NAME
#undef DIGEST_NAME

uint64_t LevelDigest(const LevelSimulation& simulation) {
  Hasher h;
  // Goes in first, as the bytes 01, 00, 00, 00, so that raising the version separates new digests
  // from old ones even where the fields are the same.
  h.Add(LevelDigestVersion);
  // Walks the whole level on each call, the four grid layers included, and keeps nothing for the
  // next one; the cost grows with the size of the level.
  h.Add(simulation);
  return h.Value();
}

std::string LevelDigestText(uint64_t digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills the text from its end, four bits at a time: 0x1F puts 'f' at index 15 and '1' at index
  // 14, and the other places become '0'. The width is always 16, so leading zeros survive. The
  // index is signed so that the loop can end at -1.
  for (int i = 15; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[digest & 0xFu];
    digest >>= 4;
  }
  return text;
}

std::optional<uint64_t> ParseLevelDigestText(std::string_view text) {
  // Checked before any digit is read: 16 digits of four bits fill the 64-bit value exactly, so the
  // shift below never pushes a digit out. Empty text and text with a "0x" prefix or spaces are
  // refused.
  if (text.size() != 16) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    uint64_t digit = 0;
    // Explicit ranges keep the result independent of the locale. Letters count on from 10, so 'c'
    // and 'C' both give 12.
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint64_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint64_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint64_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    // The first character ends up in the highest four bits, the reverse of how LevelDigestText
    // takes them off. After "1" the value is 1, and after "1f" it is (1 << 4) | 15 = 31.
    value = (value << 4) | digit;
  }
  return value;
}

}  // namespace simulation
