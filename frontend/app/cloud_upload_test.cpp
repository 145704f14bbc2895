/*
 * Checks the slot empty, filled, emptied again and filled with faulty uploaders, reading each
 * outcome through the promise helpers.
 */
#include "frontend/app/cloud_upload.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "testing/engine_fixture/engine_fixture.h"
#include "testing/promise_support/promise_test_support.h"

namespace frontend {
namespace {

using testing_support::RejectionOf;
using testing_support::ValueOf;

class CloudUploadTest : public platform::engine::EngineFixture {};

TEST_F(CloudUploadTest, EmptySlotResolvesAsNotSignedIn) {
  // The first test sets nothing beforehand, so it relies on the slot starting empty.
  EXPECT_FALSE(CloudUpload::HasUploader());
  EXPECT_EQ(ValueOf(CloudUpload::Start()), CloudUploadResult::NotSignedIn);
}

TEST_F(CloudUploadTest, FilledSlotRunsTheUploaderUntilEmptied) {
  int calls = 0;
  CloudUpload::SetUploader([&calls] {
    ++calls;
    return Promise<CloudUploadResult>::Resolved(CloudUploadResult::Uploaded);
  });
  EXPECT_TRUE(CloudUpload::HasUploader());
  EXPECT_EQ(ValueOf(CloudUpload::Start()), CloudUploadResult::Uploaded);
  EXPECT_EQ(calls, 1);
  // A null std::function converts to false, which is what Start tests; the unchanged count of 1
  // below shows that the old uploader was not run again.
  CloudUpload::SetUploader(nullptr);
  EXPECT_EQ(ValueOf(CloudUpload::Start()), CloudUploadResult::NotSignedIn);
  EXPECT_EQ(calls, 1);
}

TEST_F(CloudUploadTest, FaultyUploaderGivesRejectedPromise) {
  CloudUpload::SetUploader(
      []() -> Promise<CloudUploadResult> { throw std::runtime_error("down"); });
  EXPECT_EQ(RejectionOf(CloudUpload::Start()), "down");
  // A promise built from nullptr tests as false, so Start throws its own error and catches it into
  // the rejection.
  CloudUpload::SetUploader([] { return Promise<CloudUploadResult>(nullptr); });
  EXPECT_EQ(RejectionOf(CloudUpload::Start()), "the cloud uploader returned no promise");
}

}  // namespace
}  // namespace frontend
