#include "platform/vendors/attribution_client.h"

namespace platform::vendors {

std::optional<PurchaseEvent> RecordingAttributionClient::MakePurchaseEvent() {
  Record("makePurchaseEvent");
  const auto answer = Answer("makePurchaseEvent");
  if (answer && (answer->is_null() || (answer->is_boolean() && !answer->get<bool>()))) {
    return std::nullopt;
  }
  return PurchaseEvent{};
}

void RecordingAttributionClient::Send(const PurchaseEvent& event) {
  Record("send", {{"name", event.name},
                  {"price", event.price},
                  {"orderId", event.orderId},
                  {"currency", event.currency},
                  {"quantity", event.quantity},
                  {"date", event.date}});
}

}  // namespace platform::vendors
