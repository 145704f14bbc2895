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
#include "simulation/model/terrain_grid.h"

namespace simulation {

namespace {

// Every object type the digest visits is a plain record; a new field changes its size, so a
// field the digest forgot fails here (sizes of libstdc++ with 64-bit pointers).
#if defined(__GLIBCXX__)
#define DIGEST_EXPECT_SIZE(type, size)                      \
  static_assert(sizeof(void*) != 8 || sizeof(type) == size, \
                #type " changed: add its new fields to the level digest")
DIGEST_EXPECT_SIZE(LevelState, 912);
DIGEST_EXPECT_SIZE(TerrainGrid, 520);
DIGEST_EXPECT_SIZE(Market, 192);
DIGEST_EXPECT_SIZE(StorageAttachment, 392);
DIGEST_EXPECT_SIZE(Depot, 120);
DIGEST_EXPECT_SIZE(DepotJoin, 32);
DIGEST_EXPECT_SIZE(LevelNode, 392);
DIGEST_EXPECT_SIZE(LevelLink, 432);
DIGEST_EXPECT_SIZE(TimedObject, 80);
DIGEST_EXPECT_SIZE(Walker, 184);
DIGEST_EXPECT_SIZE(MovingObject, 96);
DIGEST_EXPECT_SIZE(ObservableStore, 272);
DIGEST_EXPECT_SIZE(RockWell, 40);
DIGEST_EXPECT_SIZE(LavaWell, 64);
DIGEST_EXPECT_SIZE(Artifact, 80);
DIGEST_EXPECT_SIZE(BuriedItem, 48);
DIGEST_EXPECT_SIZE(RevealTimer, 20);
DIGEST_EXPECT_SIZE(AreaMarker, 32);
DIGEST_EXPECT_SIZE(QueuedMarketAction, 8);
#undef DIGEST_EXPECT_SIZE
#endif

// FNV-1a 64 fed with the canonical encodings of the header.
class Hasher {
 public:
  uint64_t Value() const { return hash_; }

  void Byte(uint8_t b) {
    hash_ ^= b;
    hash_ *= kPrime;  // unsigned: wraps
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }

  void Add(bool v) { Byte(v ? 1 : 0); }
  void Add(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void Add(int64_t v) { U64(static_cast<uint64_t>(v)); }
  void Add(uint64_t v) { U64(v); }
  void Add(FixedQ16 v) { Add(v.raw); }
  void Add(FixedQ32 v) { Add(v.raw); }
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
    Count(s.size());
    for (const char c : s) Byte(static_cast<uint8_t>(c));
  }
  template <typename T>
  void Add(const std::vector<T>& values) {
    Count(values.size());
    for (const T& v : values) Add(v);
  }
  template <typename T>
  void Add(const std::optional<T>& value) {
    Add(value.has_value());
    if (value) Add(*value);
  }
  void Add(std::span<const FixedQ16> values) {
    for (const FixedQ16 v : values) Add(v);
  }

  // A list of owned objects: the count, then per slot a presence byte and the object's fields.
  template <typename T, typename AddObject>
  void Objects(const std::vector<std::unique_ptr<T>>& list, AddObject add) {
    Count(list.size());
    for (const auto& object : list) {
      Add(object != nullptr);
      if (object) add(*object);
    }
  }
  template <typename T, typename AddObject>
  void Records(const std::vector<T>& list, AddObject add) {
    Count(list.size());
    for (const T& record : list) add(record);
  }

  void Count(std::size_t n) { U32(static_cast<uint32_t>(n)); }

 private:
  static constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325u;
  static constexpr uint64_t kPrime = 0x100000001b3u;
  uint64_t hash_ = kOffsetBasis;
};

void AddDefinition(Hasher& h, const LevelDefinition& d) {
#define DIGEST_FIELD(type, name) h.Add(d.name);
  LEVEL_DEFINITION_FIELDS(DIGEST_FIELD)
#undef DIGEST_FIELD
}

void AddSetup(Hasher& h, const LevelSetup& s) {
#define DIGEST_FIELD(type, name) h.Add(s.name);
  LEVEL_SETUP_FIELDS(DIGEST_FIELD)
#undef DIGEST_FIELD
}

void AddLevelState(Hasher& h, const LevelState& s) {
  h.Add(s.IsFinished);
  h.Add(s.StoredPeriod);
  h.Add(s.IsGenerated);
  h.Add(s.Tick);
  h.Add(s.TimeExtension);
  h.Add(s.Money);
  h.Add(s.Debt);
  h.Add(s.AccruedInterest);
  h.Add(s.ContractPrice);
  h.Add(s.ExtensionsLeft);
  h.Add(s.ExtensionInUse);
  h.Add(s.DepthLimit);
  h.Add(s.TierCounter);

  h.Add(s.Definition.has_value());
  if (s.Definition) AddDefinition(h, *s.Definition);
  h.Add(s.Setup.has_value());
  if (s.Setup) AddSetup(h, *s.Setup);

  h.Add(s.Random.Multiplier());
  h.Add(s.Random.Increment());
  h.Add(s.Random.Modulus());
  h.Add(s.Random.State());

  h.Add(s.AreaMarker != nullptr);
  if (s.AreaMarker) {
    h.Add(s.AreaMarker->Point);
    h.Add(s.AreaMarker->Amount);
    h.Add(s.AreaMarker->LastPoint);
    h.Add(s.AreaMarker->Disturbance);
  }

  h.Objects(s.Markets, [&](const Market& m) {
    h.Add(m.Delivered);
    h.Add(m.X);
    h.Add(m.BasePrice);
    h.Add(m.Amplitudes);
    h.Add(m.Periods);
    h.Add(m.Phases);
    h.Add(m.Price);
    h.Add(m.Premium);
    h.Add(m.OfferAccepted);
    h.Add(m.PremiumRate);
    h.Add(m.NodeId);
  });
  h.Objects(s.StorageAttachments, [&](const StorageAttachment& a) {
    h.Add(a.X);
    h.Add(a.Intake);
    h.Add(a.Contents);
    h.Add(a.PreviousContents);
    h.Add(a.OlderContents);
    h.Add(a.OverflowTimer);
    h.Add(a.RootNodeIndex);
    h.Add(a.SpilledTotal);
    h.Add(a.PlannedInflow);
    h.Add(a.Id);
    h.Add(a.LinkIds);
  });
  h.Objects(s.Depots, [&](const Depot& d) {
    h.Add(d.X);
    h.Add(d.Contents);
    h.Add(d.Level);
    h.Add(d.IsJoined);
    h.Add(d.FreeShare);
    h.Add(d.Id);
  });
  h.Objects(s.DepotJoins, [&](const DepotJoin& j) {
    h.Add(j.X);
    h.Add(j.Contents);
    h.Add(j.FreeShare);
    h.Add(j.Id);
  });
  h.Objects(s.Nodes, [&](const LevelNode& n) {
    h.Add(n.Position);
    h.Add(n.IsActive());
    h.Add(n.IsOptionOn);
    h.Add(n.DrawnAmounts);
    h.Add(n.DrawTimer);
    h.Add(n.ConversionTimer);
    h.Add(n.Meter);
    h.Add(n.Level);
    h.Add(n.CanDigRock);
    h.Add(n.IsMarked());
    h.Add(n.StoreId);
    h.Add(n.MarketId);
    h.Add(n.RootOfAttachmentId);
    h.Add(n.NetworkAttachmentId);
    h.Add(n.IsInLava);
    h.Add(n.IsDrawing());
    h.Add(n.Contents);
    h.Add(n.Id);
  });
  h.Objects(s.Links, [&](const LevelLink& l) {
    h.Add(l.FromIndex);
    h.Add(l.ToIndex);
    h.Add(l.From != nullptr ? l.From->Id : -1);
    h.Add(l.To != nullptr ? l.To->Id : -1);
    h.Add(l.Id);
    h.Add(l.Normal);
    h.Add(l.Direction);
    h.Add(l.Contents);
    h.Add(l.Level);
    h.Add(l.IsActive);
    h.Add(l.FromProgress);
    h.Add(l.ToProgress);
    h.Add(l.IsUpgrading);
    h.Add(l.UpgradeProgress);
    h.Add(l.GrowthFlag);
    h.Add(l.Length);
    h.Add(l.IsAbandoned());
  });
  h.Objects(s.TimedObjects, [&](const TimedObject& t) {
    h.Add(t.X);
    h.Add(t.Speed);
    h.Add(t.Contents);
    h.Add(t.TargetDepotId);
    h.Add(t.TargetDepotJoinId);
    h.Add(t.TargetAttachmentId);
    h.Add(t.TargetMarketId);
    h.Add(t.MarketCode);
    h.Add(t.Offset);
    h.Add(t.ParkingX);
    h.Add(t.DecisionTimer);
    h.Add(t.IsAtTarget);
    h.Add(t.HasTarget);
    h.Add(t.TargetX);
  });
  h.Objects(s.Walkers, [&](const Walker& w) {
    h.Add(w.X);
    h.Add(w.PreviousX);
    h.Add(w.IsDone);
    h.Add(w.WaitTimer);
    h.Add(w.PathIndex);
    h.Add(w.PathX);
    h.Add(w.Waits);
    h.Add(w.StoreId);
    h.Add(w.IsFixed);
  });
  h.Objects(s.MovingObjects, [&](const MovingObject& m) {
    h.Add(m.Position);
    h.Add(m.Target);
    h.Add(m.SampleCount);
    h.Add(m.DwellTime);
    h.Add(m.IsDone);
    h.Add(m.StartTime);
  });
  h.Objects(s.Stores, [&](const ObservableStore& o) {
    h.Add(o.IsGrowing());
    h.Add(o.IsAvailable());
    h.Add(o.Outline);
    h.Add(o.Position);
    h.Add(o.Radius);
    h.Add(o.Variant);
    h.Add(o.GrowthRate);
    h.Add(o.Contents);
    h.Add(o.PreviousContents);
    h.Add(o.Capacity);
    h.Add(o.RadiusSquared);
    h.Add(o.DrawingNodeId);
  });
  h.Records(s.RockWells, [&](const RockWell& r) {
    h.Add(r.Rocks);
    h.Add(r.MinX);
    h.Add(r.MinY);
    h.Add(r.MaxX);
    h.Add(r.MaxY);
  });
  h.Records(s.LavaWells, [&](const LavaWell& l) {
    h.Add(l.Lavas);
    h.Add(l.Segments);
    h.Add(l.MinX);
    h.Add(l.MinY);
    h.Add(l.MaxX);
    h.Add(l.MaxY);
  });
  h.Objects(s.Artifacts, [&](const Artifact& a) {
    h.Add(a.Position);
    h.Add(a.Key);
    h.Add(a.IsFound);
  });
  h.Objects(s.BuriedItems, [&](const BuriedItem& b) {
    h.Add(b.Position);
    h.Add(b.IsFound);
  });
  h.Add(s.ScannedLavaZones);
  h.Records(s.ScannedStores,
            [&](const ObservableStore* store) { h.Add(IndexInList(s.Stores, store)); });
  h.Objects(s.RevealTimers, [&](const RevealTimer& r) {
    h.Add(r.Countdown);
    h.Add(r.Age);
    h.Add(r.Radius);
    h.Add(r.Position);
  });

  h.Add(s.TerrainGrid != nullptr);
  if (s.TerrainGrid) {
    const TerrainGrid& g = *s.TerrainGrid;
    h.Add(g.Width());
    h.Add(g.Height());
    h.Add(g.CellSize());
    h.Add(g.UpdatesOff);
    h.Add(g.TopLayer().Values());
    h.Add(g.BottomLayer().Values());
    h.Add(g.RightLayer().Values());
    h.Add(g.LeftLayer().Values());
  }
}

void AddSimulation(Hasher& h, const LevelSimulation& s) {
  h.Add(s.RulesVersion());
  h.Add(s.IsReducedMode());
  const std::vector<QueuedMarketAction>& queued = s.QueuedMarketActions();
  h.Records(queued, [&](const QueuedMarketAction& a) {
    h.Add(a.Code);
    h.Add(a.Count);
  });
  h.Add(s.IsFullDepthOverride());
  h.Add(s.IsEndingRequested());
  h.Add(s.EndTime());
  h.Add(s.OfferAmount());
  h.Add(s.LastOfferPeriod());
  h.Add(s.IsOfferClosed());
  h.Add(s.IsEndingSetUp());
  h.Add(s.EndingStartTime());
  h.Add(s.EndingLength());
  h.Add(s.EndingRevealPoints());
  h.Add(s.EndingRevealThresholds());
  h.Add(s.EndingRevealRadii());
  h.Add(s.DayCount());
  h.Add(s.DayLength());
  h.Add(s.CurrentPeriod());
  h.Add(s.DayIndex());
}

}  // namespace

uint64_t LevelDigest(const LevelSimulation& simulation) {
  Hasher h;
  h.Add(LevelDigestVersion);
  AddLevelState(h, simulation.LevelState());
  AddSimulation(h, simulation);
  return h.Value();
}

std::string LevelDigestText(uint64_t digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[digest & 0xFu];
    digest >>= 4;
  }
  return text;
}

std::optional<uint64_t> ParseLevelDigestText(std::string_view text) {
  if (text.size() != 16) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    uint64_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint64_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<uint64_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint64_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = (value << 4) | digit;
  }
  return value;
}

}  // namespace simulation
