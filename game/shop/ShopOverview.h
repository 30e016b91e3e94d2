#pragma once
// The shop: the four items bought for money and unopened cans in stock sold for money, each
// through the quantity popup, with the shop's own money display in the header. Nothing is bought
// or sold until the popup's confirm piece is released, and each trade is one commit of the save.
#include <sys/types.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "game/data/GameRanges.h"
#include "game/shop/QuantityPopup.h"

namespace jb {
class Button;
class LabelAtlas;
class Sprite;
class TouchListener;
enum class TouchEventType;
}  // namespace jb
class ScrollBarView;

class ShopOverview : public jb::Layer, public jb::TableViewDataSource, public jb::TableViewDelegate {
 public:
  static constexpr int kItemKinds = jarbloom::kItemKinds;
  static constexpr int kGirlTypes = jarbloom::kGirlTypes;

  static jb::ScenePtr createScene();
  static std::shared_ptr<ShopOverview> create();
  bool init();

  // --- the list's data source and delegate --------------------------------------------------
  jb::Size tableCellSizeForIndex(jb::TableView* table, ssize_t idx) override;
  jb::TableViewCellPtr tableCellAtIndex(jb::TableView* table, ssize_t idx) override;
  ssize_t numberOfCellsInTableView(jb::TableView* table) override;
  void scrollViewDidScroll(jb::ScrollView* view) override;

  // A new list for the current mode, in place of the old one and its scroll bar.
  void createTableview();
  // Opens the quantity popup for an item kind (buying) or a girl type (selling).
  void createFrame(bool sell, int row);
  // The money display's digits and commas; only adds pieces (the trade removes the old ones).
  void createMoneyLabel();
  // The buy and sell buttons of the list (the row is the button's tag).
  void touchEvent1(jb::Button* sender, jb::TouchEventType type);
  // Back to the room.
  void touchEventClose(jb::Button* sender, jb::TouchEventType type);
  // The end of the popup's closing: its pieces go and the list takes touches again.
  void destroyFrame();
  void PopupAnimetion();
  void PopupAnimetionClose();
  void visiblePopUp();
  static std::string IntToString(int value);

  // What one item costs (ITEMPLICE1) and what one unopened can pays (CLOSECANPLICE).
  static int itemPrice(int kind);
  static int canPrice(int type);
  // The money.png home when no digits have moved it: 30 right of the centre, near the top.
  jb::Vec2 moneyIconHome() const;

  bool onTouchBegan(jb::Touch& touch);
  void onTouchEnded(jb::Touch& touch);

  // --- screen state -------------------------------------------------------------------------
  bool sellMode = false;  // the can list is shown
  bool busy = false;      // the quantity popup is open: the list and the tabs ignore touches
  std::array<bool, kGirlTypes + 1> unlockcans{};  // the can of the type has been made once
  jb::Size visibleSize;
  float cellHeight = 0;  // of "bg_listcell.png", and 10 between cells

  std::shared_ptr<jb::TableView> table;
  std::shared_ptr<ScrollBarView> scrollBar;
  std::shared_ptr<jb::LayerColor> dimLayer;
  std::shared_ptr<jb::Sprite> itemTab, canTab;
  std::shared_ptr<jb::Button> closeButton;
  std::shared_ptr<jb::Sprite> moneyIcon, yenSign;
  std::vector<std::shared_ptr<jb::LabelAtlas>> moneyDigits;
  std::vector<std::shared_ptr<jb::Sprite>> moneyCommas;  // tags 0 and 1
  std::shared_ptr<jb::TouchListener> touchListener;
  QuantityPopup popup;

 private:
  // What one row of either list shows.
  struct ListRow {
    int row = 0;
    int price = 0;
    bool enabled = false;
    const char* button = "";
    const char* buttonPressed = "";
    const char* buttonDisabled = "";
    std::string picture;
    jb::Vec2 pictureAt;
    float pictureScale = 1;
    std::string nameLine;
    float nameTop = 0;
    std::string description;  // items only
  };
  void fillCell(jb::TableViewCell& cell, const ListRow& look);
  void cellForItem(jb::TableViewCell& cell, int kind);
  void cellForCan(jb::TableViewCell& cell, int type);
  void addListButton(jb::TableViewCell& cell, bool enabled, const char* normal, const char* pressed,
                     const char* disabled, int row);
  // Turns the touch of every enabled button of the list on or off.
  void setListButtonsTouchable(bool on);
  // Trades the popup's quantity of its row and saves it in one commit.
  void trade();
  void showTab(bool sell);
  std::weak_ptr<ShopOverview> weakSelf();
};
