/*
 * Collects fields in the order they are added and turns them into a request body and the
 * Content-Type that matches it. The first binary field sets containsFiles_, and data() and
 * headers() both choose their format by that flag. They must therefore be read from the same state
 * of the form: a file added between the two calls would pair a URL-encoded body with a multipart
 * header.
 */
#include "platform/engine/web/www_form.h"

#include "platform/engine/web/web_request.h"

namespace platform::engine {

// Drawn once, so that headers() and repeated calls of data() name the same boundary.
WWWForm::WWWForm() {
  const std::vector<uint8_t> boundary = WebRequest::GenerateBoundary();
  boundary_.assign(boundary.begin(), boundary.end());
}

void WWWForm::AddField(std::string name, std::string_view value) {
  fields_.push_back({std::move(name), {value.begin(), value.end()}, {}, {}, false});
}

void WWWForm::AddField(std::string name, int32_t value) {
  AddField(std::move(name), std::to_string(value));
}

void WWWForm::AddBinaryData(std::string fieldName, std::vector<uint8_t> contents,
                            std::string fileName, std::string mimeType) {
  if (mimeType.empty()) mimeType = "application/octet-stream";
  fields_.push_back(
      {std::move(fieldName), std::move(contents), std::move(fileName), std::move(mimeType), true});
  containsFiles_ = true;
}

std::vector<uint8_t> WWWForm::data() const {
  if (!containsFiles_) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Field& f : fields_) {
      pairs.emplace_back(f.name, std::string(f.contents.begin(), f.contents.end()));
    }
    return WebRequest::SerializeSimpleForm(pairs);
  }
  MultipartSections sections;
  for (const Field& f : fields_) {
    if (f.binary) {
      sections.push_back(
          std::make_shared<MultipartFormFileSection>(f.name, f.contents, f.fileName, f.mimeType));
    } else {
      sections.push_back(std::make_shared<MultipartFormDataSection>(
          f.name, f.contents, "text/plain; charset=\"utf-8\""));
    }
  }
  const std::vector<uint8_t> boundary(boundary_.begin(), boundary_.end());
  std::vector<uint8_t> out = WebRequest::SerializeFormSections(sections, boundary);
  // The serialised sections end after the last part; this line, with its trailing dashes, tells
  // the reader that no part follows.
  const std::string closing = "--" + boundary_ + "--\r\n";
  out.insert(out.end(), closing.begin(), closing.end());
  return out;
}

std::map<std::string, std::string> WWWForm::headers() const {
  if (!containsFiles_) return {{"Content-Type", "application/x-www-form-urlencoded"}};
  return {{"Content-Type", "multipart/form-data; boundary=\"" + boundary_ + "\""}};
}

}  // namespace platform::engine
