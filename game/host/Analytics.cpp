#include "game/host/Analytics.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "game/host/HostBridge.h"

namespace {

constexpr size_t kLineBuffer = 256;

// Appends `part` to the zero-filled buffer, keeping the last byte for the terminator. A part that
// does not fit is cut before the first UTF-8 character that would cross the end (the line the
// crash reporter gets stays valid text) and ends the line: returns false.
bool append(char (&buffer)[kLineBuffer], size_t& used, std::string_view part) {
  size_t room = kLineBuffer - 1 - used;
  size_t take = std::min(room, part.size());
  if (take < part.size()) {
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (take > 0 && (static_cast<unsigned char>(part[take]) & 0xC0) == 0x80) --take;
  }
  std::memcpy(buffer + used, part.data(), take);
  used += take;
  return take == part.size();
}

std::string crashLogLine(const std::string& category, const std::string& action, const std::string& label) {
  char buffer[kLineBuffer] = {};
  size_t used = 0;
  for (std::string_view part : {std::string_view(category), std::string_view(" _ "), std::string_view(action),
                                std::string_view(" _ "), std::string_view(label)})
    if (!append(buffer, used, part)) break;
  return std::string(buffer, used);
}

}  // namespace

void Analytics::SendScreen(const std::string& name) { Impl::sendScreen(name); }

void Analytics::SendEvent(const std::string& category, const std::string& action, const std::string& label,
                          const int& value) {
  Impl::sendEvent(category, action, label, value);
  SendCrashlyticsLog(crashLogLine(category, action, label));
}

void Analytics::SendCrashlyticsLog(const std::string& line) { Impl::sendCrashlyticsLog(line); }

void Analytics::Impl::sendScreen(const std::string& name) { jarbloom::HostBridge::current()->sendAnalyticsScreen(name); }

void Analytics::Impl::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                                int value) {
  jarbloom::HostBridge::current()->sendAnalyticsEvent(category, action, label, value);
}

void Analytics::Impl::sendCrashlyticsLog(const std::string& line) { jarbloom::HostBridge::current()->SendCrashlyticsLog(line); }
