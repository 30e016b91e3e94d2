#pragma once
// The room inside the main screen's scroll view: the room picture, the 40 can slots, the turtle,
// the robot cleaner and the machine, and all room logic. Its static members are the room's memory
// between visits (the main screen is rebuilt for every visit); the saved state is its memory
// between runs. The class is split over several source files: state (RoomState.cpp), build
// (RoomBuild.cpp), clock (RoomClock.cpp), counters (RoomCounters.cpp) and the hooks other screens
// call (RoomLayer.cpp), can handling by touch (RoomTouch.cpp), level-up and reveal
// (RoomLevelUp.cpp), the home menu and its can list (RoomMenus.cpp), and the dialogs under
// dialogs/. This header is the room's contract: the statics other screens share, the entry
// points, and the pieces the room owns at its end. Each piece keeps its own fields in a small
// struct of its own (CanTouchState for can handling by touch, RoomMenus for the can list, each
// dialog beside its code), while the named entry points stay on the class.
#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/input/Touch.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "game/data/GameRanges.h"
#include "game/room/CanTouchState.h"
#include "game/room/CounterPieces.h"
#include "game/room/LevelUpState.h"
#include "game/room/RoomCover.h"
#include "game/room/RoomDecorations.h"
#include "game/room/RoomGeometry.h"
#include "game/room/RoomMenus.h"
#include "game/room/RoomProgress.h"
#include "game/room/RoomTimers.h"
#include "game/room/SlotSprites.h"

namespace jarbloom {
class ScreenLifecycle;
}
namespace jb {
class Button;
class Sprite;
enum class TouchEventType;
}  // namespace jb
// The dialogs' own state, each in the header beside its code.
struct GirlPopup;
struct PopupPlace;
struct PhotoShare;
struct RestoreDialog;
struct RoomExtension;
struct RoomTutorial;
struct TutorialPieces;
struct VideoLevelUpOffer;

// Also the can list's data source and delegate (RoomMenus.cpp).
class RoomLayer : public jb::Layer, public jb::TableViewDataSource, public jb::TableViewDelegate {
 public:
  static constexpr int kSlots = jarbloom::kSlots;
  static constexpr int kGirlTypes = jarbloom::kGirlTypes;
  static constexpr int kItemKinds = jarbloom::kItemKinds;
  static constexpr int kGeneRows = 11;    // requirement rows (1..4 used)

  // --- can slots (index 0 unused), each mirrored in the saved state --------------------------
  static std::array<bool, kSlots + 1> emptyCan;      // the slot is occupied (despite the name)
  static std::array<int, kSlots + 1> putCanLevel;    // 1 can, 2 opened, 3 baby, 4 girl, 5 old woman
  static std::array<int, kSlots + 1> putCanType;     // 1..29, 34..36 plain-looking, 41..43 old woman
  static std::array<float, kSlots + 1> busutimer;    // seconds the baby has waited
  static std::array<float, kSlots + 1> babatimer;    // seconds the grown girl has aged

  // --- girl-type tables, copied from the saved state at every room build (index 0 unused) ----
  static std::array<int, kGirlTypes + 1> amountCan;
  static std::array<int, kGirlTypes + 1> needmoney;
  static std::array<std::array<int, kGirlTypes + 1>, kGeneRows> needgene;
  static std::array<std::array<int, kGirlTypes + 1>, kGeneRows> needgenecount;
  static std::array<std::string, kGirlTypes + 1> girlsname;

  // --- money, stock and shared switches -----------------------------------------------------
  static int amountMoney;
  static std::array<int, kItemKinds + 1> amountItem;
  static std::array<int, 100> newtownunlock;  // grown types needed to open town n
  static int putcanimmydetype;
  static bool roomswich;
  static bool ChangeMYroom;
  static bool noBababaTimerPlus;
  static bool cantutorialswich;

  // The current room layer, set twice by the build: roomnode early (the view stored on the way to
  // the background), roomlayernode once the build is complete (host rewards). Weak: a call that
  // arrives after the room has been left finds it empty instead of touching a destroyed screen.
  static std::weak_ptr<RoomLayer> roomlayernode;
  static std::weak_ptr<RoomLayer> roomnode;
  // The slot sprite whose girl popup is open.
  static std::weak_ptr<jb::Node> sendsprite;

  // Makes the layer and builds the room from the saved state (init).
  static std::shared_ptr<RoomLayer> create();
  RoomLayer();
  ~RoomLayer() override;

  // --- application lifecycle hooks ----------------------------------------------------------
  // How the application shell and the host's rewards reach the room (game/app/ScreenLifecycle.h).
  static jarbloom::ScreenLifecycle& lifecycle();
  // Stores the room view's position and zoom when the application goes to the background.
  static void gotoBackGround();
  // Rebuilds the main screen when the application comes back.
  static void comebackBackGround();

  // --- rewards reported by the host ---------------------------------------------------------
  // Each acts on roomlayernode and does nothing while no room runs. MovieReward hands them over
  // through RewardMailbox, which only calls them while the room is running (see there for what
  // happens to a reward that arrives after the room was left).
  static void upGradeReward();               // a video watched for the level-up offer
  static void returnBabaatoBijo();           // a video watched to restore an old woman
  static void insentiveMoney();              // the photo-share reward in money
  static void insentiveBoufuzai(bool flag);  // the photo-share reward in preservative

  // ============================================================================================
  // Room geometry, shared with TopScroll (RoomState.cpp)
  // ============================================================================================
  struct RoomOffsets {
    float x;        // how much of the tile grid's width the room leaves out
    float y;        // ... and of its height; fixed room coordinates subtract this
    float minZoom;  // the scroll view's smallest zoom at this level
  };
  static RoomOffsets roomOffsets(int roomLevel);
  // (4 x tile width - x-offset, 4 x tile height - y-offset), from the size of "room1.png".
  static jb::Size roomSizeFor(int roomLevel);

  // --- helpers every room part uses ---------------------------------------------------------
  static std::string IntToString(int value);
  // True when t lies on another local calendar day than now.
  static bool isOneDayCourse(std::time_t t);
  // True when today's local calendar date is later than that of time t: a new reward day. A clock
  // moved back earns nothing until it passes the last rewarded date again.
  static bool isLaterCalendarDay(std::time_t t);
  // The node's box from position, anchor and content size; scale is deliberately not applied.
  static jb::Rect rectForSprite(const jb::Node& node);
  // "bijo0%d" below 10, "bijo%d" from 10: the prefix of a girl type's picture names.
  static std::string girlPrefix(int type);

  // --- animation functions ------------------------------------------------------------------
  jb::ActionPtr bijoAnimatinForever(int r);
  jb::ActionPtr eyeAnimation(int type);
  jb::ActionPtr mouthAnimation(int type, int n);
  jb::ActionPtr machineAnime();
  jb::ActionPtr turtleAnime();
  jb::ActionPtr runbaAnime();

  // ============================================================================================
  // Room build (RoomBuild.cpp)
  // ============================================================================================
  // The whole build from the saved state; false only when the layer itself cannot start.
  bool init();
  // The zone (1 .. child count - 2) whose box first overlaps the sprite's box, or 0.
  int zoneAt(const jb::Node& sprite);
  // Zone i's box in room coordinates (empty when the scene file has no such node), and how many
  // zones the scene file holds.
  jb::Rect zoneRect(int zone);
  int zoneCount() const;
  // Shows the extension button that fits the room level and the scrolled edge.
  void createRoom(bool atTop);
  // Turns the scroll view's and the main screen's touch handling on after the build.
  void touchWait(float dt);
  // The main sprite of a slot (searched by tag), or null.
  std::shared_ptr<jb::Sprite> mainSpriteOf(int slot) const;
  // Levels 1..5 have pictures; a slot saved with another level is not shown.
  static bool showsLevel(int level) { return level >= 1 && level <= 5; }
  // The placed count less the slots not shown for a level the room has no picture for.
  int shownCanCount() const;

  // --- steps the build schedules: the room tutorial's, and the video level-up offer ------------
  void tutorialM2(float dt);       // room tutorial
  void tutorialM3(float dt);
  void tutorialM4(float dt);
  void tutorialM5(float dt);
  void directMovie(int kind);      // video level-up: the offer to grow her with a video

  // ============================================================================================
  // Photo sharing and its rewards (dialogs/PhotoShare.cpp)
  // ============================================================================================
  // The camera button: a photo of the room in the photo popup.
  void touchEventcamera(jb::Button* sender, jb::TouchEventType type);
  // Writes the screen to the photo file and loads it 0.1 s later (getScreenShot2 when second).
  void SaveScreenShot(bool second, int ignored);
  void getScreenShot(float dt);
  void getScreenShot2(float dt);
  // The photo popup opening (then spriteMoveFinished) and closing (then destroypopup).
  void PopupAnimetion();
  void PopupAnimetionClose();
  void spriteMoveFinished(bool camera, bool rewardDay);
  void destroypopup();
  // The post buttons and the close button.
  void touchEventtwitter(jb::Button* sender, jb::TouchEventType type);
  void touchEventfacebook(jb::Button* sender, jb::TouchEventType type);
  void touchEventline(jb::Button* sender, jb::TouchEventType type);
  void touchEventpopupclose(jb::Button* sender, jb::TouchEventType type);
  // The daily prompt that opens a reward day, and its next button.
  void createDirectSNS(float dt);
  void touchEventRoomDirectSNS(jb::Button* sender, jb::TouchEventType type);
  // Closes the reveal display (sharing: its photo is being posted), then the new-town notice or
  // the tips when they are due.
  void createBijoPopupdestroyframe(bool sharing);
  // The new-town notice: opening (then spriteMoveFinished2), its OK, closing (then destroypopup2).
  void PopupAnimetion2();
  void spriteMoveFinished2();
  void touchEventNewTownFrame(jb::Button* sender, jb::TouchEventType type);
  void PopupAnimetionClose2();
  void destroypopup2();
  // One post button: posts the photo through the host and closes the popup.
  void postPhoto(const char* service, void (*post)(const std::string&, const std::string&, int, bool));
  void closePhotoPopup();
  void openNewTownNotice();

  // ============================================================================================
  // Can handling by touch (RoomTouch.cpp)
  // ============================================================================================
  // Touch down / move / up, forwarded by the main screen's listener. Down always claims the touch.
  // The placing can's part lives in RoomPlacing.cpp.
  bool onTouchBegan(jb::Touch& touch);
  void onTouchMoved(jb::Touch& touch);
  void onTouchEnded(jb::Touch& touch);
  // The placing can for the can the workshop sent (putcanimmydetype), 0.1 s after the build.
  void putcanimmyde(float dt);
  // A new can of `type` (from the workshop or the can list) waiting at the middle of the view to
  // be carried to a free place, with the places it may go blinking.
  std::shared_ptr<jb::Sprite> createPlacingCan(int type);
  // With true: the placing can goes into the first free slot. False when no slot is free (nothing
  // is then changed).
  bool destroyCan(bool place);
  // The wiggle (wiggle), optionally followed by the return of a sprite put down nowhere (back);
  // without the wiggle, a 1.2 s pause before the return.
  jb::ActionPtr canAnimetion(bool animate, bool back, bool wiggle);
  void returnHoshibin();
  void returnHoshibin2();
  // The first free slot, 0 when all 40 are occupied.
  static int firstFreeSlot();
  // The slot's overlay sprite (hand, baby, body), or null.
  std::shared_ptr<jb::Sprite> overlayOf(int slot) const;
  // The slot's overlay, eye and mouth sprites.
  std::vector<std::shared_ptr<jb::Sprite>> partsOf(int slot) const;
  // Where a fresh build puts the slot's overlay for a main sprite at `mainPosition`.
  jb::Vec2 partPlacement(int slot, const jb::Sprite& main, const jb::Sprite& part, jb::Vec2 mainPosition) const;
  // The place tiles (with tutorial5) and both shadows: blinking while something is carried.
  void showPlaceHints(bool show, bool withTiles);
  // The room's scroll position range for its zoom: the room's border.
  void clampToBorder(jb::Vec2& position) const;

  // ============================================================================================
  // Girl popup: items, preservative and sale (dialogs/GirlPopup.cpp)
  // ============================================================================================
  // Opens the popup for the tapped sprite's slot (its tag), or closes an open one.
  void ontapBijoCreateFrame(jb::Node* tapped);
  // The item, sale and close buttons; the confirmation's yes and no.
  void touchEventGirlsFrame(jb::Button* sender, jb::TouchEventType type);
  void touchEventGirlsFrame2(jb::Button* sender, jb::TouchEventType type);
  void closeGirlPopup();
  // One preservative on the selected slot.
  void bofuzai();
  // The pulse of a pressed item button, sized for the room's zoom.
  jb::ActionPtr buttonScaleup();
  // The shrink of a sold slot's sprite; the main sprite's (last false) goes on to removeBijo2.
  jb::ActionPtr removeBijo(bool last, int slot);
  void removeBijo2(int slot);
  void removeBijo3();
  // What selling the slot pays now: SALEPLICE of a grown girl, halved once restored; 0 otherwise.
  int salePrice(int slot) const;
  void openSaleConfirmation();

  // ============================================================================================
  // Home menu, can list and leaving the room (RoomMenus.cpp); the room extension
  // (dialogs/RoomExtension.cpp)
  // ============================================================================================
  // The home menu buttons: 0 the can list, 1 the can workshop, 2 the shop, 3 the town.
  void touchEvent0(jb::Button* sender, jb::TouchEventType type);
  void touchEvent1(jb::Button* sender, jb::TouchEventType type);
  void touchEvent2(jb::Button* sender, jb::TouchEventType type);
  void touchEvent3(jb::Button* sender, jb::TouchEventType type);
  // The can list: one 80 x 60 cell per unlocked girl type, in type order.
  ssize_t numberOfCellsInTableView(jb::TableView* table) override;
  jb::Size cellSizeForTable(jb::TableView* table) override;
  jb::TableViewCellPtr tableCellAtIndex(jb::TableView* table, ssize_t idx) override;
  void tableCellTouched(jb::TableView* table, jb::TableViewCell* cell) override;
  void scrollViewDidScroll(jb::ScrollView* view) override;
  // A can button of the list (tag = girl type): a new can to put down, or a wobble when there is
  // none in stock or the room is full.
  void touchEventcan0(jb::Button* sender, jb::TouchEventType type);
  void touchEventclose(jb::Button* sender, jb::TouchEventType type);
  void endTableView();
  // The banner advert, 0.1 s after the build.
  void createNazimaseAD(float dt);
  // The extension buttons, the popup they open and its yes and no.
  void touchEventRoomExtension(jb::Button* sender, jb::TouchEventType type);
  void createRoomFrame();
  void touchEventCreateRoomYesNo(jb::Button* sender, jb::TouchEventType type);
  // A button callback that reaches this room only while it exists: the room's buttons live on
  // the main screen, which may outlast the room layer by a frame during a scene change.
  using ButtonHandler = void (RoomLayer::*)(jb::Button*, jb::TouchEventType);
  // The room's member as a button callback, dropped once the room is gone.
  std::function<void(jb::Button*, jb::TouchEventType)> buttonHandler(ButtonHandler handler);

  // ============================================================================================
  // Restoring old women (dialogs/RestoreDialog.cpp), the video level-up offer
  // (dialogs/VideoLevelUpOffer.cpp)
  // ============================================================================================
  // The girl popup's video button: the restore confirmation.
  void touchEventRestoreVideo(jb::Button* sender, jb::TouchEventType type);
  void openRestoreConfirmation();
  // Its yes (watch) and no buttons.
  void touchEventRestoreFrame(jb::Button* sender, jb::TouchEventType type);
  void closeRestoreConfirmation();
  // A new main screen in place of the running one, without transition.
  static void returnBabatoBijoCreateScene();
  // The level-up offer's watch and keep-growing buttons.
  void touchEventMovieFrame(jb::Button* sender, jb::TouchEventType type);
  void closeMovieOffer();
  // The room asked for a video whose reward has not come yet: coming back from the background
  // then keeps this room (a new one would not know the slot the reward is for).
  static bool roomDontBackGround;

  // ============================================================================================
  // Level-up and reveal (RoomLevelUp.cpp)
  // ============================================================================================
  // One item use of `kind` on the selected slot; free: the video reward, no item needed.
  void levelUP(int kind, bool free);
  void levelUP2(int kind, std::shared_ptr<jb::Sprite> main);
  jb::ActionPtr canCreateAnimation();
  void levelup3();
  void showNoItemMessage();
  void touchEventNoItemOk(jb::Button* sender, jb::TouchEventType type);
  // The reveal display's buttons.
  void touchEventtomodachi(jb::Button* sender, jb::TouchEventType type);
  void touchEventDisplayClose(jb::Button* sender, jb::TouchEventType type);

  // ============================================================================================
  // Room clock (RoomClock.cpp). The build calls timeAway (its elapsed), catchUpAging
  // per slot, saveCatchUpTime after the 40 slots, applyBuildAging per occupied slot before its
  // sprites are made, and scheduleUpdate() at its end.
  // ============================================================================================
  // Seconds since the timers were last saved ("gametimer"); 0 when the store never saved them
  // or the clock went back.
  static int timeAway();
  // Aging catch-up for one slot at build: adds `elapsed` to its timer unless noBababaTimerPlus.
  void catchUpAging(int slot, int elapsed);
  // After the 40 slots: "gametimer" = now, flushed together with the caught-up timers.
  void saveCatchUpTime();
  // Build-time aging transition of one occupied slot (plain-looking girl, old woman); needs
  // tutorial5, BUSUTIMER and BABATIMER loaded.
  void applyBuildAging(int slot);
  // Leaving the room by a menu button: the running timers (level 3 busutimer, level 4
  // babatimer) and "gametimer" = now.
  static void saveTimersOnLeave();
  // The per-frame step.
  void update(float dt) override;
  // Stops all effects, plays one of the girl's lines and restarts the slot's mouth with it
  // (the voice step; a tap on a girl does the same).
  void playVoice(int slot, int type);
  // Parts of the per-frame step that serve a carried sprite; they come with the touch handling.
  void carriedSpriteStep(float dt);
  void longPressStep(float dt);
  void placingCanStep(float dt);

  // ============================================================================================
  // Counters (RoomCounters.cpp)
  // ============================================================================================
  // Money (true) or can (false) counter in the header; makes the icons and signs on first use.
  // Only adds pieces: clearMoneyLabel first (or refreshMoneyLabel) to redraw.
  void createMoneyLabel(bool money);
  void clearMoneyLabel(bool money);
  void refreshMoneyLabel(bool money);
  // The money preview of the photo reward (what the post will pay: PhotoReward), and its removal.
  void createMoneyLabel2(bool money);
  void clearMoneyLabel2();
  // The digit groups of a decimal text, the last three digits first.
  static std::vector<std::string> digitGroups(const std::string& text);
  jb::Vec2 counterIconHome(bool money) const;

  // ============================================================================================
  // Room tutorial (dialogs/RoomTutorial.cpp): tutorialM2..tutorialM5 above are its steps, opened
  // by the build; the drop on the marker (RoomTouch.cpp) and the level-up (RoomLevelUp.cpp) end
  // the put and item steps.
  // ============================================================================================
  // The next buttons of the welcome and of the start of raising.
  void touchEventNextbutton(jb::Button* sender, jb::TouchEventType type);
  void touchEventNextbutton2(jb::Button* sender, jb::TouchEventType type);
  // One page (0..2) of the tips shown once the first girl is complete, and their next button.
  void tutorialM6(float dt, int page);
  void touchEventNextbutton3(jb::Button* sender, jb::TouchEventType type);
  // The item step's dimmed screen, finger and texts; `fromDrop`: the can has just been put on
  // the marker (its first line then has no comma).
  void showItemStep(bool fromDrop);

  // ============================================================================================
  // The pieces the room owns, each kept by the code that uses it
  // ============================================================================================
  RoomGeometry geometry;
  RoomProgress progress;
  SlotSprites sprites;
  RoomDecorations decorations;
  RoomTimers timers;
  RoomCover cover;
  CounterPieces counters;
  CanTouchState canTouch;
  LevelUpState levelUp;
  NoItemMessage noItem;
  RoomMenus menus;
  // The dialogs, held apart so that a change to one recompiles only the code that opens it.
  std::unique_ptr<GirlPopup> girlPopup;          // the open girl popup's pieces
  std::unique_ptr<TutorialPieces> tutorialPieces;  // the room tutorial's hints
  std::unique_ptr<RoomTutorial> roomTutorial;
  std::unique_ptr<PhotoShare> photo;
  std::unique_ptr<RoomExtension> extension;
  std::unique_ptr<RestoreDialog> restore;
  std::unique_ptr<VideoLevelUpOffer> movieOffer;

 private:
  // Steps of the room build (RoomBuild.cpp).
  void loadStock();
  void loadSlots(int elapsed);
  void loadSwitches();
  void loadSceneFile();
  void loadGirlTypes();
  void layoutRoom();
  void scheduleTutorial();
  // Reads the five tutorial flags, put back in step when a damaged save broke their order.
  void readTutorialFlags();
  void buildSlot(int slot);
  void hideGirlsInZones();
  void createMachine();
  void createTurtle();
  void createRunba();
  void createScreenControls();
  void createMenuButtons(jb::Node& screen);
  void createHeader(jb::Node& screen);
  void createSettingsGear(jb::Node& screen);
  void createCanListFrame(jb::Node& screen);
  void createSharePieces(jb::Node& screen);
  void createDimLayer();
  void createExtensionButtons();
  void openingOffers();
  void applyExtensionShift();
  bool advertAtEntry();
  void dailyShareCheck();
  // The girl popup's pieces, as it opens (dialogs/GirlPopup.cpp).
  PopupPlace openPopupBackground(const jb::Node& tapped);
  std::shared_ptr<jb::Button> addItemButton(const PopupPlace& place);
  void addSaleAndClose(const PopupPlace& place);
  void pointTutorialAtItem();
  void addItemStock(const PopupPlace& place, const jb::Button& itemButton);
  void addBeautyGauge(const PopupPlace& place);
  void fitGirlPopupToZoom(const PopupPlace& place);
  void keepGirlPopupOnScreen(const std::shared_ptr<jb::Button>& itemButton);
  void sellSlot(int slot);
  // Steps of one item use (RoomLevelUp.cpp).
  void countItemUse(int slot, int level, bool free);
  void shakeForItemUse(jb::Sprite& main, const std::shared_ptr<jb::Sprite>& overlay);
  void completeLevel(const std::shared_ptr<jb::Sprite>& main, const std::shared_ptr<jb::Sprite>& overlay, int kind);
  void growIntoGirl(int type);
  void showRevealDisplay(int type);
  void selectSlot(const std::shared_ptr<jb::Sprite>& main, const std::shared_ptr<jb::Sprite>& overlay);
  // Letting go of the finger (RoomTouch.cpp, RoomPlacing.cpp): the held sprite, the carried one
  // put down or sent back, the placing can put down or refused.
  void letGoHeld(jb::Sprite& main);
  void putDownCarried(jb::Sprite& main);
  bool settleOnZone(jb::Sprite& main);
  void sendBack(jb::Sprite& main);
  void settleWhereDropped(jb::Sprite& main);
  void putDownPlacingCan(jb::Sprite& can);
  void refusePlacingCan(jb::Sprite& can, bool wasValidPlace);
  void settlePlacingCan(jb::Sprite& can, int zone, bool onTurtle, bool onRunba);
  void endTutorialPut();
  void takeCanFromStock();
  // Steps of the per-frame step and the counters (RoomClock.cpp, RoomCounters.cpp).
  void ensureCounterIcons();
  void voiceStep(float dt);
  void extensionButtonStep();
  void turnCarrier(jb::Sprite& carrier, jb::Vec2& velocity, float left, float right, float bottom, float top,
                   bool flips);
  void moveCarrier(jb::Sprite& carrier, jb::Sprite* shadow, jb::Vec2 velocity);
  void carryRiders(const jb::Sprite& carrier, const std::array<bool, kSlots + 1>& riders);
  void oldWomanStep(float dt);
  void agingStep(float dt);
  void sparkleStep(float dt);
  void depthStep();
};
