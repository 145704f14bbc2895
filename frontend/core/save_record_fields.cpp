/*
 * Checks the header text that opens a save record and throws when it is not the format's own,
 * quoting the found text shortened and escaped.
 */
#include "frontend/core/save_record_fields.h"

#include <cstdio>
#include <string>

namespace frontend {
namespace {

// At most this much of a wrong header goes into the message, printable ASCII as it stands.
constexpr std::size_t kShownHeaderBytes = 40;

std::string Shown(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < kShownHeaderBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Backslash and quote are escaped too, so the quoted text in the message cannot be misread.
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
      out.push_back(static_cast<char>(c));
    } else {
      // Room for four characters, such as \x0a, and the terminating zero.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  // The limit counts input bytes: 40 unprintable ones show as 160 characters.
  if (text.size() > kShownHeaderBytes) out += "...";
  return out;
}

}  // namespace

void ReadSaveHeader(BinaryReader& reader, const SaveRecordFormat& format) {
  const std::string header = reader.ReadString();
  if (header != format.Header) {
    throw BinaryReadException("not a " + std::string(format.Name) + " record: the header is \"" +
                              Shown(header) + "\", expected \"" + std::string(format.Header) +
                              "\"");
  }
}

}  // namespace frontend
