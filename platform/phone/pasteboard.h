#pragma once

// The general pasteboard, as far as texts and images go: what a copy puts there and a paste
// (or another application that is handed the pasteboard's name) would read. It holds one item:
// setting a text drops the image and the other way round. Main thread only, as the views that
// use it.
//
//   Pasteboard::General().SetString("QV-12345");
//   std::optional<std::string> copied = Pasteboard::General().String();
//   Pasteboard::General().SetImage(photo);   // then hand Pasteboard::General().Name() on

#include <memory>
#include <optional>
#include <string>

namespace platform::phone {

class Image;

class Pasteboard {
 public:
  static constexpr const char* kGeneralName = "general";

  static Pasteboard& General();

  // The name by which another application finds this pasteboard.
  const std::string& Name() const { return name_; }
  // The text on the pasteboard, or nothing.
  std::optional<std::string> String() const;
  void SetString(std::string text);
  // The image on the pasteboard, or nullptr; setting nullptr empties the pasteboard.
  std::shared_ptr<const Image> GetImage() const;
  void SetImage(std::shared_ptr<const Image> image);
  // Counts every write (tests).
  unsigned long ChangeCount() const { return changeCount_; }
  void ResetForTesting();

 private:
  Pasteboard() = default;
  std::string name_ = kGeneralName;
  std::optional<std::string> string_;
  std::shared_ptr<const Image> image_;
  unsigned long changeCount_ = 0;
};

}  // namespace platform::phone
