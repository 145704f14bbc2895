/*
 * Holds one text or one image for the whole process, with a counter of writes. Each setter stores
 * its own form, clears the other and then counts. Content is read and set on the main thread,
 * which takes the place of a lock.
 */
#include "platform/phone/pasteboard.h"

#include <utility>

#include "platform/phone/image.h"
#include "platform/phone/ui_thread.h"

namespace platform::phone {

Pasteboard& Pasteboard::General() {
  static Pasteboard* general = new Pasteboard();
  return *general;
}

std::optional<std::string> Pasteboard::String() const {
  RequireMainThread("Pasteboard::String");
  return string_;
}

void Pasteboard::SetString(std::string text) {
  RequireMainThread("Pasteboard::SetString");
  string_ = std::move(text);
  image_.reset();
  ++changeCount_;
}

std::shared_ptr<const Image> Pasteboard::GetImage() const {
  RequireMainThread("Pasteboard::GetImage");
  return image_;
}

void Pasteboard::SetImage(std::shared_ptr<const Image> image) {
  RequireMainThread("Pasteboard::SetImage");
  image_ = std::move(image);
  string_.reset();
  // A null image counts as a write too, though it leaves the pasteboard empty.
  ++changeCount_;
}

void Pasteboard::ResetForTesting() {
  string_.reset();
  image_.reset();
  changeCount_ = 0;
}

}  // namespace platform::phone
