#pragma once
// The page's host: the desktop host's adverts, videos and analytics as they are, and each post
// also offered to the player as a phone's page would (web/save-fs.js: the Web Share API where the
// browser has it, else the photo as a download). What the desktop host keeps on disk goes to the
// page's memory, not to the save in the browser's storage.
#include <memory>
#include <string>

#include "desktop/DesktopHost.h"

namespace jb {

class WebHost final : public DesktopHost {
 public:
  WebHost();
  void tweet(const std::string& imagePath, const std::string& text, int shareKind, bool reward) override;
};

std::shared_ptr<WebHost> installWebHost();

}  // namespace jb
