#pragma once

// SaveSection: the campaign screen's saved section of a level in progress, kept in the front
// end's save files: five values, entries, and the stored form of the round's offers. The
// meaning of the unnamed values is the front end's.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "simulation/campaign/priced_offer.h"

namespace simulation {

struct IntFieldsRecord {
  int32_t ValueA = 0;
  int32_t ValueB = 0;
  int32_t ValueC = 0;
  int32_t ValueD = 0;

  friend bool operator==(const IntFieldsRecord&, const IntFieldsRecord&) = default;
};

struct SaveSectionEntry {
  int32_t Value = 0;
  int32_t Id = 0;
  int32_t ValueA = 0;
  int32_t ValueB = 0;
  int32_t ValueC = 0;
  int32_t ValueD = 0;
  // Stored from record version 2.
  int32_t ValueE = 0;
  std::vector<std::string> Texts;
  int32_t ValueF = 0;
  std::vector<IntFieldsRecord> Items;
  int32_t ValueG = 0;
  int32_t ValueH = 0;
  // Stored from record version 4.
  std::vector<int32_t> IntList;
  int32_t ValueI = 0;
  std::string Text;

  friend bool operator==(const SaveSectionEntry&, const SaveSectionEntry&) = default;
};

// The stored form of a PricedOffer.
struct StoredOffer {
  // The offer again, made from its template (the one TemplateKey names) for the stage index:
  // the price is computed afresh. Throws what the PricedOffer constructor throws for a variant
  // or a number of draws the template does not have (save_section.cpp).
  PricedOffer ToPricedOffer(const OfferTemplate& offerTemplate, int32_t stageIndex) const;

  int32_t Number = 0;
  // Raw FixedQ16.
  int32_t Draw = 0;
  int32_t Variant = 0;
  // Raw FixedQ16 values.
  std::vector<int32_t> EffectDraws;
  std::string TemplateKey;

  friend bool operator==(const StoredOffer&, const StoredOffer&) = default;
};

struct SaveSection {
  int32_t ValueA = 0;
  int32_t ValueB = 0;
  int32_t ValueC = 0;
  int32_t ValueD = 0;
  // Stored from record version 3.
  int32_t ValueE = 0;
  // Stored from record version 4.
  std::vector<StoredOffer> Offers;
  std::vector<SaveSectionEntry> Entries;

  // The first entry with this id, or null.
  const SaveSectionEntry* FindEntry(int32_t id) const {
    for (const SaveSectionEntry& entry : Entries) {
      if (entry.Id == id) return &entry;
    }
    return nullptr;
  }
  SaveSectionEntry* FindEntry(int32_t id) {
    return const_cast<SaveSectionEntry*>(std::as_const(*this).FindEntry(id));
  }

  friend bool operator==(const SaveSection&, const SaveSection&) = default;
};

}  // namespace simulation
