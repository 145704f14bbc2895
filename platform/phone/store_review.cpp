#include "platform/phone/store_review.h"

#include <atomic>

#include "platform/phone/settings.h"

namespace platform::phone {
namespace {
std::atomic<uint64_t> g_requests{0};
}  // namespace

bool StoreReview::Available() { return Settings::Get().Bool("app.store_review", true); }

void StoreReview::RequestReview() { ++g_requests; }

uint64_t StoreReview::RequestCount() { return g_requests.load(); }

void StoreReview::ResetForTesting() { g_requests = 0; }

}  // namespace platform::phone
