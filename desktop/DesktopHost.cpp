/*
 * Stands in for a phone's advert, video, share and analytics services on the desktop. Adverts and
 * videos become nodes in the director's overlay: overlay() finds or makes the root, fullScreenCard
 * and addCloseButton build a card for it, and closeCard hides the card at once and removes it
 * later. The queries banner(), card() and isVideoPlaying() read that same tree, so a node's
 * visibility is the state they share. Shares and analytics go to files under the writable folder.
 * Rewards and card removal pass through MainThreadQueue, which has to be drained for either to
 * happen.
 */
#include "desktop/DesktopHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/input/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/system/FileUtils.h"
#include "engine/system/GameClock.h"
#include "engine/system/Log.h"
#include "engine/system/MainThreadQueue.h"
#include "engine/text/Label.h"
#include "game/host/HostCallbacks.h"
#include "game/text/Strings.h"

namespace jb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFont = "fonts/rounded-mplus-1c-heavy.ttf";
// Names the countdown's schedule, so that closeCard can cancel it by the same key that showVideo
// used.
const std::string kVideoTick = "host.video.tick";
// Cards above the banner; a later card above an earlier one.
constexpr int kBannerZ = 0;
constexpr int kCardZ = 10;

// Tests in the node's own space, where its box starts at (0, 0), so the node's position and its
// parents' are already accounted for.
bool inside(const Node& node, Vec2 world) {
  Vec2 p = node.convertToNodeSpace(world);
  return Rect(Vec2{}, node.getContentSize()).containsPoint(p);
}

// A card leaves the screen at once (hidden, so it no longer takes touches) and the tree between
// frames: it may be closing from inside one of its own touch callbacks.
void closeCard(const NodePtr& card) {
  // The close buttons pass weak.lock(), which is null once the card is gone.
  if (!card) return;
  card->setVisible(false);
  // Stops a video's countdown, so a card closed early cannot run on to its reward. An advert card
  // has nothing scheduled under this key.
  card->unschedule(kVideoTick);
  // Held weakly: if the overlay is dropped before the queue runs, there is nothing left to remove.
  MainThreadQueue::post([weak = std::weak_ptr<Node>(card)] {
    if (auto c = weak.lock()) c->removeFromParent();
  });
}

std::shared_ptr<Label> caption(const std::string& text, float size, Vec2 at) {
  auto label = Label::createWithTTF(text, kFont, size);
  label->setAnchorPoint({0.5f, 0.5f});
  label->setPosition(at);
  return label;
}

// A full-screen card that takes every touch and every zoom meant for the game below it.
std::shared_ptr<LayerColor> fullScreenCard(const std::string& name, Color4B colour) {
  auto card = LayerColor::create(colour);
  card->setName(name);
  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  std::weak_ptr<Node> weak = card;
  // The touch is claimed only while the card shows. A closed card stays in the tree until the
  // queue runs, and must let touches through to the game meanwhile.
  listener->onTouchBegan = [weak](Touch&) {
    auto c = weak.lock();
    return c && c->isVisibleInTree();
  };
  listener->onZoom = [weak](Vec2, float) {
    auto c = weak.lock();
    return c && c->isVisibleInTree();
  };
  card->addTouchListener(listener);
  return card;
}

// The close button in the card's top right corner; a release over it runs `onClose`.
void addCloseButton(const NodePtr& card, std::function<void()> onClose) {
  const Size screen = card->getContentSize();
  auto button = LayerColor::create({255, 255, 255, 235}, 72, 36);
  button->setName(DesktopHost::kCloseButton);
  button->setPosition(screen.width - 72 - 10, screen.height - 36 - 10);
  auto label = caption(jarbloom::tr("message.advert.close"), 16, {36, 18});
  label->setTextColor(Color4B{40, 40, 40, 255});
  button->addChild(label);

  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  std::weak_ptr<Node> weak = button;
  listener->onTouchBegan = [weak](Touch& touch) {
    auto b = weak.lock();
    return b && b->isVisibleInTree() && inside(*b, touch.getLocation());
  };
  // Position and visibility are tested again on release, so sliding off the button before letting
  // go cancels the close.
  listener->onTouchEnded = [weak, onClose = std::move(onClose)](Touch& touch) {
    auto b = weak.lock();
    if (b && b->isVisibleInTree() && inside(*b, touch.getLocation())) onClose();
  };
  button->addTouchListener(listener);
  card->addChild(button, 1);
}

// One more than the highest number in use, whatever the extension: with post-0001.jpg and
// post-0003.txt the result is 4, so gaps are not refilled. A folder that is empty or cannot be
// read gives 1.
int nextPostNumber(const fs::path& dir) {
  static const std::regex kPost(R"(post-(\d+)\..*)");
  int highest = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::smatch match;
    std::string name = it->path().filename().string();
    if (std::regex_match(name, match, kPost)) highest = std::max(highest, std::stoi(match[1].str()));
  }
  return highest + 1;
}

}  // namespace

DesktopHost::DesktopHost() : DesktopHost(Settings{}) {}

DesktopHost::DesktopHost(Settings settings) : settings_(std::move(settings)) {}

// Gives the director's overlay only if it is the one this host last used; unlike overlay(), it
// creates nothing, so the const queries have no side effect on the scene.
NodePtr DesktopHost::overlayIfPresent() const {
  NodePtr current = Director::shared().getOverlay();
  return current && current == overlay_.lock() ? current : nullptr;
}

NodePtr DesktopHost::overlay() {
  auto& director = Director::shared();
  NodePtr current = director.getOverlay();
  if (!current) {
    // The director drops its overlay when it is reset: a new one is made on demand.
    current = Node::create();
    current->setName("host.overlay");
    current->setContentSize(director.getVisibleSize());
    director.setOverlay(current);
  }
  // An overlay that was already set is adopted as well. The weak pointer leaves ownership with the
  // director, so a reset there really frees the node.
  overlay_ = current;
  return current;
}

Rect DesktopHost::bannerRect(int position) {
  const Size screen = Director::shared().getVisibleSize();
  if (position == 1) return {0, 0, screen.width, kBannerHeight};
  // The origin is the lower left corner and y grows upwards: on a 568-high screen this is 568 - 55
  // - 50 = 463, so the strip covers 463 to 513.
  return {0, screen.height - kRoomHeaderHeight - kBannerHeight, screen.width, kBannerHeight};
}

NodePtr DesktopHost::banner() const {
  NodePtr root = overlayIfPresent();
  if (!root) return nullptr;
  NodePtr strip = root->getChildByName(kBanner);
  return strip && strip->isVisible() ? strip : nullptr;
}

NodePtr DesktopHost::card() const {
  NodePtr root = overlayIfPresent();
  if (!root) return nullptr;
  // The reverse walk below finds the topmost card only if the children are in drawing order.
  root->sortChildren();
  const auto& children = root->getChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const NodePtr& child = *it;
    // Closed cards waiting for removal are hidden, and no longer count as open.
    if (!child->isVisible()) continue;
    if (child->getName() == kAdvertCard || child->getName() == kVideoCard) return child;
  }
  return nullptr;
}

bool DesktopHost::isVideoPlaying() const {
  NodePtr top = card();
  if (top && top->getName() == kVideoCard) return true;
  NodePtr root = overlayIfPresent();
  if (!root) return false;
  // An advert card may lie over a running video, in which case card() returns the advert; the
  // video still counts.
  for (const NodePtr& child : root->getChildren())
    if (child->getName() == kVideoCard && child->isVisible()) return true;
  return false;
}

void DesktopHost::showADgene() { openAdvertCard(jarbloom::tr("message.advert.launch")); }

void DesktopHost::showHeaderAd(bool show, int position) {
  NodePtr root = overlay();
  NodePtr strip = root->getChildByName(kBanner);
  if (!show) {
    if (strip) strip->removeFromParent();
    return;
  }
  if (!strip) {
    const Rect place = bannerRect(position);
    auto layer = LayerColor::create({235, 225, 190, 235}, place.size.width, place.size.height);
    auto text = caption(jarbloom::tr("message.advert"), 18, {place.size.width / 2, place.size.height / 2});
    text->setTextColor(Color4B{90, 70, 30, 255});
    layer->addChild(text);
    strip = layer;
    root->addChild(strip, kBannerZ, kBanner);
  }
  // No touch listener: the strip never keeps a touch from the game's buttons below it.
  strip->setPosition(bannerRect(position).origin);
  strip->setVisible(true);
}

void DesktopHost::showInterAD() { openAdvertCard(jarbloom::tr("message.advert")); }

void DesktopHost::openAdvertCard(const std::string& title) {
  NodePtr root = overlay();
  auto card = fullScreenCard(kAdvertCard, {20, 20, 40, 235});
  const Size screen = card->getContentSize();
  card->addChild(caption(title, 28, {screen.width / 2, screen.height / 2}));
  std::weak_ptr<Node> weak = card;
  addCloseButton(card, [weak] { closeCard(weak.lock()); });
  // The count is read before the card is added: over the banner alone a card gets 10 + 1 = 11, and
  // a second one opened on top gets 10 + 2 = 12.
  root->addChild(card, kCardZ + int(root->getChildrenCount()));
}

void DesktopHost::showVideo(int placement) {
  // One video at a time, as on a phone.
  if (isVideoPlaying()) return;
  NodePtr root = overlay();
  auto card = fullScreenCard(kVideoCard, {0, 0, 0, 245});
  card->setTag(placement);
  const Size screen = card->getContentSize();
  card->addChild(caption(jarbloom::tr("message.video"), 24, {screen.width / 2, screen.height / 2 + 40}));
  card->addChild(caption(jarbloom::tr("message.video.reward"), 14, {screen.width / 2, screen.height / 2 - 80}));
  // A negative setting counts as zero; the video then ends at its first tick and still pays.
  const float seconds = std::max(0.0f, settings_.videoSeconds);
  // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is over.
  auto countdown = caption(std::to_string(int(std::ceil(seconds))), 48, {screen.width / 2, screen.height / 2 - 20});
  countdown->setName(kCountdown);
  card->addChild(countdown);

  std::weak_ptr<Node> weak = card;
  // Closed early: no reward.
  addCloseButton(card, [weak] { closeCard(weak.lock()); });

  // Shared, so that copies of the callback count down the same remaining time.
  auto left = std::make_shared<float>(seconds);
  std::weak_ptr<Label> weakCountdown = countdown;
  card->schedule(
      [weak, weakCountdown, left](float dt) {
        auto c = weak.lock();
        // A card hidden by its close button must not count on and pay.
        if (!c || !c->isVisible()) return;
        *left -= dt;
        if (auto label = weakCountdown.lock()) label->setString(std::to_string(int(std::ceil(std::max(0.0f, *left)))));
        if (*left > 0) return;
        // Watched to the end. The kind is read back now, as the phone's host does when its video
        // ends; the reward reaches the game between frames, never inside this frame's update.
        const int kind = jarbloom::HostCallbacks::videoNumber();
        // Hides the card and cancels this tick before the reward is posted, so one video pays
        // once.
        closeCard(c);
        MainThreadQueue::post([kind] { jarbloom::HostCallbacks::reward(kind, false); });
      },
      0, kVideoTick);
  root->addChild(card, kCardZ + int(root->getChildrenCount()));
}

bool DesktopHost::finishLoadVideo(int) { return true; }

// The text file decides whether the post succeeded: failing to make the folder or write the text
// returns before any reward, while a picture problem only logs a warning.
void DesktopHost::tweet(const std::string& imagePath, const std::string& text, int shareKind, bool reward) {
  const fs::path dir = sharesDirectory();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    logWarning("cannot make the shares folder \"" + dir.string() + "\": " + ec.message() + "; the post failed");
    return;
  }
  // Picture and text share this stem, which pairs them: number 7 gives post-0007.
  char stem[32];
  std::snprintf(stem, sizeof stem, "post-%04d", nextPostNumber(dir));

  if (imagePath.empty() || !fs::is_regular_file(imagePath, ec)) {
    logWarning("the post's picture \"" + imagePath + "\" does not exist; posted without it");
  } else {
    fs::path extension = fs::path(imagePath).extension();
    // Keeps the picture's own extension, so a .png stays a .png; a name without one gets .jpg.
    fs::path target = dir / (std::string(stem) + (extension.empty() ? ".jpg" : extension.string()));
    if (!fs::copy_file(imagePath, target, fs::copy_options::overwrite_existing, ec) || ec)
      logWarning("cannot copy the post's picture to \"" + target.string() + "\": " + ec.message() +
                 "; posted without it");
  }

  const fs::path textFile = dir / (std::string(stem) + ".txt");
  {
    std::ofstream out(textFile, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test below also catches a write that fails late, such as
    // on a full disk.
    out.close();
    if (!out) {
      logWarning("cannot write the post's text \"" + textFile.string() + "\"; the post failed");
      return;
    }
  }

  // What each share pays, reported back between frames like a phone's host does after a post.
  std::function<void()> pay;
  // Kinds 0 and 1 pay only with the reward flag, kind 2 pays without looking at it, and any other
  // kind leaves pay empty, so nothing is posted.
  if (shareKind == 1 && reward)
    pay = [] { jarbloom::HostCallbacks::rewardMoney(); };
  else if (shareKind == 2)
    pay = [] { jarbloom::HostCallbacks::rewardBoufuzai(true); };
  else if (shareKind == 0 && reward)
    pay = [] { jarbloom::HostCallbacks::reward(0, true); };
  if (pay) MainThreadQueue::post(std::move(pay));
}

void DesktopHost::sendAnalyticsScreen(const std::string& name) {
  // An indent of -1 keeps the object on one line, with line breaks in strings escaped, as the
  // line-based file needs. The replace handler substitutes invalid UTF-8, where the default would
  // throw.
  appendAnalytics(nlohmann::json{{"time", clock::now()}, {"kind", "screen"}, {"name", name}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopHost::sendAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label,
                                     int value) {
  appendAnalytics(nlohmann::json{{"time", clock::now()},
                                 {"kind", "event"},
                                 {"category", category},
                                 {"action", action},
                                 {"label", label},
                                 {"value", value}}
                      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopHost::SendCrashlyticsLog(const std::string& line) {
  appendAnalytics(nlohmann::json{{"time", clock::now()}, {"kind", "crashlog"}, {"line", line}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The file is opened and closed for each line, so earlier entries are already handed over if the
// game stops. A folder error is not checked on its own: the open then fails and is reported below,
// once rather than per event.
void DesktopHost::appendAnalytics(const std::string& jsonLine) {
  const fs::path path = analyticsPath();
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << jsonLine << '\n';
  out.close();
  if (!out) logWarningOnce("host.analytics", "cannot append to the analytics file \"" + path.string() + "\"");
}

// Worked out on each call, so a changed writable path takes effect at once. An absolute folder in
// the settings would replace the writable path, as the path operator / does.
fs::path DesktopHost::sharesDirectory() const { return FileUtils::shared().writablePath() / settings_.sharesFolder; }

fs::path DesktopHost::analyticsPath() const { return FileUtils::shared().writablePath() / settings_.analyticsFile; }

std::shared_ptr<DesktopHost> installDesktopHost(DesktopHost::Settings settings) {
  auto host = std::make_shared<DesktopHost>(std::move(settings));
  jarbloom::HostBridge::install(host);
  return host;
}

}  // namespace jb
