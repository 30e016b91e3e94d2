// The room layer's creation and the hooks other screens call into.
#include "game/room/RoomLayer.h"

#include "game/data/Amountdata.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/room/TopScroll.h"
#include "game/app/ScreenLifecycle.h"
#include "game/data/SaveTransaction.h"
#include "game/room/dialogs/GirlPopup.h"
#include "game/room/dialogs/PhotoShare.h"
#include "game/room/dialogs/RestoreDialog.h"
#include "game/room/dialogs/RoomExtension.h"
#include "game/room/dialogs/RoomTutorial.h"
#include "game/room/dialogs/TutorialPieces.h"
#include "game/room/dialogs/VideoLevelUpOffer.h"

std::shared_ptr<RoomLayer> RoomLayer::create() { return jb::createNode<RoomLayer>(); }

void RoomLayer::gotoBackGround() {
  auto room = roomnode.lock();
  if (!room) return;
  // A saved view the room could not show stays saved until the player moves the default one.
  if (TopScroll::showingReplacedView) return;
  jarbloom::SaveTransaction save;
  Amountdata::myPositionXSave(room->getPositionX());
  Amountdata::myPositionYSave(room->getPositionY());
  Amountdata::myScaleSave(room->getScale());
}

bool RoomLayer::roomDontBackGround = false;

void RoomLayer::comebackBackGround() {
  // While a video this room asked for is pending, the room stays: its reward is for the slot
  // selected here, which a rebuilt room would not know (the reward would be dropped).
  if (roomDontBackGround && jarbloom::runningOnly(roomlayernode)) return;
  roomDontBackGround = false;
  ChangeMYroom = false;
  jb::Director::shared().replaceScene(TopScroll::createScene());
}

std::function<void(jb::Button*, jb::TouchEventType)> RoomLayer::buttonHandler(ButtonHandler handler) {
  return jb::callbackTo(std::static_pointer_cast<RoomLayer>(shared_from_this()), handler);
}

void RoomLayer::createRoom(bool atTop) {
  auto show = [this](int tag) {
    for (auto& button : extension->extensionButtons) {
      if (button->getTag() != tag) continue;
      button->setVisible(true);
      button->setTouchEnabled(true);
    }
  };
  const int level = TopScroll::roomlevel;
  if ((level == 1 || level == 2) && !atTop) show(0);
  else if (level == 3 && atTop) show(1);
}

namespace {

std::shared_ptr<RoomLayer> runningRoom() { return jarbloom::runningOnly(RoomLayer::roomlayernode); }

class RoomLifecycle final : public jarbloom::ScreenLifecycle {
 public:
  bool isOn() const override { return RoomLayer::roomswich; }
  void enterBackground() override { RoomLayer::gotoBackGround(); }
  void returnToForeground() override { RoomLayer::comebackBackGround(); }
  std::optional<jarbloom::Reward::Screen> rewardScreen() const override {
    return jarbloom::Reward::Screen::Room;
  }
  std::shared_ptr<const void> runningInstance() const override { return runningRoom(); }
  void receive(const jarbloom::Reward& reward) override {
    using Type = jarbloom::Reward::Type;
    switch (reward.type) {
      case Type::LevelUp: RoomLayer::upGradeReward(); break;
      case Type::Restore: RoomLayer::returnBabaatoBijo(); break;
      case Type::ShareMoney: RoomLayer::insentiveMoney(); break;
      case Type::SharePreservative: RoomLayer::insentiveBoufuzai(reward.flag); break;
      case Type::Fever: break;  // the town's
    }
  }
};

}  // namespace

jarbloom::ScreenLifecycle& RoomLayer::lifecycle() {
  static RoomLifecycle lifecycle;
  return lifecycle;
}

// The video rewards are in dialogs/RestoreDialog.cpp and dialogs/VideoLevelUpOffer.cpp, the
// photo-share rewards in dialogs/PhotoShare.cpp. Each starts from the running room, so a late call
// can never reach a room that was left.


// The dialogs' state lives behind pointers so that RoomLayer.h need not include them; they are
// made with the room and never replaced.
RoomLayer::RoomLayer()
    : girlPopup(std::make_unique<GirlPopup>()),
      tutorialPieces(std::make_unique<TutorialPieces>()),
      roomTutorial(std::make_unique<RoomTutorial>()),
      photo(std::make_unique<PhotoShare>()),
      extension(std::make_unique<RoomExtension>()),
      restore(std::make_unique<RestoreDialog>()),
      movieOffer(std::make_unique<VideoLevelUpOffer>()) {}

RoomLayer::~RoomLayer() = default;
