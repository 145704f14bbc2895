// WebRequest's URL escaping and the serialisation of simple and multipart forms.

#include <random>

#include "platform/engine/web/web_request.h"

namespace platform::engine {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The characters EscapeURL copies unchanged. The ranges are spelled out, so the result does not
// depend on the C locale.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

// The value of one hex digit in either case, or -1, which UnEscapeURL tests for before it combines
// two digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void Append(std::vector<uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// A name or file name inside a quoted header parameter: '"', CR and LF percent-encoded, so
// that no field can close the quotes or start a header of its own.
std::string QuotedParameter(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') {
      out += "%22";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

// A content type is a single header value: line breaks are dropped.
std::string SingleLine(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '\r' && c != '\n' && c != '\0') out += c;
  }
  return out;
}

}  // namespace

std::string WebRequest::EscapeURL(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Without the cast a byte above 0x7F could be negative and index outside kHex. Byte 0xC3 gives
    // 0xC3 >> 4 = 12 and 0xC3 & 0x0F = 3, so "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string WebRequest::UnEscapeURL(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Form encoding writes a space as '+'. EscapeURL writes "%20" and turns a real plus into
    // "%2B", so its output still comes back unchanged.
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
               HexValue(text[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, 'A'; the loop's own step then passes the last digit. A '%'
      // without two hex digits after it is copied as it stands, so "50%" stays "50%".
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<uint8_t> WebRequest::GenerateBoundary() {
  static constexpr char kAlphabet[] =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // One generator per thread, seeded on the thread's first call, so no lock is needed.
  thread_local std::mt19937 generator{std::random_device{}()};
  // Both bounds are inclusive. The array holds 62 characters and the terminating zero, so the last
  // index to pick is 63 - 2 = 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
  std::vector<uint8_t> boundary(40);
  for (uint8_t& c : boundary) c = static_cast<uint8_t>(kAlphabet[pick(generator)]);
  return boundary;
}

// Writes the parts but not the closing delimiter: the caller appends "--boundary--" itself, as the
// multipart Post does. The boundary has to be the one announced in the request's Content-Type.
std::vector<uint8_t> WebRequest::SerializeFormSections(const MultipartSections& sections,
                                                       const std::vector<uint8_t>& boundary) {
  const std::string_view mark(reinterpret_cast<const char*>(boundary.data()), boundary.size());
  std::vector<uint8_t> out;
  for (const auto& section : sections) {
    // A null section is skipped and leaves no empty part behind.
    if (!section) continue;
    Append(out, "--");
    Append(out, mark);
    Append(out, "\r\nContent-Disposition: form-data; name=");
    Append(out, QuotedParameter(section->sectionName()));
    if (!section->fileName().empty()) {
      Append(out, "; filename=");
      Append(out, QuotedParameter(section->fileName()));
    }
    Append(out, "\r\n");
    if (!section->contentType().empty()) {
      Append(out, "Content-Type: ");
      Append(out, SingleLine(section->contentType()));
      Append(out, "\r\n");
    }
    // The blank line ends the part's headers; it is needed even when no Content-Type was written.
    Append(out, "\r\n");
    out.insert(out.end(), section->sectionData().begin(), section->sectionData().end());
    // This line break belongs to the delimiter that follows, not to the section's data.
    Append(out, "\r\n");
  }
  return out;
}

std::vector<uint8_t> WebRequest::SerializeSimpleForm(
    const std::vector<std::pair<std::string, std::string>>& fields) {
  std::vector<uint8_t> out;
  for (const auto& [name, value] : fields) {
    // Each field writes at least its '=', so the output is empty only before the first one, even
    // if that field's name and value are both empty.
    if (!out.empty()) out.push_back('&');
    Append(out, EscapeURL(name));
    out.push_back('=');
    Append(out, EscapeURL(value));
  }
  return out;
}

MultipartFormDataSection::MultipartFormDataSection(std::string name, std::string_view value,
                                                   std::string contentType)
    : name_(std::move(name)),
      data_(value.begin(), value.end()),
      contentType_(std::move(contentType)) {}

MultipartFormDataSection::MultipartFormDataSection(std::string name, std::vector<uint8_t> data,
                                                   std::string contentType)
    : name_(std::move(name)), data_(std::move(data)), contentType_(std::move(contentType)) {}

// Unlike a data section, a file section without a content type is given the generic binary one.
MultipartFormFileSection::MultipartFormFileSection(std::string name, std::vector<uint8_t> data,
                                                   std::string fileName, std::string contentType)
    : name_(std::move(name)),
      data_(std::move(data)),
      fileName_(std::move(fileName)),
      contentType_(contentType.empty() ? "application/octet-stream" : std::move(contentType)) {}

}  // namespace platform::engine
