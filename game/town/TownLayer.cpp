// The town screen's construction and the hooks other screens call into.
#include "game/town/TownLayer.h"

#include "engine/scene/Director.h"
#include "game/app/ScreenLifecycle.h"
#include "game/workshop/CreateCanOverview.h"

namespace {

std::shared_ptr<TownLayer> runningTown() { return jarbloom::runningOnly(TownLayer::townselfnode); }

class TownLifecycle final : public jarbloom::ScreenLifecycle {
 public:
  bool isOn() const override { return TownLayer::townswich; }
  void returnToForeground() override { TownLayer::comeBackBackground(); }
  std::optional<jarbloom::Reward::Screen> rewardScreen() const override {
    return jarbloom::Reward::Screen::Town;
  }
  std::shared_ptr<const void> runningInstance() const override { return runningTown(); }
  void receive(const jarbloom::Reward& reward) override {
    if (reward.type == jarbloom::Reward::Type::Fever) TownLayer::feaverReward(reward.flag);
  }
};

}  // namespace

jarbloom::ScreenLifecycle& TownLayer::lifecycle() {
  static TownLifecycle lifecycle;
  return lifecycle;
}

jb::ScenePtr TownLayer::createScene() {
  auto scene = jb::Scene::create();
  if (auto layer = create()) scene->addChild(layer);
  return scene;
}

std::shared_ptr<TownLayer> TownLayer::create() { return jb::createNode<TownLayer>(); }

bool TownLayer::init() {
  townselfnode = std::static_pointer_cast<TownLayer>(shared_from_this());
  townswich = true;
  CreateCanOverview::room = false;
  townDontBackGround = false;
  return true;
}

void TownLayer::comeBackBackground() {
  if (townDontBackGround) return;
  jb::Director::shared().replaceScene(createScene());
}

// The fever itself belongs to the town's perfume and spray.
void TownLayer::feaverReward(bool) {
  auto town = runningTown();
  if (!town) return;
}
