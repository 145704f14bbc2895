#pragma once

// The SDK's MD5 text operations: the digest of a text (request signatures, the configuration's
// token check) and of a file, as 32 lower-case hex digits.
//
//   MD5::EncryptUseMDfive("abc")   // "900150983cd24fb0d6963f7d28e17f72"

#include <filesystem>
#include <string>
#include <string_view>

namespace accountsdk {

class MD5 {
 public:
  // The digest of the text's UTF-8 bytes up to the first zero byte.
  static std::string EncryptUseMDfive(std::string_view text);
  // The digest of the file's whole content, read in 256-byte chunks; "ERROR GETTING FILE MD5"
  // when it cannot be opened (or is a folder) or a read fails on the way.
  static std::string FileMD5(const std::filesystem::path& path);
};

}  // namespace accountsdk
