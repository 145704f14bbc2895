#pragma once

// The local side of the sensitive-word filter: it keeps the word lists up to date from the
// online list configuration, downloads the encrypted list files into Documents/"encsensitive",
// builds the two engines (names and chat) from them, or from the lists delivered with the
// application when no download is there or one of an update's downloads failed, and masks
// texts with the engines.
//
//   auto& helper = WordFilterHelper::ShareInstance();
//   helper.LoadConfig();                   // returns at once; the update ends in one build
//   std::string masked = helper.Filter("a text", "1");   // "1" chat, "2" names, "3" ""
//
// An update fetches the configuration ({"ver", "path": {member: address}}); it downloads when
// no version is stored ("SENTIVE_VER"), the configuration has none, or the stored one is lower,
// and stores the configuration's version before downloading. Members whose name holds
// "channel" are ignored, and so is a file name (the address after its last "/") outside
// [A-Za-z0-9._-]+ or "." or "..": names from outside never reach the file system otherwise.
// Each update counts its own downloads; after its last one the build runs once. An update with
// nothing to download builds at once from what the device has.
//
// Lists are decrypted in memory with the deployment's list key ("sdk.wordlist_key"; AES-128-
// CBC, the key as IV, Base64 text) and never written in the clear; a file that cannot be read,
// decrypted or read as UTF-8 is skipped. Builds only add words. Builds and filterings are
// serialised; a filtering during a build waits for it. Any thread; the update's work runs on
// the URL session's threads.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/phone/types.h"

namespace accountsdk {

class CWordFilter;

class AesHelper {
 public:
  // Base64 (the SDK's lenient reading) → AES-128-CBC under the key's UTF-8 bytes (at most 16,
  // zero-filled) as key and IV → UTF-8 text; nothing when any step fails.
  static std::optional<std::string> AesDecrypt(std::string_view base64, std::string_view key);
};

class WordFilterHelper : public std::enable_shared_from_this<WordFilterHelper> {
 public:
  static constexpr const char* kVersionKey = "SENTIVE_VER";
  static constexpr const char* kDownloadFolder = "encsensitive";
  static constexpr const char* kDeliveredFolder = "QVBundle.bundle/Contents/Resources/sensitive";
  static constexpr double kTimeoutSeconds = 10;
  static constexpr std::size_t kMaxConfigBytes = 1 << 20;

  // The one helper over the process-wide engines.
  static WordFilterHelper& ShareInstance();
  static std::shared_ptr<WordFilterHelper> Shared();
  // A helper with engines of its own and another delivered folder (tests).
  static std::shared_ptr<WordFilterHelper> MakeForTesting(std::filesystem::path delivered);
  ~WordFilterHelper();

  void LoadConfig();
  // The text masked by the type's engine: "1" chat, "2" names, "3" the empty text, any other
  // type the text unchanged.
  std::string Filter(const std::string& text, const std::string& type);
  // Whether both engines have been built from a list folder.
  bool LoadFilesSuccess() const;
  // Builds finished (tests and the log wait on it).
  uint64_t Builds() const;

  // The builds: from the downloads, else the delivered lists; from the delivered lists.
  void LoadFiles();
  bool LoadLocalFiles();
  // The decrypted lists of a folder's files by name; nothing when the folder is missing or has
  // no entries.
  std::optional<std::map<std::string, std::string>> DecryptFolder(
      const std::filesystem::path& folder) const;
  // Whether a file name from outside may be used.
  static bool IsSafeFileName(std::string_view name);
  // The configuration's list files to download: (address, file name) of every "path" member
  // whose name does not hold "channel", whose address is a text and whose file name is safe.
  static std::vector<std::pair<std::string, std::string>> EligibleFiles(
      const platform::phone::Value& config);
  // The file name of a download address (after its last "/").
  static std::string FileNameOf(std::string_view address);

 private:
  struct Update;
  WordFilterHelper(CWordFilter* names, CWordFilter* chat, std::filesystem::path delivered);
  void OnConfig(const std::optional<platform::phone::Bytes>& body);
  void Download(const std::shared_ptr<Update>& update, const std::string& address,
                const std::string& fileName);
  void ShouldLoadAll(const std::shared_ptr<Update>& update);
  bool LoadLists(const std::map<std::string, std::string>& lists);
  bool SaveData(const platform::phone::Bytes& data, const std::string& fileName);
  void Get(const std::string& address,
           std::function<void(std::optional<platform::phone::Bytes>)> done);

  std::unique_ptr<CWordFilter> ownNames_;
  std::unique_ptr<CWordFilter> ownChat_;
  CWordFilter* names_;
  CWordFilter* chat_;
  std::filesystem::path delivered_;
  // Serialises builds and filterings.
  mutable std::mutex engines_;
  std::atomic<bool> loadFilesSuccess_{false};
  std::atomic<uint64_t> builds_{0};
};

}  // namespace accountsdk
