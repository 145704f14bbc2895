/*
 * Keeps the two-level bitmap behind the pool's round-robin search, along with the pool's warning
 * and its empty-item error. Bits change through Set, which updates both levels together, so a
 * summary bit is set exactly when its word is non-zero. Bits past the last slot stay zero, so the
 * search needs no check of a found index against the count.
 */
#include "frontend/util/instance_pool.h"

#include <spdlog/spdlog.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "base/logging.h"

namespace frontend::detail {

namespace {

constexpr int32_t kWordBits = 64;

std::size_t WordOf(int32_t index) { return static_cast<std::size_t>(index) / kWordBits; }
// The 1 is 64 bits wide because shifting a 32-bit int by 32 or more is undefined.
uint64_t BitOf(int32_t index) { return uint64_t{1} << (static_cast<uint32_t>(index) % kWordBits); }

}  // namespace

int32_t FreeSlots::Append(bool free) {
  const int32_t index = count_++;
  // PopBack leaves the vectors at their size, so the word for this index may exist already. With
  // one word present, index 63 still fits and index 64 adds the second.
  if (WordOf(index) >= words_.size()) words_.push_back(0);
  if (words_.size() > summary_.size() * kWordBits) summary_.push_back(0);
  Set(index, free);
  return index;
}

void FreeSlots::PopBack() {
  if (count_ == 0) return;
  // Cleared before the count drops: a bit left behind would let the search return an index past
  // the end.
  Set(count_ - 1, false);
  --count_;
}

void FreeSlots::Set(int32_t index, bool free) {
  const std::size_t word = WordOf(index);
  if (free) {
    words_[word] |= BitOf(index);
  } else {
    words_[word] &= ~BitOf(index);
  }
  const uint64_t summaryBit = uint64_t{1} << (word % kWordBits);
  // The whole word decides, since other slots in it may still be free when this one is taken.
  if (words_[word] != 0) {
    summary_[word / kWordBits] |= summaryBit;
  } else {
    summary_[word / kWordBits] &= ~summaryBit;
  }
}

int32_t FreeSlots::FirstFreeAtOrAfter(int32_t from) const {
  // This also keeps an empty set from reading a word that does not exist.
  if (from >= count_) return -1;
  std::size_t word = WordOf(from);
  // The mask drops the slots below from: for 70, word 1 keeps bits 6 and up.
  const uint64_t bits = words_[word] & (~uint64_t{0} << (static_cast<uint32_t>(from) % kWordBits));
  if (bits != 0) {
    return static_cast<int32_t>(word * kWordBits +
                                static_cast<std::size_t>(std::countr_zero(bits)));
  }
  // The next word with a free slot, through the summary.
  ++word;
  // With from at 70 and only slot 130 free, the search goes on at word 2, finds summary bit 2 and
  // returns 2 * 64 + 2. Only the first summary word is masked, as later ones lie wholly ahead.
  for (std::size_t s = word / kWordBits; s < summary_.size(); ++s) {
    uint64_t summary = summary_[s];
    if (s == word / kWordBits) summary &= ~uint64_t{0} << (word % kWordBits);
    if (summary == 0) continue;
    const std::size_t found = s * kWordBits + static_cast<std::size_t>(std::countr_zero(summary));
    // countr_zero gives 64 for a zero word; the summary bit rules that out here.
    return static_cast<int32_t>(found * kWordBits +
                                static_cast<std::size_t>(std::countr_zero(words_[found])));
  }
  return -1;
}

int32_t FreeSlots::NextFreeFrom(int32_t from) const {
  const int32_t found = FirstFreeAtOrAfter(from);
  if (found >= 0 || from == 0) return found;
  // The slots from from onwards are known to be taken, so this second search can only find one
  // below it.
  return FirstFreeAtOrAfter(0);
}

void WarnNotHandedOut(std::string_view itemText) {
  base::GetLogger("InstancePool")
      ->warn("Returned an item that the pool did not hand out: {}", itemText);
}

void ThrowEmptyPoolItem() {
  throw std::invalid_argument("InstancePool: an empty reference cannot be pooled");
}

}  // namespace frontend::detail
