#pragma once

// The attribution service's client, as the SDK's attribution bridge calls it; and its stand-in
// (service name "attribution"), which records every call and makes a purchase event unless its
// script or the setting "vendors.attribution.makePurchaseEvent" is false.
//
//   auto& client = Registry::Get().Attribution();
//   client.Start(appId);
//   client.SendCustomEvent("Open", "Open");

#include <optional>
#include <string>

#include "platform/phone/types.h"
#include "platform/vendors/stand_in.h"

namespace platform::vendors {

struct PurchaseEvent {
  std::string name;
  std::string price;
  std::string orderId;
  std::string currency;
  double quantity = 0;
  // Seconds since 1970.
  double date = 0;
};

class AttributionClient {
 public:
  virtual ~AttributionClient() = default;
  virtual void SetTrackingTransparencyEnabled(bool enabled) = 0;
  virtual void Start(const std::string& appId) = 0;
  virtual void SendCustomEvent(const std::string& name, const std::string& info) = 0;
  virtual void SendCustomEvent(const std::string& name, const platform::phone::Value& info) = 0;
  // A new event of the standard purchase type, or nothing when the client makes none.
  virtual std::optional<PurchaseEvent> MakePurchaseEvent() = 0;
  virtual void Send(const PurchaseEvent& event) = 0;
};

class RecordingAttributionClient final : public AttributionClient, public StandIn {
 public:
  RecordingAttributionClient() : StandIn("attribution") {}
  void SetTrackingTransparencyEnabled(bool enabled) override {
    Record("setTrackingTransparencyEnabled", enabled);
  }
  void Start(const std::string& appId) override { Record("start", appId); }
  void SendCustomEvent(const std::string& name, const std::string& info) override {
    Record("sendCustomEvent", {{"name", name}, {"info", info}});
  }
  void SendCustomEvent(const std::string& name, const platform::phone::Value& info) override {
    Record("sendCustomEvent", {{"name", name}, {"info", info}});
  }
  std::optional<PurchaseEvent> MakePurchaseEvent() override;
  void Send(const PurchaseEvent& event) override;
};

}  // namespace platform::vendors
