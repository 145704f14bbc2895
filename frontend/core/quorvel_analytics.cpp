/*
 * Turns the three event forms into one Report call, asking for the current channel each time, so
 * events move from the log to the SDK channel once the region is known.
 */
#include "frontend/core/quorvel_analytics.h"

#include <nlohmann/json.hpp>

#include "frontend/core/quorvel_event_channel.h"

namespace frontend {

void QuorvelAnalytics::LogEvent(const std::string& eventName, const EventParameters& parameters) {
  std::string json;
  if (!parameters.empty()) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) object[key] = value;
    // The replace handler substitutes invalid UTF-8 in a value, where the default one would throw.
    json = object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  QuorvelEventChannel::Current()->Report(eventName, json);
}

void QuorvelAnalytics::LogEvent(const std::string& eventName, const std::string&,
                                const std::string& value) {
  QuorvelEventChannel::Current()->Report(eventName, value);
}

void QuorvelAnalytics::LogEvent(const std::string& eventName) {
  QuorvelEventChannel::Current()->Report(eventName, std::string());
}

}  // namespace frontend
