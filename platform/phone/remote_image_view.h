#pragma once

// An image view whose picture comes from an address: `Load(url)` fetches it through the shared
// URL session and shows it on the main thread when it arrives. The newest `Load` wins: a reply
// to an earlier one (still in flight when the next began) is dropped, and its transfer
// cancelled, so a quick second request never ends under the first one's picture.
//
//   auto captcha = std::make_shared<RemoteImageView>();
//   captcha->Load("https://member.svc.test/captcha/get.do?id=17000000001234567");
//
// Pictures are kept in one process-wide cache of the last kCacheEntries addresses (least
// recently used goes first); a cached address shows at once. Only a 2xx reply whose body is a
// PNG the image decoder takes replaces the picture; a failure keeps the one on screen. Main
// thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/phone/image_view.h"

namespace platform::phone {

class UrlSessionDataTask;

class RemoteImageView : public ImageView {
 public:
  static constexpr std::size_t kCacheEntries = 32;
  // Seconds a picture may take.
  static constexpr double kTimeout = 10;

  RemoteImageView();
  ~RemoteImageView() override;
  const char* ClassName() const override { return "RemoteImageView"; }

  void Load(const std::string& url);
  // The address of the newest Load ("" before the first).
  const std::string& Url() const { return url_; }
  // Whether the newest Load still waits for its picture.
  bool Loading() const;

  static void ClearCacheForTesting();
  static std::size_t CacheSizeForTesting();

 private:
  struct Pending;
  void Finish(uint64_t generation, std::shared_ptr<const Image> image);

  std::string url_;
  uint64_t generation_ = 0;
  // Outlives the view only as far as the transfer's completion, which then finds it detached.
  std::shared_ptr<Pending> pending_;
};

}  // namespace platform::phone
