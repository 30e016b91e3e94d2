// Photo sharing and its rewards: the camera button's photo of the room and the reveal display's
// photo of a new girl, shown in the photo popup and posted through the host; the money (camera,
// once per reward day) and the preservatives (new girl) the host reports back; the daily prompt
// that opens a reward day; the notice of a newly opened town after the reveal display.
#include "game/room/dialogs/PhotoShare.h"

#include "engine/audio/Audio.h"
#include "engine/graphics/PictureLoader.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/TextureCache.h"
#include "engine/platform/Screen.h"
#include "engine/platform/View.h"
#include "engine/scene/Layer.h"
#include "engine/store/SaveFolderFiles.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"
#include "game/app/ScreenLifecycle.h"
#include "game/data/Amountdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SavedCount.h"
#include "game/data/SaveTransaction.h"
#include "game/host/Analytics.h"
#include "game/host/Multi.h"
#include "game/room/RoomLayer.h"
#include "game/room/RoomPieces.h"
#include "game/room/TopScroll.h"
#include "game/room/dialogs/PhotoReward.h"
#include "game/widgets/DialogPlacement.h"
#include "game/widgets/PopupAnimation.h"
#include "game/widgets/TextColours.h"
#include "game/text/Strings.h"
#include "game/text/TableTexts.h"

using jarbloom::gameLabel;

namespace keys = jarbloom::keys;
using jarbloom::emptyGroup;
using jarbloom::setScrollTouch;

namespace {

// Passed as the first argument of the analytics events sent for the camera tap and for a post, so
// both are filed under the same screen.
constexpr const char* kScreenName = "标题滚动画面";

void playSelect() { jb::Audio::shared().playEffect("select.mp3"); }



// Groups can mix plain nodes and buttons, so the cast picks out the buttons and switches their
// touch together with their visibility. A button hidden through here stops taking taps as well.
void showAll(const std::vector<std::shared_ptr<jb::Node>>& group, bool on) {
  for (auto& node : group) {
    node->setVisible(on);
    if (auto button = std::dynamic_pointer_cast<jb::Button>(node)) button->setTouchEnabled(on);
  }
}

// The reward callbacks go through this instead of using the stored room directly. They treat a
// null result as no room to update and leave without paying.
std::shared_ptr<RoomLayer> runningRoom() { return jarbloom::runningOnly(RoomLayer::roomlayernode); }

}  // namespace

// ============================================================================================
// The popup's own state
// ============================================================================================

void PhotoShare::clearPhoto() {
  // Empties just the loaded picture, or its blank card, and the texts. The popup's own frame and
  // buttons live in `share` and are handled apart, because they still have to shrink after the
  // photo is gone.
  emptyGroup(photoSprites);
  emptyGroup(photoLabels);
}

void PhotoShare::clearPrompt() {
  emptyGroup(promptSprites);
  emptyGroup(promptLabels);
  emptyGroup(promptButtons);
  // Must be cleared with the groups: while it is true the opening callback shows nothing and the
  // next button ignores taps, so a later prompt would stay stuck.
  promptClosing = false;
}

void PhotoShare::clearNotice() {
  emptyGroup(noticeSprites);
  emptyGroup(noticeLabels);
  emptyGroup(noticeButtons);
  noticeClosing = false;
}

// One fixed path serves the capture, the reading back and the post. Because each photo overwrites
// the one before, anything kept under this name has to be dropped when a new photo is taken.
std::string PhotoShare::picturePath() { return (jb::FileUtils::shared().writablePath() / jb::save_folder::kPhoto).string(); }

// Chooses the text by what was photographed. A kind other than the two photo kinds falls through
// to the shared text.
std::string PhotoShare::postText(int shareKind) {
  switch (shareKind) {
    case kCameraPhoto: return jarbloom::tr("share.room.post");
    case kNewGirlPhoto: return jarbloom::tr("share.girl.post");
    default: return jarbloom::shown::shareText();
  }
}

namespace {

// The reward's amount is written into the empty middle line of the text.
void previewInLine(const std::vector<std::shared_ptr<jb::LabelAtlas>>& digits, const std::shared_ptr<jb::Node>& frame,
                   const std::shared_ptr<jb::Node>& line) {
  for (auto& d : digits) {
    jb::layout::belongsTo(*d, frame);
    jb::layout::liesOn(*d, line);
  }
}

}  // namespace

// ============================================================================================
// Taking the photo
// ============================================================================================

void RoomLayer::touchEventcamera(jb::Button*, jb::TouchEventType type) {
  // Three things must hold: the touch has ended, no other dialog owns the room, and the photo
  // popup is fully Hidden. Testing for Hidden rather than for Open also refuses taps during the
  // opening and closing animations.
  if (type != jb::TouchEventType::Ended || cover.dialogOpen || photo->popup != PhotoShare::Popup::Hidden) return;
  Multi::destroyNazimaseAD();
  if (cover.adFrame) cover.adFrame->setVisible(false);
  playSelect();
  // The capture comes after the advert's frame is hidden and before the dimming layer is shown, so
  // neither ends up in the picture. It also queues the loading step, which gives up on a Hidden
  // popup, so PopupAnimetion has to follow within this same tap.
  SaveScreenShot(false, 0);
  photo->cameraPhoto = true;
  photo->shareKind = PhotoShare::kCameraPhoto;
  if (cover.screenBlackLayer) cover.screenBlackLayer->setVisible(true);
  // The room holds still under the popup.
  setScrollTouch(false);
  PopupAnimetion();
  cover.dialogOpen = true;
  Analytics::SendEvent(kScreenName, "拍摄键", "点击", 1);
}

void RoomLayer::touchEventtomodachi(jb::Button*, jb::TouchEventType type) {
  // Unlike the camera's tap, this does not test dialogOpen; the popup's state alone guards against
  // a second start.
  if (type != jb::TouchEventType::Ended || photo->popup != PhotoShare::Popup::Hidden) return;
  photo->shareKind = PhotoShare::kNewGirlPhoto;
  // The photo is of the reveal display, so it is taken before the display goes.
  SaveScreenShot(true, 0);
  playSelect();
  // Passing true keeps newTownFlag set, so the notice waits for insentiveBoufuzai instead of
  // opening under the photo popup. The call also brings the advert back and can release
  // dialogOpen, which is why the advert is taken down and dialogOpen set again below it. Moving
  // those lines above the call would undo them.
  createBijoPopupdestroyframe(true);
  Multi::destroyNazimaseAD();
  if (cover.adFrame) cover.adFrame->setVisible(false);
  photo->daysns = true;  // a new girl's photo always offers its reward
  photo->cameraPhoto = false;
  if (cover.screenBlackLayer) cover.screenBlackLayer->setVisible(true);
  setScrollTouch(false);
  PopupAnimetion();
  cover.dialogOpen = true;
  timers.revealFlag = false;
}

// Takes the photo in two stages: the file is written now, and a callback a tenth of a second later
// reads it back into the popup. `second` just selects which of the two equivalent callbacks is
// scheduled.
void RoomLayer::SaveScreenShot(bool second, int) {
  const std::string path = PhotoShare::picturePath();
  // The file is rewritten for every photo: a picture cached under its name is an older one.
  jb::TextureCache::shared().removeTextureForKey(path);
  auto screen = TopScroll::selfnode.lock();
  std::shared_ptr<jb::Sprite> frame;
  if (screen) {
    // The decorative frame joins the scene just for the capture and is removed right after it,
    // whether or not the capture worked. Without a screen the photo is taken unframed.
    frame = jb::Sprite::create("photoframe1.png");
    frame->setAnchorPoint({0, 0});
    frame->setPosition(0, 0);
    screen->addChild(frame, 2);
  }
  // The visible size in whole design units, at the pictures' own detail.
  const float detail = jb::View::shared().contentScaleFactor();
  // The size is cut to whole units before scaling and again after it. A visible width of 320.7 at
  // a detail of 2 gives 320 x 2 = 640, not 641.
  const int width = int(float(int(geometry.visibleSize.width)) * detail);
  const int height = int(float(int(geometry.visibleSize.height)) * detail);
  if (!jb::Screen::capture(path, width, height)) {
    // An older photo left in the file must not be shown or posted as this one.
    std::error_code ec;
    // The error_code form reports a failed removal through `ec` instead of throwing, so a file
    // that was never created does no harm here. With the file gone, getScreenShot finds nothing
    // and shows the note instead.
    std::filesystem::remove(path, ec);
    jb::logWarning("the room's photo could not be written to \"" + path + "\"");
  }
  if (frame) frame->removeFromParent();
  if (second) scheduleOnce([this](float dt) { getScreenShot2(dt); }, 0.1f, "getScreenShot2");
  else scheduleOnce([this](float dt) { getScreenShot(dt); }, 0.1f, "getScreenShot");
}

void RoomLayer::getScreenShot(float) {
  auto screen = TopScroll::selfnode.lock();
  // A popup that is closing has already had its photo groups emptied by closePhotoPopup. A picture
  // added after that would stay on the screen with nothing due to remove it, so a late call leaves
  // without adding one.
  if (!screen || photo->popup == PhotoShare::Popup::Hidden || photo->popup == PhotoShare::Popup::Closing) return;
  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  const jb::Vec2 at(W / 2 + 5, H / 2 + 105);
  const std::string path = PhotoShare::picturePath();
  // Loading and the opening animation run independently. If the popup is still Opening the picture
  // is added hidden and spriteMoveFinished reveals it; if it is already Open that moment has
  // passed, so the picture must start visible.
  const bool shown = photo->popup == PhotoShare::Popup::Open;
  // Decoded here and now, not when first drawn: a picture that cannot be read back must be
  // known before the popup shows it.
  auto& cache = jb::TextureCache::shared();
  cache.removeTextureForKey(path);
  // A missing file and one that fails to decode both end as null, and both lead to the blank card.
  // The result is kept in pictureMissing because postPhoto needs it later.
  SDL_Surface* pixels = jb::FileUtils::shared().isFileExist(path) ? jb::PictureLoader::decodeFile(path) : nullptr;
  photo->pictureMissing = pixels == nullptr;
  if (!photo->pictureMissing) {
    auto texture = std::make_shared<jb::Texture>(path, pixels);
    // Cached under the file's path, so a lookup by that name finds this photo until the next
    // capture evicts it.
    cache.add(path, texture);
    auto picture = jb::Sprite::createWithTexture(texture);
    picture->setRotation(-5);
    picture->setScale(0.47f);
    picture->setPosition(at);
    picture->setVisible(shown);
    screen->addChild(picture, 2);
    photo->photoSprites.push_back(picture);
    return;
  }
  // Nothing to show: a blank card in the photo's place, with a word why, inside the frame.
  jb::logWarningOnce("room.photo", "the room's photo \"" + path + "\" cannot be read back; the popup shows a note");
  // The same 0.47 as the picture's scale, so the card fills the photo's place: a visible area of
  // 320 by 480 gives a card of 150.4 by 225.6. It also shares the picture's tilt and position.
  const jb::Size card(W * 0.47f, H * 0.47f);
  auto blank = jb::LayerColor::create({250, 246, 236, 255}, card.width, card.height);
  blank->setAnchorPoint({0.5f, 0.5f});
  blank->setRotation(-5);
  blank->setPosition(at);
  blank->setVisible(shown);
  screen->addChild(blank, 2);
  // Card and note go into the same groups as a real photo and its caption, so showAll and
  // clearPhoto treat them alike without asking which was made.
  photo->photoSprites.push_back(blank);
  auto note = gameLabel(jarbloom::tr("room.photo.missing"), 15, jarbloom::kDialogBrown);
  note->setRotation(-5);
  note->setPosition(at);
  note->setVisible(shown);
  screen->addChild(note, 2);
  photo->photoLabels.push_back(note);
}

// The twin the reveal display's photo uses: the same loading.
void RoomLayer::getScreenShot2(float dt) { getScreenShot(dt); }

// ============================================================================================
// The photo popup
// ============================================================================================

void RoomLayer::PopupAnimetion() {
  if (!photo->share.frame) return;
  // Set before the animation starts: it blocks both photo buttons from starting a second popup and
  // tells the pending getScreenShot that there is a popup to fill.
  photo->popup = PhotoShare::Popup::Opening;
  // The room may be gone before the animation ends, so the callback holds it weakly and does
  // nothing in that case. It reads cameraPhoto and daysns when it runs, not when the animation
  // starts.
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  photo->share.open([weak] {
    if (auto room = weak.lock()) room->spriteMoveFinished(room->photo->cameraPhoto, room->photo->daysns);
  });
}

// Fills the popup once its frame has finished opening. The text depends on both arguments and the
// saved flag: a camera photo promises money while the day's reward is unspent, a new girl's photo
// promises the preservative, and a camera photo after the reward was paid gets the plain text.
void RoomLayer::spriteMoveFinished(bool camera, bool rewardDay) {
  auto screen = TopScroll::selfnode.lock();
  if (!screen) return;
  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  std::string text = jarbloom::tr("room.photo.show");
  float scale = 1;
  if (rewardDay) {
    // The saved flag is asked again because insentiveMoney clears it without touching the copy in
    // `photo`. A second camera photo on the same day can arrive with rewardDay true and available
    // false, and must not promise money.
    const bool available = keys::readBool(keys::daysns);
    if (available && camera) {
      scale = 0.8f;
      text = jarbloom::tr("room.photo.reward.money");
      createMoneyLabel2(true);
    } else if (!camera) {
      scale = 0.8f;
      text = jarbloom::tr("room.photo.reward.preservative");
      photo->shareKind = PhotoShare::kNewGirlPhoto;
    }
  }
  auto line = gameLabel(text, 17, jarbloom::kDialogBrown);
  line->setScale(scale);
  line->setPosition(W / 2, H / 2 - 70);
  screen->addChild(line, 2);
  photo->photoLabels.push_back(line);
  // Runs after the text line exists, since the digits are placed relative to it. With no digits in
  // the list it does nothing.
  previewInLine(counters.previewDigits, photo->share.frame, line);

  photo->share.showButtons(true);
  if (photo->photoFrame) photo->photoFrame->setVisible(true);
  showAll(photo->photoSprites, true);
  showAll(photo->photoLabels, true);
  const jarbloom::NodeGroup buttons = photo->share.pieces();
  jarbloom::declareDialog(photo->share.frame, {&buttons, &photo->photoSprites, &photo->photoLabels});
  if (photo->share.close) jb::layout::onEdgeOf(*photo->share.close, photo->share.frame);
  // Set last, once the pieces are in place. From here the post and close buttons react, and a
  // photo that finishes loading is shown at once.
  photo->popup = PhotoShare::Popup::Open;
}

namespace {

// Which service a post button posts to, for the analytics event.
struct Service {
  const char* label;
  // All three services share this signature, so postPhoto can serve them through one pointer. The
  // arguments are the picture's path, the text, the kind of photo and whether the day's reward is
  // still open.
  void (*post)(const std::string&, const std::string&, int, bool);
};
constexpr Service kTwitter{"Twitter", &Multi::tweet};
constexpr Service kFacebook{"Facebook", &Multi::facebook};
constexpr Service kLine{"LINE", &Multi::line};

}  // namespace

void RoomLayer::touchEventtwitter(jb::Button*, jb::TouchEventType type) {
  // A post moves the popup on to Closing, so a quick second tap on this or another service fails
  // the test and does not post again.
  if (type != jb::TouchEventType::Ended || photo->popup != PhotoShare::Popup::Open) return;
  postPhoto(kTwitter.label, kTwitter.post);
}
void RoomLayer::touchEventfacebook(jb::Button*, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || photo->popup != PhotoShare::Popup::Open) return;
  postPhoto(kFacebook.label, kFacebook.post);
}
void RoomLayer::touchEventline(jb::Button*, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || photo->popup != PhotoShare::Popup::Open) return;
  postPhoto(kLine.label, kLine.post);
}

void RoomLayer::postPhoto(const char* service, void (*post)(const std::string&, const std::string&, int, bool)) {
  playSelect();
  // A picture that could not be read back is not offered to the service either.
  const std::string path = photo->pictureMissing ? std::string() : PhotoShare::picturePath();
  // Passed on for the host's use and not cleared here. The flag is spent when the reward is
  // reported back through insentiveMoney, so a post without such a report leaves the day's reward
  // open.
  const bool reward = keys::readBool(keys::daysns);
  post(path, PhotoShare::postText(photo->shareKind), photo->shareKind, reward);
  closePhotoPopup();
  Analytics::SendEvent(kScreenName, "照片SNS分享", service, 1);
}

void RoomLayer::touchEventpopupclose(jb::Button*, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || !cover.dialogOpen || photo->popup != PhotoShare::Popup::Open) return;
  closePhotoPopup();
}

// Shared by the close button and by a finished post. The buttons, photo, texts and preview digits
// go at once and the header's money is restored; then the emptied frame shrinks, and destroypopup
// releases the room when that ends.
void RoomLayer::closePhotoPopup() {
  photo->share.showButtons(false);
  if (photo->photoFrame) photo->photoFrame->setVisible(false);
  photo->clearPhoto();
  clearMoneyLabel2();
  refreshMoneyLabel(true);
  // The preview lifted the coin icon over the popup; back in the header it sits with the rest.
  if (counters.moneyIcon) counters.moneyIcon->setLocalZOrder(0);
  PopupAnimetionClose();
}

void RoomLayer::PopupAnimetionClose() {
  if (!photo->share.frame) return;
  // Stays Closing until destroypopup runs, which keeps the camera, post and close buttons from
  // acting while the frame shrinks.
  photo->popup = PhotoShare::Popup::Closing;
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  photo->share.shrink([weak] {
    if (auto room = weak.lock()) room->destroypopup();
  });
}

// Undoes what the opening tap changed: the dimming layer, the advert, dialogOpen and the scroll.
// pictureMissing is cleared here, after postPhoto has had its chance to read it, so the next photo
// starts fresh.
void RoomLayer::destroypopup() {
  photo->popup = PhotoShare::Popup::Hidden;
  photo->pictureMissing = false;
  photo->share.reset();
  if (cover.screenBlackLayer) cover.screenBlackLayer->setVisible(false);
  Multi::showNazimaseAD(true);
  if (cover.adFrame) cover.adFrame->setVisible(true);
  // A new-town notice the post's reward opened while the popup shrank keeps the room covered.
  if (photo->isNoticeOpen()) return;
  // The popup and the notice can overlap, and whichever closes last frees the room. destroypopup2
  // makes the matching test from the other side.
  cover.dialogOpen = false;
  setScrollTouch(true);
}

// ============================================================================================
// Rewards the host reports after a post
// ============================================================================================

void RoomLayer::insentiveMoney() {
  auto room = runningRoom();
  // Leaving here keeps the saved flag set, so the reward day is not used up by a report that could
  // not be paid.
  if (!room) return;
  // One reward per reward day: a second report for the same day pays nothing.
  if (!keys::readBool(keys::daysns)) return;
  // The spent flag and the new amount belong together: the amount saved without the flag would let
  // the day pay twice, and the flag without the amount would lose the reward.
  jarbloom::SaveTransaction save;
  room->clearMoneyLabel(true);
  keys::writeBool(keys::daysns, {}, false);
  // With 20 percent and no cap, 1234 held pays 246 and becomes 1480; a cap of 200 would make it
  // 1434. The label is cleared before this change and built again after it, so it shows the new
  // amount.
  amountMoney = PhotoReward::fromTables().moneyAfter(amountMoney);
  Amountdata::amountMoneySave(amountMoney);
  room->createMoneyLabel(true);
}

void RoomLayer::insentiveBoufuzai(bool flag) {
  auto room = runningRoom();
  if (!room) return;
  // `flag` decides just the payment of three items, added through the capped sum. The notice below
  // is opened either way, so a post that earned nothing does not hold back the news of the town.
  if (flag) {
    jarbloom::SaveTransaction save;
    amountItem[4] = jarbloom::addCapped(amountItem[4], 3);
    Amountdata::amountItemSave(4, amountItem[4]);
  }
  if (room->photo->newTownFlag) {
    // Cleared before the notice opens, so a further report does not announce the same town again.
    room->photo->newTownFlag = false;
    room->openNewTownNotice();
  }
}

// ============================================================================================
// The daily prompt
// ============================================================================================

void RoomLayer::createDirectSNS(float) {
  // Opens a reward day: it saves the flag that insentiveMoney later spends, then builds the prompt
  // with its pieces hidden until the background has finished opening. The day is open from the
  // moment the flag is saved, not from the tap on next.
  auto screen = TopScroll::selfnode.lock();
  if (!screen || photo->isPromptOpen()) return;
  setScrollTouch(false);
  jarbloom::showScreenDim(true);
  cover.dialogOpen = true;
  {
    jarbloom::SaveTransaction save;
    keys::writeBool(keys::daysns, {}, true);
  }
  // The photo popup reads this copy: what the prompt just promised must show there.
  photo->daysns = true;
  if (cover.adFrame) cover.adFrame->setVisible(false);
  Multi::destroyNazimaseAD();

  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  // The background has to be the first entry of promptSprites, because the callbacks here and the
  // next button's handler take front() as the piece to align with or animate.
  auto background = jarbloom::addPopupBackground(*screen, "tutorialpopup.png", {W / 2, H / 2 + 20}, photo->promptSprites, 0);
  const jb::Vec2 at = background->getPosition();
  const jb::Size size = background->getContentSize();

  auto next = jb::Button::create("next.png", "next_tap.png");
  // Centred on the background's lower edge: a background at y 260 and 200 high puts the button at
  // 160.
  next->setPosition(W / 2, at.y - size.height / 2);
  next->setVisible(false);
  next->setTouchEnabled(false);
  next->addTouchEventListener(buttonHandler(&RoomLayer::touchEventRoomDirectSNS));
  screen->addChild(next, 1);
  photo->promptButtons.push_back(next);

  auto picture = jb::Sprite::create("img_takephoto.png");
  picture->setPosition(W / 2, at.y + 20);
  picture->setTag(1);
  picture->setVisible(false);
  screen->addChild(picture, 1);
  photo->promptSprites.push_back(picture);

  auto title = gameLabel(jarbloom::tr("room.photo.prompt.title"), 15, jarbloom::kDialogBrown);
  title->setPosition(W / 2, at.y + size.height / 2 - 30);
  auto body = gameLabel(jarbloom::tr("room.photo.prompt.text"), 15, jarbloom::kDialogBrown);
  body->setPosition(W / 2, at.y - 90);
  // The order matters: the body goes in last, and the opening callback takes back() as the line
  // into which the reward's digits are set.
  for (auto& label : {title, body}) {
    label->setVisible(false);
    screen->addChild(label, 1);
    photo->promptLabels.push_back(label);
  }

  jarbloom::declareDialog(background, {&photo->promptSprites, &photo->promptLabels});
  jb::layout::onEdgeOf(*next, background);
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  background->runAction(jarbloom::popupOpening([weak] {
    auto room = weak.lock();
    // Once closing has begun the pieces must stay hidden, so a late end of the opening animation
    // is ignored.
    if (!room || room->photo->promptClosing) return;
    room->createMoneyLabel2(true);
    previewInLine(room->counters.previewDigits, room->photo->promptSprites.front(), room->photo->promptLabels.back());
    for (auto& sprite : room->photo->promptSprites) sprite->setVisible(true);
    showAll(room->photo->promptLabels, true);
    showAll(room->photo->promptButtons, true);
  }));
}

void RoomLayer::touchEventRoomDirectSNS(jb::Button*, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || !photo->isPromptOpen() || photo->promptClosing) return;
  playSelect();
  // Set at once, so another tap during the closing animation neither starts a second one nor
  // releases the room twice.
  photo->promptClosing = true;
  auto background = photo->promptSprites.front();
  for (auto& sprite : photo->promptSprites)
    if (sprite != background) sprite->setVisible(false);
  showAll(photo->promptLabels, false);
  showAll(photo->promptButtons, false);
  refreshMoneyLabel(true);
  if (counters.moneyIcon) counters.moneyIcon->setLocalZOrder(0);
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  background->runAction(jarbloom::popupClosing([weak] {
    auto room = weak.lock();
    if (!room) return;
    setScrollTouch(true);
    room->cover.dialogOpen = false;
    jarbloom::showScreenDim(false);
    if (room->cover.adFrame) room->cover.adFrame->setVisible(true);
    Multi::showNazimaseAD(true);
    // Happens after the animation, since the background being animated belongs to these groups. It
    // also resets promptClosing for the next prompt.
    room->photo->clearPrompt();
    room->clearMoneyLabel2();
  }));
}

// ============================================================================================
// Closing the reveal display, and the new-town notice
// ============================================================================================

void RoomLayer::touchEventDisplayClose(jb::Button*, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended) return;
  createBijoPopupdestroyframe(false);
  timers.revealFlag = false;
}

// Takes down the reveal display and hands the room on in one of three ways: to the new-town
// notice, to the tutorial step while that is not done, or back to free play. `sharing` rules out
// just the first, as the notice then waits for the post's report.
void RoomLayer::createBijoPopupdestroyframe(bool sharing) {
  Multi::showNazimaseAD(true);
  if (cover.adFrame) cover.adFrame->setVisible(true);
  auto& audio = jb::Audio::shared();
  // Comes before the tap sound, which would otherwise be silenced along with the display's
  // effects.
  audio.stopAllEffects();
  audio.playEffect("select.mp3");
  for (auto* group : {&TopScroll::displayspritearray, &TopScroll::displaybuttonarray, &TopScroll::displayParticlearray})
    jarbloom::emptyGroup(*group);
  for (auto& button : menus.homeMenuButtons) button->setVisible(true);
  audio.playBackgroundMusic("room.mp3", true);

  if (photo->newTownFlag && !sharing) {
    photo->newTownFlag = false;
    openNewTownNotice();
    // Leaves before dialogOpen and the dimming are released: the notice has just claimed both and
    // gives them back in destroypopup2.
    return;
  }
  if (!progress.tutorial6) {
    tutorialM6(0, 0);
  } else {
    jarbloom::showScreenDim(false);
    cover.dialogOpen = false;
  }
}

void RoomLayer::openNewTownNotice() {
  auto screen = TopScroll::selfnode.lock();
  // Two paths lead here, closing the display and the report after a post, so a notice already up
  // is left as it is instead of being stacked.
  if (!screen || photo->isNoticeOpen()) return;
  // After a shared photo the reveal display's dimming is gone: the notice brings its own.
  jarbloom::showScreenDim(true);
  cover.dialogOpen = true;
  const float W = geometry.visibleSize.width, H = geometry.visibleSize.height;
  auto background = jarbloom::addPopupBackground(*screen, "popupbg_227-127.png", {W / 2, H / 2}, photo->noticeSprites);
  const jb::Vec2 at = background->getPosition();
  const jb::Size size = background->getContentSize();
  auto text = gameLabel(jarbloom::tr("room.newtown"), 15, jb::Color3B::black());
  text->setPosition(at);
  text->setVisible(false);
  screen->addChild(text, 1);
  photo->noticeLabels.push_back(text);
  auto ok = jb::Button::create("ok.png", "ok_tap.png");
  ok->setPosition(at.x, at.y - size.height / 2);
  ok->setVisible(false);
  // Hidden and untouchable until spriteMoveFinished2, so the notice cannot be dismissed while it
  // is still growing.
  ok->setTouchEnabled(false);
  ok->addTouchEventListener(buttonHandler(&RoomLayer::touchEventNewTownFrame));
  screen->addChild(ok, 1);
  photo->noticeButtons.push_back(ok);
  jarbloom::declareDialog(background, {&photo->noticeLabels});
  jb::layout::onEdgeOf(*ok, background);
  PopupAnimetion2();
}

void RoomLayer::PopupAnimetion2() {
  if (!photo->isNoticeOpen()) return;
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  // front() needs a piece in the group, hence the test before it; the background is the one that
  // carries the animation.
  photo->noticeSprites.front()->runAction(jarbloom::popupOpening([weak] {
    if (auto room = weak.lock()) room->spriteMoveFinished2();
  }));
}

void RoomLayer::spriteMoveFinished2() {
  if (photo->noticeClosing) return;
  showAll(photo->noticeLabels, true);
  showAll(photo->noticeButtons, true);
}

void RoomLayer::touchEventNewTownFrame(jb::Button*, jb::TouchEventType type) {
  if (type != jb::TouchEventType::Ended || !photo->isNoticeOpen() || photo->noticeClosing) return;
  playSelect();
  // Blocks further taps and tells a late spriteMoveFinished2 to show nothing. clearNotice resets
  // it when the closing ends.
  photo->noticeClosing = true;
  PopupAnimetionClose2();
  showAll(photo->noticeLabels, false);
  showAll(photo->noticeButtons, false);
}

void RoomLayer::PopupAnimetionClose2() {
  if (!photo->isNoticeOpen()) return;
  std::weak_ptr<RoomLayer> weak = std::static_pointer_cast<RoomLayer>(shared_from_this());
  photo->noticeSprites.front()->runAction(jarbloom::popupClosing([weak] {
    if (auto room = weak.lock()) room->destroypopup2();
  }));
}

void RoomLayer::destroypopup2() {
  // The groups are emptied before the popup's state is looked at: if the photo popup is still
  // shrinking, its destroypopup will then find no notice open and free the room itself.
  photo->clearNotice();
  jarbloom::showScreenDim(false);
  // The photo popup, should one still be up, keeps its own hold on the room.
  if (photo->popup != PhotoShare::Popup::Hidden) return;
  cover.dialogOpen = false;
  setScrollTouch(true);
}
