#pragma once
// The can workshop: the 29 girl types with what each can costs; a create button starts the
// stirring, the can made is paid for with money and genes and stored, then left in storage or put
// straight onto the room's table. During the room tutorial only the first type can be made, for
// free, and it can only be put.
//
// Everything the making changes in the save (the payment, the stored can, the made-once flags)
// is one commit: a kill during the stirring takes nothing and gives nothing, a kill after it
// keeps both the can and the payment.
#include <array>
#include <memory>
#include <string>

#include "engine/actions/Action.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "game/data/GameRanges.h"
#include "game/workshop/DetailPopup.h"
#include "game/workshop/MadeCan.h"
#include "game/workshop/StirringState.h"

namespace jb {
class Button;
class Label;
class LayerColor;
class Sprite;
enum class TouchEventType;
}  // namespace jb
class GeneOverview;
class ScrollBarView;

class CreateCanOverview : public jb::Layer, public jb::TableViewDataSource, public jb::TableViewDelegate {
 public:
  static constexpr int kTypes = jarbloom::kGirlTypes;
  static constexpr int kRows = kTypes + 1;  // the last row is an empty spacer

  // Opened from the room (true, set by every room build) or from the town (false, set by every
  // town build): where closing the workshop leads.
  static bool room;

  static jb::ScenePtr createScene();
  static std::shared_ptr<CreateCanOverview> create();
  bool init();

  // --- button handlers (each acts on the release) --------------------------------------------
  void touchEventClose(jb::Button* sender, jb::TouchEventType type);
  void touchEvent1(jb::Button* sender, jb::TouchEventType type);  // create
  // A grey create button: the refusal sound and, on its row, what is short.
  void touchEventRefused(jb::Button* sender, jb::TouchEventType type);
  // "基因不够", "钱不够" or "基因和钱不够" for a type that cannot be paid; "" when it can.
  static std::string refusalText(int type);
  void touchEvent2(jb::Button* sender, jb::TouchEventType type);  // portrait
  void touchEventTutoreal(jb::Button* sender, jb::TouchEventType type);  // the selling tip's OK

  void onTapCreateButton();
  void onTapGirlsButton(int type);
  void tutorealPopup();
  void canVisible();
  void visiblePopUp();
  void destroyFrame();
  jb::ActionPtr canCreateAnimation();
  jb::ActionPtr canCreateAnimation2();
  jb::ActionPtr PopupAnimetion();
  jb::ActionPtr PopupAnimetionClose();
  // The node's box from position, anchor and content size (scale not applied), with the screen's
  // own x position added.
  jb::Rect rectForSprite(const jb::Node& node) const;
  static float ajustmentPositionX(int) { return -5; }
  static float ajustmentPositionY(int) { return 0; }
  static float ajustmentScale(int) { return 0.35f; }

  // --- the list ----------------------------------------------------------------------------
  jb::Size tableCellSizeForIndex(jb::TableView*, ssize_t) override { return rowSize_; }
  jb::TableViewCellPtr tableCellAtIndex(jb::TableView* table, ssize_t idx) override;
  ssize_t numberOfCellsInTableView(jb::TableView*) override { return kRows; }
  void scrollViewDidScroll(jb::ScrollView*) override;

  // --- touches on the screen itself (the stirring, the popups' pictures) ---------------------
  bool onTouchBegan(jb::Touch& touch);
  void onTouchMoved(jb::Touch& touch);
  void onTouchEnded(jb::Touch& touch);
  void restorePressedPictures();

  // One row's pieces, built once and rebuilt when a made can changes what the rows show.
  struct Row {
    jb::TableViewCellPtr cell;
    std::shared_ptr<jb::Sprite> background;
    std::shared_ptr<jb::Button> create;    // "create.png", or "create_disable.png" when disabled
    std::shared_ptr<jb::Button> portrait;
    std::shared_ptr<jb::Sprite> eyes, mouth, detailBadge, newBadge;
    std::shared_ptr<jb::Label> name;
    std::shared_ptr<jb::Sprite> priceIcon;
    std::shared_ptr<jb::Label> price;    // "%d円", under the genes
    std::shared_ptr<jb::Label> refusal;  // why the grey button is grey, once it is tapped
    bool enabled = false;
    int builtFor = -1;  // the rows' version it shows
  };
  // The row of type t when it has been built (scrolled into view once), else null.
  const Row* row(int type) const;

  // --- screen state --------------------------------------------------------------------------
  bool tutorialDone = false;  // "tutorial3": false while the room tutorial's can step runs
  std::array<bool, kTypes + 1> unlocked{};     // "unlockgirls%d"
  std::array<bool, kTypes + 1> createdOnce{};  // "firstCreate%d"
  bool busy = false;           // a stirring or a popup is open: the list's buttons ignore taps
  bool sellTipPending = false;
  int lastDefinedType = 0;
  bool hintChecked = false;
  StirringState stirring;
  MadeCan made;
  SellTip sellTip;
  DetailPopup detail;

  std::shared_ptr<jb::Sprite> hint;  // "scroll_newcan.png"
  std::shared_ptr<jb::TableView> list;
  std::shared_ptr<ScrollBarView> scrollBar;
  std::shared_ptr<GeneOverview> geneFooter;
  std::shared_ptr<jb::Button> closeButton;
  std::shared_ptr<jb::LayerColor> blackLayer;
  std::shared_ptr<jb::LayerColor> whiteLayer;
  std::shared_ptr<jb::Sprite> tutorialOverlay, tutorialPointer;

 private:
  void buildList();
  void buildHeader();
  void buildRow(Row& r, int type);
  void addCreateButton(Row& r, int type);
  void addPortrait(Row& r, int type);
  void addNameAndRecipe(Row& r, int type);
  // The list and its buttons take touches (on) or not; each button still follows its own rule,
  // and the tutorial's list never scrolls.
  void setListTouchable(bool on);
  void applyRowTouch(Row& r) const;
  void makeCan();
  void showMadeCan(int type);
  void payAndStore(int type);
  void replaceGeneFooter();
  void backFromStirring();
  void putOnTable();
  void keepInStorage();
  void closeDetail();
  void stopHint();

  jb::Size win_;
  jb::Size rowSize_;
  std::array<Row, kRows> rows_;
  int rowsVersion_ = 0;
  bool rowsTouchable_ = true;  // the rows' buttons, each then by its own rule
};
