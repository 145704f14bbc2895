/*
 * Stores names and texts in a plain vector and answers questions about a request from the engine
 * request of its current attempt. While WebRequest is set, header and progress queries go to it;
 * otherwise headers come from the caller's dictionary and progress reads as zero.
 */
#include "frontend/app/http_request_options.h"

#include <algorithm>

namespace frontend {

void TextDictionary::Set(std::string name, std::string value) {
  for (Entry& e : entries_) {
    if (e.first == name) {
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(name), std::move(value));
}

bool TextDictionary::Remove(std::string_view name) {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.first == name; });
  if (it == entries_.end()) return false;
  // One erase suffices for names added through Set; duplicates passed to the constructor would
  // keep their later entries.
  entries_.erase(it);
  return true;
}

// The pointer leads into entries_, so a Set that appends, a Remove or a Clear can invalidate it.
const std::string* TextDictionary::Find(std::string_view name) const {
  for (const Entry& e : entries_) {
    if (e.first == name) return &e.second;
  }
  return nullptr;
}

void HttpRequestOptions::Abort() {
  if (!WebRequest || Aborted) return;
  // Set before the engine call, so code run by that abort already sees the flag.
  Aborted = true;
  WebRequest->Abort();
  WebRequest.reset();
}

std::optional<std::string> HttpRequestOptions::FindHeader(std::string_view name) const {
  if (WebRequest) {
    std::string value = WebRequest->GetRequestHeader(name);
    // An empty engine value counts as absent, while an empty value in headers_ is returned as
    // present.
    if (value.empty()) return std::nullopt;
    return value;
  }
  if (!headers_) return std::nullopt;
  if (const std::string* value = headers_->Find(name)) return *value;
  return std::nullopt;
}

float HttpRequestOptions::UploadProgress() const {
  return WebRequest ? WebRequest->uploadProgress() : 0.0f;
}
uint64_t HttpRequestOptions::UploadedByteCount() const {
  return WebRequest ? WebRequest->uploadedBytes() : 0;
}
float HttpRequestOptions::DownloadProgress() const {
  return WebRequest ? WebRequest->downloadProgress() : 0.0f;
}
uint64_t HttpRequestOptions::DownloadedByteCount() const {
  return WebRequest ? WebRequest->downloadedBytes() : 0;
}

}  // namespace frontend
