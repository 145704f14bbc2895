#include "frontend/core/wait_cache.h"

#include <gtest/gtest.h>

#include <memory>

namespace frontend {
namespace {

TEST(WaitCacheTest, RepeatedDurationsShareOneWait) {
  const auto first = WaitCache::ForSeconds(1.5f);
  const std::size_t held = WaitCache::CachedCount();
  const auto second = WaitCache::ForSeconds(1.5f);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->seconds, 1.5f);
  EXPECT_EQ(WaitCache::CachedCount(), held);
  EXPECT_NE(WaitCache::ForSeconds(0.5f), WaitCache::ForSeconds(0.50001f));
  EXPECT_EQ(WaitCache::ForSeconds(0.0f), WaitCache::ForSeconds(-0.0f));
  EXPECT_EQ(&WaitCache::FrameWaitA(), &WaitCache::FrameWaitA());
  EXPECT_EQ(&WaitCache::FrameWaitB(), &WaitCache::FrameWaitB());
}

TEST(WaitCacheTest, OneOffDurationsCannotGrowItAndTheCommonOnesStay) {
  const auto common = WaitCache::ForSeconds(0.25f);
  const auto oneOff = WaitCache::ForSeconds(1000.0f);
  for (int i = 0; i < 10 * static_cast<int>(WaitCache::kCapacity); ++i) {
    WaitCache::ForSeconds(2000.0f + static_cast<float>(i));
    if (i % 10 == 0) WaitCache::ForSeconds(0.25f);  // asked for now and then
    EXPECT_LE(WaitCache::CachedCount(), WaitCache::kCapacity);
  }
  EXPECT_EQ(WaitCache::CachedCount(), WaitCache::kCapacity);
  EXPECT_EQ(WaitCache::ForSeconds(0.25f), common);
  EXPECT_NE(WaitCache::ForSeconds(1000.0f), oneOff);  // dropped and made again
  EXPECT_EQ(oneOff->seconds, 1000.0f);                // the dropped one still holds
}

}  // namespace
}  // namespace frontend
