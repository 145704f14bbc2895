#pragma once

// A form to post: text fields and binary fields. While it holds only text fields its body is
// URL-encoded (application/x-www-form-urlencoded); once a binary field is added it is
// multipart/form-data with a boundary the form draws itself, announced in quotes in its
// Content-Type header (`multipart/form-data; boundary="..."`).
//
//   WWWForm form;
//   form.AddField("kind", "report");
//   form.AddBinaryData("log", bytes, "log.txt", "text/plain");
//   auto request = WebRequest::Post(url, form);   // its data() and headers()

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::engine {

class WWWForm {
 public:
  WWWForm();

  void AddField(std::string name, std::string_view value);
  void AddField(std::string name, int32_t value);
  // An empty file name sends none; an empty type sends application/octet-stream.
  void AddBinaryData(std::string fieldName, std::vector<uint8_t> contents,
                     std::string fileName = {}, std::string mimeType = {});

  // The body as it would be posted now.
  std::vector<uint8_t> data() const;
  // The headers to post it with: Content-Type.
  std::map<std::string, std::string> headers() const;
  const std::string& boundary() const { return boundary_; }

 private:
  struct Field {
    std::string name;
    std::vector<uint8_t> contents;
    std::string fileName;
    std::string mimeType;
    bool binary = false;
  };
  std::vector<Field> fields_;
  std::string boundary_;
  bool containsFiles_ = false;
};

}  // namespace platform::engine
