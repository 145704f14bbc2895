#pragma once

// LevelDigest: one 64-bit number for the whole state of a running level, so that two runs,
// two builds or a play and its replay can be compared after any tick. Two levels in the same
// state have the same digest; a difference in any field the digest takes changes it (up to
// hash collisions).
//
// Definition (digest version 1): FNV-1a 64 (offset basis 0xcbf29ce484222325, prime
// 0x100000001b3) over a canonical byte serialisation:
// - bool: one byte, 0 or 1; int32, FixedQ16 (raw): 4 bytes little-endian; int64, uint64,
//   FixedQ32 (raw): 8 bytes little-endian; FixedVector2: X then Y; ContentPair: First then
//   Second; FixedTriangle: A, B, C; FixedSegment: A, B;
// - string: its byte count (uint32) then its UTF-8 bytes;
// - list: its element count (uint32) then the elements; a list of owned objects writes a
//   presence byte before each element (0 for an empty slot, then nothing more);
// - optional: a presence byte, then the value when present;
// - a layer of the terrain grid: its Width x Height covers, column by column, without a count.
// The fields, in this order: the digest version (int32, 1), then the simulation as its field
// list DIGEST_LEVEL_SIMULATION in level_digest.cpp gives it: first the level state
// (DIGEST_LEVEL_STATE: the counters and money, the definition and the set-up when present,
// every field in declaration order (level_record_fields.h), the level's generator (Multiplier,
// Increment, Modulus, State), the area marker when present, every object list, the scanners'
// chosen deposits as indices, the terrain grid when present), then the simulation's own
// fields (rules version, reduced mode, queued market actions, the ending, the offer, the
// calendar). Every record is written as the fields of its list, in the list's order; each list
// also names the members the digest leaves out, and fails to build when its record gains a
// member it does not name.
// Not part of the digest: how the level is driven (IsRecording, the recorder, IsStrict), the
// statistics (compared through their binary record), the configuration (an input), the grid's
// coordinate tables (computed from the configuration), the simulation's network index,
// growth-loop memo and prepared ending circles (computed from the state), events and back
// pointers.
//
// Any change to the lists (an entry added, moved or taken differently) changes every digest:
// recorded levels that claim a digest must then be recorded again.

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
