#include "web/WebHost.h"

#include <emscripten.h>

#include "game/host/HostBridge.h"

namespace jb {
namespace {

DesktopHost::Settings pageSettings() {
  DesktopHost::Settings settings;
  // Absolute: outside the save folder, which is copied to the browser's storage at every commit.
  settings.sharesFolder = "/tmp/jarbloom-shares";
  settings.analyticsFile = "/tmp/jarbloom-analytics.jsonl";
  return settings;
}

}  // namespace

WebHost::WebHost() : DesktopHost(pageSettings()) {}

void WebHost::tweet(const std::string& imagePath, const std::string& text, int shareKind, bool reward) {
  DesktopHost::tweet(imagePath, text, shareKind, reward);
  EM_ASM({ if (Module.jbOfferPost) Module.jbOfferPost(UTF8ToString($0), UTF8ToString($1)); }, imagePath.c_str(),
         text.c_str());
}

std::shared_ptr<WebHost> installWebHost() {
  auto host = std::make_shared<WebHost>();
  jarbloom::HostBridge::install(host);
  return host;
}

}  // namespace jb
