#pragma once
// The settings panel, opened from a small gear in the header of the room and of the town: the
// language, the music and sound volumes, the mute, full screen where the platform has one, and an
// about page with the game's version and the fonts and libraries it ships.
//
// While open it is the top dialog: it dims the screen and takes every touch and zoom, so nothing
// under it reacts; its close button (and so Escape) closes it as every popup closes. The settings
// go through the platform (jb::PlatformSettings), which applies and remembers them. Choosing the
// other language rebuilds the screen on show in it, the way coming back from the background
// rebuilds it, and the panel opens again on the new screen.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "game/app/ShippedLicences.h"
#include "game/text/Language.h"

namespace jb {
class Button;
class Sprite;
}  // namespace jb
class ScrollBarView;

namespace jarbloom {

class VolumeSlider;

class SettingsPanel : public jb::Layer, public jb::TableViewDataSource, public jb::TableViewDelegate {
 public:
  // How a screen lets the panel in: whether it may open now (none of the screen's own dialogs
  // is open, and the screen could be rebuilt), and what the screen does while it is open (its
  // banner hidden, its own touches off) and once it has closed.
  struct Hooks {
    std::function<bool()> mayOpen;
    std::function<void()> opened;
    std::function<void()> closed;
  };
  enum class Page { Main, About };

  static constexpr const char* kGearName = "settings.gear";
  static constexpr const char* kPanelName = "settings.panel";
  // Over every dialog of the screens.
  static constexpr int kZOrder = 10000;

  // The gear button on `screen`, centred at `centre`: a tap opens the panel on `screen` when the
  // hooks allow it (a refusal sounds "cancel.mp3"). On the screen a language switch rebuilt, it
  // opens the panel again by itself.
  static std::shared_ptr<jb::Button> addGear(jb::Node& screen, jb::Vec2 centre, Hooks hooks);
  // The panel opened on `screen` (null when one is open already).
  static std::shared_ptr<SettingsPanel> open(jb::Node& screen, Hooks hooks, Page page = Page::Main);
  // The open panel of the running screen, or null.
  static std::shared_ptr<SettingsPanel> showing();

  SettingsPanel() = default;
  ~SettingsPanel() override;
  bool init();

  Page page() const { return page_; }
  // Grown open, its pieces shown and taking touches.
  bool isSettled() const { return settled_; }
  // The page's pieces are built anew at the start of the next frame (a button's own touch may
  // be what asks for it).
  void showPage(Page page);
  void close();
  VolumeSlider* musicSlider() const { return music_.get(); }
  VolumeSlider* soundSlider() const { return sound_.get(); }

  void update(float dt) override;

  // The about page's list of licences.
  ssize_t numberOfCellsInTableView(jb::TableView*) override;
  jb::Size cellSizeForTable(jb::TableView*) override;
  jb::TableViewCellPtr tableCellAtIndex(jb::TableView*, ssize_t idx) override;
  void scrollViewDidScroll(jb::ScrollView*) override;

 private:
  // Two buttons of which one is chosen: the language, the mute, full screen.
  struct Choice {
    std::shared_ptr<jb::Button> first, second;
    std::function<bool()> firstChosen;  // read from the platform, so a key press shows too
    bool shown = false;
  };

  void grow();
  void buildPage();
  void buildMain();
  void buildAbout();
  void addTitle(const std::string& text);
  void addRowLabel(const std::string& text, float y);
  // Two choice buttons on the row at `y`; `pick(true)` when the first is tapped, `pick(false)`
  // for the second, only when it is not the chosen one already.
  void addChoice(float y, const std::string& first, const std::string& second, std::function<bool()> firstChosen,
                 std::function<void(bool)> pick);
  std::shared_ptr<VolumeSlider> addSlider(float y, float value, void (*apply)(float), bool soundOnRelease);
  std::shared_ptr<jb::Button> addWideButton(const std::string& title, float y, std::function<void()> tapped);
  void showChosen(Choice& choice);
  void chooseLanguage(Language language);
  void detachList();

  Hooks hooks_;
  Page page_ = Page::Main;
  bool settled_ = false;
  bool closing_ = false;
  std::shared_ptr<jb::Sprite> frame_;
  std::shared_ptr<jb::Node> content_;  // the page's pieces, on the frame
  std::shared_ptr<jb::Button> close_;
  std::vector<Choice> choices_;
  std::shared_ptr<VolumeSlider> music_, sound_;
  std::shared_ptr<jb::TableView> list_;
  std::shared_ptr<ScrollBarView> listBar_;
  std::vector<ShippedLicence> licences_;

  static std::weak_ptr<SettingsPanel> current_;
  // The page to open again on the next screen built with a gear (after a language switch).
  static std::optional<Page> reopen_;
};

}  // namespace jarbloom
