#pragma once
// Screen views, events and the crash reporter's log, sent through the host activity. Every event
// also leaves one crash-log line "category _ action _ label", so a crash report shows what the
// player last did.
#include <string>

class Analytics {
 public:
  static void SendScreen(const std::string& name);
  static void SendEvent(const std::string& category, const std::string& action, const std::string& label,
                        const int& value);
  static void SendCrashlyticsLog(const std::string& line);

  // The platform calls behind the facade.
  class Impl {
   public:
    static void sendScreen(const std::string& name);
    static void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                          int value);
    static void sendCrashlyticsLog(const std::string& line);
  };
};
