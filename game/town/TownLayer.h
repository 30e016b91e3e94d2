#pragma once
// The town screen: one of the eight towns, with women walking through it whose genes the player
// takes by touching them. Its static members are shared with the other screens and outlive each
// town scene; the saved state keeps the walkers, the leave times and the daily allowances between
// visits. The class is split over several source files: state and helpers (TownState.cpp), the
// build, footer and lifecycle hooks (TownLayer.cpp), the walkers (TownWalkers.cpp, their fields in
// TownWalkers.h) and the gene collection (GeneAward.cpp, its fields in GeneAward.h). The spray,
// golden perfume, fever, tutorial and sharing are in TownFeatures.cpp, their pieces in
// TownDialogs.h.
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/input/Touch.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/data/GameRanges.h"
#include "game/town/GeneAward.h"
#include "game/town/TownDialogs.h"
#include "game/town/TownWalkers.h"
#include "game/widgets/ShareDialog.h"

namespace jarbloom {
class ScreenLifecycle;
}
namespace jb {
class Button;
class Label;
class LayerColor;
class ProgressTimer;
class Sprite;
}  // namespace jb

class TownLayer : public jb::Layer {
 public:
  static int stage;                // current town number 1..8
  static bool townswich;           // a town is the running scene (kept on in the area select)
  static bool townDontBackGround;  // returning from the background does not rebuild the town
  // The town screen built last. Weak: a late video or share reward finds it empty once the town
  // has been left.
  static std::weak_ptr<TownLayer> townselfnode;

  static jb::ScenePtr createScene();
  static std::shared_ptr<TownLayer> create();
  // The whole build, in the order the pieces depend on each other.
  bool init();

  // How the application shell and the host's rewards reach the town (game/app/ScreenLifecycle.h).
  static jarbloom::ScreenLifecycle& lifecycle();
  // Rebuilds the town when the application returns from the background, so that the time away
  // brings its walkers.
  static void comeBackBackground();
  // The fever's video was watched (flag false) or the town was shared (flag true). Acts on
  // townselfnode and does nothing while no town runs; RewardMailbox keeps a fever that arrives
  // then until a town runs again.
  static void feaverReward(bool flag);

  // --- helpers ------------------------------------------------------------------------------
  // True when t lies on another local calendar day than now.
  static bool isOneDayCourse(std::time_t t);
  // Today's local date is later than that of t (the room's rule for a new reward day).
  static bool isLaterCalendarDay(std::time_t t);
  // The node's box from position, anchor and content size (scale not applied), with this
  // layer's x position added to x; every hit test of the town uses it.
  jb::Rect rectForSprite(const jb::Node& node) const;

  // --- town settings (townsystem.csv row 1), read when the screen is made -------------------
  int girlsCapacity = 0;    // walker slots, at most TownWalkers::kSlots
  int girlsCreateTime = 0;  // seconds between two spawns while the town is shown
  int sprayTapsNeeded = 1;  // spray taps that call one extra woman
  int awayCreateTime = 0;   // seconds of absence that earn one walker on return

  // --- screen state, set by the build --------------------------------------------------------
  int town = 1;          // the town shown, 1..8 (TownLayer::stage when it was built)
  jb::Size visibleSize;  // W x H
  bool townTutorialDone = false;  // "tutorial2"
  int geneTable[jarbloom::kWalkerKinds + 1][jarbloom::kGenes + 1] = {};  // [kind][gene]
  std::string geneNames[jarbloom::kGenes + 1];
  int kindWeights[jarbloom::kWalkerKinds + 1] = {};  // of this town, 0..9
  std::vector<int> townKinds;  // the kinds that walk in this town, ascending
  bool feverActive = false;
  static constexpr float kFeverSeconds = 15;  // how long a fever lasts
  float feverTimeLeft = kFeverSeconds;
  float speedFactor = 1.0f;
  float spawnTimer = 0;
  int sprayTaps = 0;
  bool popupOpen = false;
  bool tutorialNoTap = false;    // the town tutorial: walkers cannot be caught
  bool tutorialNoLeave = false;  // ... the footer cannot be used
  bool dayChecked = false;       // "DayCheck"
  int catchUpCount = 0;          // walkers earned by the time away
  int perfumeCount = 0;          // shown on the golden perfume's badge

  TownWalkers walkers;
  GeneAward geneAward;
  TownDialogs dialogs;

  // --- pieces ------------------------------------------------------------------------------
  std::shared_ptr<jb::Sprite> background;
  std::shared_ptr<jb::LayerColor> feverLayer;
  std::shared_ptr<jb::Sprite> feverHalo;
  std::shared_ptr<jb::Sprite> header;
  std::shared_ptr<jb::Sprite> townTitle;
  std::vector<std::shared_ptr<jb::Sprite>> footer;  // tags 1 area select, 0 gene list, 2 room
  std::shared_ptr<jb::Sprite> sprayButton;          // tag 0 enabled, 1 disabled
  std::shared_ptr<jb::ProgressTimer> sprayGauge;
  std::shared_ptr<jb::Sprite> perfumeButton;
  std::shared_ptr<jb::Sprite> perfumeBadge;
  std::shared_ptr<jb::Label> perfumeCountLabel;
  std::shared_ptr<jb::Sprite> geneListClose;
  std::shared_ptr<jb::Sprite> geneListPanel;
  std::shared_ptr<jb::Node> geneFooter;  // the gene list while it is open
  std::shared_ptr<jb::LayerColor> popupDim;
  jarbloom::ShareDialog shareDialog;  // the share dialog's frame, close and post buttons
  std::shared_ptr<jb::Sprite> photoFrame;
  std::shared_ptr<jb::LayerColor> tutorialDim;
  std::shared_ptr<jb::Sprite> photoFrame2;
  // The golden perfume's popup pieces (tags 0 frame .. 4 share button) and its labels; empty
  // while the popup is closed.
  std::vector<std::shared_ptr<jb::Node>> perfumePopup;
  std::vector<std::shared_ptr<jb::Node>> perfumePopupLabels;

  // ============================================================================================
  // Walking girls (TownWalkers.cpp)
  // ============================================================================================
  // One new walker: inside the walking area (and, once the tutorial is done, with the slot's
  // saved kind), or entering from an edge; bySpray: hidden with a sparkle, walking 0.75 s later.
  void girlscreate(bool inside, bool bySpray);
  // A looping two-frame walk from a base such as "d05_01", `delay` seconds per frame.
  jb::ActionPtr girlsAnimation(const std::string& base, float delay);
  // A spray walker's 0.75 s are over: the first hidden walker starts walking.
  void girlsapperwait(float dt);
  void update(float dt) override;

  // ============================================================================================
  // Gene collection (GeneAward.cpp)
  // ============================================================================================
  // Catches the first free walker under `point`; true when one was caught.
  bool catchWalkerAt(jb::Vec2 point);
  // The award step: every caught walker gets her gene.
  void girlswait(float dt);
  // The banner that names the gene just taken.
  void createGeneLabel(const std::string& name);
  // A hair reached the gene-list button.
  void endHairMove();
  jb::ActionPtr PuthairMenuAnimetion();

  // ============================================================================================
  // Spray, golden perfume, fever, tutorial and sharing (TownFeatures.cpp)
  // ============================================================================================
  // on: the spray counts taps (tag 0, gauge shown); off: the town is full (tag 1, shadow look).
  void perfumevisible(bool on);
  // The fever's 15 s are over.
  void feverFinished();
  // Touches for the perfume popup, the perfume and the spray buttons; true when the touch is
  // theirs (it then catches nobody).
  bool perfumePopupTouchBegan(jb::Vec2 point);
  bool perfumePopupTouchEnded(jb::Vec2 point);
  bool perfumeButtonsTouchBegan(jb::Vec2 point);
  bool perfumeButtonsTouchEnded(jb::Vec2 point);
  // The fever itself, on this town (feaverReward finds the town running now).
  void startFever(bool fromShare);
  // The perfume popup grows open (0) and shows its pieces; it shrinks (0) and its pieces go.
  void PopupAnimetion(int kind);
  // kind 0: the perfume popup; kind 1: the share dialog (then destroypopup2).
  void PopupAnimetionClose(int kind);
  // The town tutorial: step 0 opens its popup, step 1 moves it to its second text.
  void tutorialM(int step);
  // The tutorial's six women are all gone: its closing popup.
  void tutorialCatchingDone();
  // A tutorial "next" button released; its tag is the step it ends.
  void touchEventNextbutton(int tag);
  // The tutorial popup shrinks away, then destroypopup.
  void PopupAnimetionClose2();
  void destroypopup();
  // The share dialog: opened from the perfume popup, its opening, its buttons and its closing.
  void touchEventcamera();
  void PopupAnimetionSNS();
  void spriteMoveFinished();
  void touchEventtwitter();
  void touchEventfacebook();
  void touchEventline();
  void touchEventpopupclose();
  void destroypopup2();

 private:
  // Touches, dispatched to the perfume popup, the buttons, the walkers and the footer in turn.
  bool onTouchBegan(jb::Touch& touch);
  void onTouchMoved(jb::Touch& touch);
  void onTouchEnded(jb::Touch& touch);
  void footerTouchBegan(jb::Vec2 point);
  void footerTouchEnded(jb::Vec2 point);
  void openGeneList();
  void closeGeneList();
  void leaveForAreaSelect();
  void leaveForRoom();
  std::shared_ptr<jb::Sprite> footerButton(int tag) const;
  // girlscreate into a given slot (-1: the first free one).
  void createWalker(bool inside, bool bySpray, int slot);
  void placeWalker(jb::Sprite& walker, bool inside, bool bySpray);
  float newSpeed(int slot);
  void removeWalker(size_t index);
  void runOff(jb::Sprite& walker);
  void flyHair(int slot);
  // Build steps that make pieces.
  void readSettings();
  void listenForTouches();
  void startVisit();
  long long timeAwayHere();
  void restoreSlots(long long away);
  void readTables();
  void buildPieces();
  void buildPerfume();
  void createWalkersAtBuild();
  void buildShareDialog();
  void startTownTutorial();
  void buildGeneBanner();
  void buildSettingsGear();
  void interstitialAtEntry();
  // Feature steps (TownFeatures.cpp).
  // A share dialog button that calls `handler` on its release.
  jarbloom::ShareDialog::Handler onRelease(void (TownLayer::*handler)());
  void openPerfumePopup();
  void openTutorialPopup(const std::string& text, int nextTag);
  void sharePosted(const char* service);
  void closeShareDialog();
  void showPerfumeCount();
};
