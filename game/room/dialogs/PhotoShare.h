#pragma once
// Photo sharing in the room: the photo popup (the camera button's photo of the room, or the photo
// of a newly completed girl from the reveal display) with its three post buttons, the daily
// prompt that opens a reward day, and the notice of a newly opened town. The room owns one
// (RoomLayer::photo); the popup's fixed pieces (background, frame, buttons) are made by the room
// build, the pieces below come and go with each opening.
#include <memory>
#include <string>
#include <vector>

namespace jb {
class Button;
class Node;
class Sprite;
}  // namespace jb

struct PhotoShare {
  // What the post is of, handed to the host with it.
  static constexpr int kCameraPhoto = 1;
  static constexpr int kNewGirlPhoto = 2;

  bool newTownFlag = false;  // a town was opened by the last girl: its notice is due
  bool dayCheck2 = false;    // "DayCheck2": a daily share prompt is pending
  bool daysns = true;        // "daysns": the photo-share reward is still available today

  // The fixed pieces the room build makes on the main screen.
  std::shared_ptr<jb::Button> cameraButton;
  std::shared_ptr<jb::Sprite> sharePopup;
  std::shared_ptr<jb::Button> sharePopupClose;
  std::vector<std::shared_ptr<jb::Button>> shareButtons;  // twitter, facebook, line
  std::shared_ptr<jb::Sprite> photoFrame;
  std::shared_ptr<jb::Sprite> photoFrame2;

  int shareKind = 0;
  bool cameraPhoto = false;  // the last photo was taken with the camera button
  // The photo popup's life: it takes its post and close buttons only while open.
  enum class Popup { Hidden, Opening, Open, Closing };
  Popup popup = Popup::Hidden;
  // The picture file could not be read back: the popup shows a note in its place, and a post
  // goes without a picture.
  bool pictureMissing = false;

  std::vector<std::shared_ptr<jb::Node>> photoSprites;  // the photo, or the note's card
  std::vector<std::shared_ptr<jb::Node>> photoLabels;   // the popup's text line (and the note)

  // The daily prompt.
  std::vector<std::shared_ptr<jb::Node>> promptSprites, promptLabels, promptButtons;
  bool promptClosing = false;
  // The new-town notice.
  std::vector<std::shared_ptr<jb::Node>> noticeSprites, noticeLabels, noticeButtons;
  bool noticeClosing = false;

  bool isPromptOpen() const { return !promptSprites.empty(); }
  bool isNoticeOpen() const { return !noticeSprites.empty(); }
  void clearPhoto();
  void clearPrompt();
  void clearNotice();

  // Where the photo is written: "screenshot.jpg" in the writable directory.
  static std::string picturePath();
  // The post's text for a share kind.
  static std::string postText(int shareKind);
};
