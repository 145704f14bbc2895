#pragma once

// Online data kept in text files: a record fetched once is read back from its file; otherwise it
// is fetched, written to its file and recorded in the store's index.
//
//   std::vector<PairRecord> index = FileBackedFetch::BuildIndex(folder);
//   FileBackedFetch::LoadOrFetch<Definition, Reply>(index, folder, "campaign", 7,
//       [] { return OnlineService::Instance()->GetById(7); },
//       [](const Reply& r) { return r.text; })
//       .Then([](const Definition& d) { ... });
//
// A file is named "<key>_<id>.json". The key is written in a safe character set: ASCII letters,
// digits and '-' stay, every other byte becomes "%XX" (so "/", "..", "\" or NUL in a key never
// reach the file system as such, and the index builder reads the key back unchanged). The
// joined path is checked to stay directly inside the folder; a key or folder that fails the
// check rejects the promise instead of touching any file.
//
// An unreadable or unparsable file is dropped from the index and the record is fetched again;
// a failed write is logged and the caller still gets the value. Main thread only.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/util/promise.h"

namespace frontend {

// One file the store knows to exist.
struct PairRecord {
  std::string key;
  int32_t id = 0;
  friend bool operator==(const PairRecord&, const PairRecord&) = default;
};

class FileBackedFetch {
 public:
  static constexpr std::string_view kExtension = ".json";
  static constexpr char kSeparator = '_';
  // Files larger than this are treated as damaged (cached records are small).
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

  // The key in the safe character set, and back (nothing for a text that is not an encoding).
  static std::string EncodeKey(std::string_view key);
  static std::optional<std::string> DecodeKey(std::string_view encoded);
  // The file of (key, id) inside folder; nothing when the result would not be a plain file name
  // directly inside the folder.
  static std::optional<std::filesystem::path> FilePath(const std::filesystem::path& folder,
                                                       std::string_view key, int32_t id);
  // The index of the files already in folder (names this store did not write are skipped, and
  // each such file of the store's extension is handed to onSkipped when given).
  static std::vector<PairRecord> BuildIndex(
      const std::filesystem::path& folder,
      const std::function<void(const std::filesystem::path&)>& onSkipped = {});

  template <typename TResult, typename TData>
  static Promise<TResult> LoadOrFetch(std::vector<PairRecord>& index,
                                      const std::filesystem::path& folder, const std::string& key,
                                      int32_t id, const std::function<Promise<TData>()>& fetch,
                                      const std::function<std::string(const TData&)>& toText) {
    const std::optional<std::filesystem::path> path = FilePath(folder, key, id);
    if (!path) {
      return Promise<TResult>::Rejected(
          std::make_exception_ptr(std::invalid_argument(kRefusedPathMessage)));
    }
    const auto found = FindRecord(index, key, id);
    if (found != index.end()) {
      try {
        return Promise<TResult>::Resolved(nlohmann::json::parse(ReadFile(*path)).get<TResult>());
      } catch (const std::exception&) {
        // A damaged file: fetch again; the next good fetch overwrites it.
        index.erase(FindRecord(index, key, id));
      }
    }
    if (!fetch) throw std::invalid_argument("FileBackedFetch: no fetch function");
    std::vector<PairRecord>* indexPtr = &index;
    const std::filesystem::path filePath = *path;
    const std::filesystem::path dir = folder;
    return fetch().ThenConvert([indexPtr, filePath, dir, key, id, toText](const TData& data) {
      const std::string text = toText(data);
      TResult value = nlohmann::json::parse(text).get<TResult>();
      Store(*indexPtr, dir, filePath, text, PairRecord{key, id});
      return value;
    });
  }

 private:
  static constexpr const char* kRefusedPathMessage =
      "FileBackedFetch: the cache key does not give a file inside the cache folder";

  static std::vector<PairRecord>::iterator FindRecord(std::vector<PairRecord>& index,
                                                      std::string_view key, int32_t id);
  // Throws on a missing, oversized or unreadable file.
  static std::string ReadFile(const std::filesystem::path& path);
  // Writes the file and appends the record; failures are logged, never thrown.
  static void Store(std::vector<PairRecord>& index, const std::filesystem::path& folder,
                    const std::filesystem::path& path, const std::string& text, PairRecord record);
};

}  // namespace frontend
