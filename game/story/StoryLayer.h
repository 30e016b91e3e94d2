#pragma once
// The opening story, typed out chapter by chapter before the first game.
//
// One layer shows one chapter: its picture, a message box with white text typed one character
// every tenth of a second, a next button and a skip button. The text of chapter n is the column
// "STAGE<n>" of text.csv, one line per row, until a marker row: "END" closes the chapter (the next
// button opens the next one), "GAME" closes the story, "NEXT" waits for the next button and then
// carries on with the following row on a fresh page. When the story ends or is skipped,
// "endstory" is saved and the main screen follows.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace jb {
class Label;
class LayerColor;
class Sprite;
class Touch;
}  // namespace jb

class StoryLayer : public jb::Layer {
 public:
  // Seconds between two typed characters.
  static constexpr float kTypingInterval = 0.1f;
  // Once the labels of a page are taller than this together, the page waits for a tap.
  static constexpr float kPageHeight = 50.0f;
  // Seconds the chapter picture is shown before the typing starts.
  static constexpr float kWaitSeconds = 2.0f;
  // Seconds of the fade to black after the story ends, and of the cross-fade to the main screen.
  static constexpr float kBlackoutSeconds = 1.0f;
  static constexpr float kToGameSeconds = 3.0f;
  static constexpr float kNextChapterSeconds = 0.5f;

  static constexpr const char* kFont = "fonts/rounded-mplus-1c-heavy.ttf";
  static constexpr float kFontSize = 15.0f;
  // The next button carries this name only while a marker row lets it act.
  static constexpr const char* kNextOffName = "story_next_off.png";
  static constexpr const char* kNextOnName = "next_messege.png";

  static jb::ScenePtr createScene();
  static std::shared_ptr<StoryLayer> create();
  // Builds the chapter's pieces (its timers hold the layer weakly, so it must be owned already).
  bool init();

  void update(float dt) override;
  // Starts the typing once the chapter picture has been seen.
  void updateWait(float dt);
  // Over to the main screen; the launch advert comes with it.
  void gotoGame();
  // A picture's rectangle on screen from position, anchor and size (scale not applied).
  static jb::Rect rectForSprite(const jb::Node& node);

  bool onTouchBegan(jb::Touch& touch);
  void onTouchEnded(jb::Touch& touch);

  // --- what is on the page (tests read it) ---------------------------------------------------
  int chapter() const { return chapter_; }
  int row() const { return row_; }
  const std::string& currentLine() const { return line_; }
  const std::string& displayedPart() const { return displayed_; }
  bool isPageFull() const { return pageFull_; }
  bool isTyping() const { return typing_; }
  const std::vector<std::shared_ptr<jb::Label>>& lineLabels() const { return labels_; }
  jb::Sprite* nextButton() const { return next_.get(); }
  jb::Sprite* skipButton() const { return skip_.get(); }

  // True for the three marker rows; every other cell is a line of text.
  static bool isMarker(const std::string& line);

 private:
  // The row's cell of this chapter's column.
  std::string lineAt(int row) const;
  bool currentIsText() const { return !isMarker(line_); }
  void showTyped();
  void typeStep(float dt);
  void lineFinished();
  // Moves to the next row; a text row gets its label under the last one (or at the top).
  void advanceRow();
  void addLineLabel(const std::string& text);
  void clearPage();
  void playChapterSounds();
  // "endstory" is saved, the screen goes black, the main screen follows.
  void endStory();
  void nextChapter();
  // NEXT: the row after it starts a fresh page.
  void continueAfterNext();
  bool storyEnded() const;

  int chapter_ = 1;
  int row_ = 1;
  std::string line_;
  std::string displayed_;
  size_t typedCount_ = 1;
  float typingTimer_ = 0;
  bool pageFull_ = false;
  bool typing_ = false;
  // Set once the layer hands over (next chapter or main screen): later taps must not repeat it.
  bool leaving_ = false;
  int lineNumber_ = 0;
  jb::Vec2 firstLabelPosition_;
  std::vector<std::shared_ptr<jb::Label>> labels_;
  std::shared_ptr<jb::Sprite> picture_;
  std::shared_ptr<jb::Sprite> messageBox_;
  std::shared_ptr<jb::Sprite> next_;
  std::shared_ptr<jb::Sprite> skip_;
  std::shared_ptr<jb::LayerColor> blackout_;
};
