/*
 * Lets the player change platform settings on one page and read the shipped licences on another,
 * in a modal panel opened from a gear. addGear leads to open, which hangs the panel on the screen,
 * builds its page hidden and grows the frame; the end of the growing sets settled_, and the
 * panel's buttons ignore taps until then. A page change throws content_ away and builds it anew,
 * while the frame and close button stay. Two statics outlive a single panel: current_ finds the
 * open one, and reopen_ carries a page over to the next screen.
 */
#include "game/widgets/SettingsPanel.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayoutIntent.h"
#include "engine/system/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/app/GameApp.h"
#include "game/app/Version.h"
#include "game/text/Strings.h"
#include "game/widgets/GameLabel.h"
#include "game/widgets/PopupAnimation.h"
#include "game/widgets/ScrollBarView.h"
#include "game/widgets/TextColours.h"
#include "game/widgets/VolumeSlider.h"

namespace jarbloom {

// Weak, so that remembering the open panel does not keep it alive once its screen has dropped it.
std::weak_ptr<SettingsPanel> SettingsPanel::current_;
// Static because the panel that sets it goes away with its screen, and the gear of the next screen
// has to read it.
std::optional<SettingsPanel::Page> SettingsPanel::reopen_;

namespace {

// The frame's inside, in its own units: a row's label on the left, its control on the right.
constexpr float kLabelX = 24, kLabelWidth = 84;
// A label at its widest ends at 24 + 84 = 108, which leaves 8 before the controls.
constexpr float kControlX = 116;
// The knob hangs half its width past either end of the bar: the bar starts a little in.
constexpr float kSliderX = 122;
constexpr float kChoiceGap = 8;
// With these sizes four whole rows (168) and 6 of a fifth are in view, so a longer list shows that
// it goes on.
constexpr float kListWidth = 240, kListHeight = 174, kCellHeight = 42;
constexpr jb::Color3B kLicenceGrey{110, 100, 120};
// Room kept between the panel (its close button on the corner too) and the screen's edges.
constexpr float kScreenMargin = 16;

void playEffect(const char* file) { jb::Audio::shared().playEffect(file); }

// The handlers act on Ended alone, so pressing a button down changes nothing yet.
bool released(jb::TouchEventType type) { return type == jb::TouchEventType::Ended; }

// English words run longer than the Chinese the boxes were drawn for: a label wider than its
// room is made smaller rather than let run over what stands beside it.
void fitWidth(jb::Label& label, float width) {
  // Only shrinks: a label 120 wide in a room of 84 gets scale 0.7, one 60 wide stays as it is. The
  // test for w > 0 keeps the division away from zero.
  const float w = label.getContentSize().width;
  if (w > width && w > 0) label.setScale(width / w);
}

}  // namespace

// ============================================================================================
// The gear and opening
// ============================================================================================

std::shared_ptr<jb::Button> SettingsPanel::addGear(jb::Node& screen, jb::Vec2 centre, Hooks hooks) {
  auto gear = jb::Button::create("settings.png", "settings_tap.png");
  gear->setName(kGearName);
  gear->setPosition(centre);
  // The screen must already be owned by a shared_ptr here. The gear's callbacks hold it weakly,
  // because the screen owns the gear and a strong pointer back would keep both alive for good.
  std::weak_ptr<jb::Node> weakScreen = screen.shared_from_this();
  gear->addTouchEventListener([weakScreen, hooks](jb::Button*, jb::TouchEventType type) {
    auto target = weakScreen.lock();
    if (!released(type) || !target || showing()) return;
    // A missing mayOpen counts as a yes. The sound of refusal comes only from this hook; a tap
    // while a panel is showing passes in silence.
    if (hooks.mayOpen && !hooks.mayOpen()) {
      playEffect("cancel.mp3");
      return;
    }
    playEffect("select.mp3");
    open(*target, hooks);
  });
  screen.addChild(gear);
  if (reopen_) {
    // After the screen's own first steps (its touches come on after 0.1 s, and an offer it makes
    // on arrival opens then: the panel does not open over it).
    const Page page = *reopen_;
    // Cleared before the wait, so the request is used up by the first gear built after it. If the
    // checks below refuse 0.2 s later, the panel stays shut and no later screen opens it unasked.
    reopen_.reset();
    std::weak_ptr<jb::Node> weakGear = gear;
    gear->scheduleOnce(
        [weakScreen, weakGear, hooks, page](float) {
          auto target = weakScreen.lock();
          auto shownGear = weakGear.lock();
          // Everything is asked again here, since the screen or gear may have gone, or a dialog
          // may have opened, during the wait.
          if (!target || !shownGear || !shownGear->isVisible() || showing() || (hooks.mayOpen && !hooks.mayOpen()))
            return;
          open(*target, hooks, page);
        },
        0.2f, "settings.reopen");
  }
  return gear;
}

// Order matters here. The hooks and the page are stored before buildPage reads page_, and the
// panel is on the screen before current_ names it, because showing() counts only a running panel.
// The screen's opened hook runs before the page is built, and the growing starts last, with the
// page's pieces in place but hidden.
std::shared_ptr<SettingsPanel> SettingsPanel::open(jb::Node& screen, Hooks hooks, Page page) {
  if (showing()) return nullptr;
  auto panel = jb::createNode<SettingsPanel>();
  if (!panel) return nullptr;
  panel->hooks_ = std::move(hooks);
  panel->page_ = page;
  screen.addChild(panel, kZOrder, kPanelName);
  current_ = panel;
  if (panel->hooks_.opened) panel->hooks_.opened();
  panel->buildPage();
  panel->grow();
  return panel;
}

// A panel that still exists but no longer runs, such as one on a screen that was replaced, counts
// as none and does not block a new one.
std::shared_ptr<SettingsPanel> SettingsPanel::showing() {
  auto panel = current_.lock();
  return panel && panel->isRunning() ? panel : nullptr;
}

// The table was given this panel as its data source and delegate, so both are cut before the panel
// goes.
SettingsPanel::~SettingsPanel() { detachList(); }

bool SettingsPanel::init() {
  const jb::Size screen = jb::Director::shared().getVisibleSize();
  // The dim tells the player that the screen under it is out of reach; the listener makes it so.
  addChild(jb::LayerColor::create({0, 0, 0, 120}, screen.width, screen.height));
  auto listener = jb::TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](jb::Touch&) { return true; };
  listener->onZoom = [](jb::Vec2, float) { return true; };
  addTouchListener(listener);

  frame_ = jb::Sprite::create("popupbg_settings.png");
  // The small size from which popupOpening grows the frame.
  frame_->setScale(0.1f);
  // A screen lower than the panel (a landscape frame) gets it smaller, whole; the frame's own
  // scale is the popup's opening.
  auto holder = jb::Node::create();
  // The fit to the screen sits on the holder because the opening and closing actions overwrite the
  // frame's own scale. On a screen 320 high a frame 400 high gets (320 - 32) / 400 = 0.72, if the
  // width allows as much; the 1.0 keeps a large screen from enlarging it.
  holder->setPosition(screen.width / 2, screen.height / 2);
  const jb::Size fs = frame_->getContentSize();
  holder->setScale(std::min({1.0f, (screen.height - 2 * kScreenMargin) / fs.height,
                             (screen.width - 2 * kScreenMargin) / fs.width}));
  holder->addChild(frame_);
  addChild(holder);
  jb::layout::markFrame(*frame_);

  const jb::Size f = frame_->getContentSize();
  close_ = jb::Button::create("close_yellow.png", "close_yellow_tap.png");
  close_->setPosition(f.width - 14, f.height - 14);
  close_->addTouchEventListener([this](jb::Button*, jb::TouchEventType type) {
    if (!released(type) || !settled_) return;
    playEffect("select.mp3");
    close();
  });
  close_->setVisible(false);
  // Above the page's pieces, which buildPage adds at 1, and outside content_, so a page change
  // leaves it alone.
  frame_->addChild(close_, 2);
  jb::layout::onEdgeOf(*close_, frame_);
  // Has update run every frame, which is what keeps the choice buttons in step with the platform.
  scheduleUpdate();
  return true;
}

void SettingsPanel::grow() {
  std::weak_ptr<SettingsPanel> weak = std::static_pointer_cast<SettingsPanel>(shared_from_this());
  frame_->runAction(popupOpening([weak] {
    auto panel = weak.lock();
    // close() may be called while the frame still grows. Without the test on closing_, the end of
    // the opening would bring the pieces back on a panel that is leaving.
    if (!panel || panel->closing_) return;
    panel->settled_ = true;
    panel->close_->setVisible(true);
    if (panel->content_) panel->content_->setVisible(true);
  }));
}

// A second call does nothing, so the closed hook cannot run twice. settled_ is dropped at once to
// stop taps while the frame shrinks.
void SettingsPanel::close() {
  if (closing_) return;
  closing_ = true;
  settled_ = false;
  close_->setVisible(false);
  if (content_) content_->setVisible(false);
  std::weak_ptr<SettingsPanel> weak = std::static_pointer_cast<SettingsPanel>(shared_from_this());
  frame_->runAction(popupClosing([weak] {
    auto panel = weak.lock();
    if (!panel) return;
    // The locked pointer keeps the panel alive through its own removal. The closed hook comes
    // last, when the panel is off the screen, so the screen may take its touches back or open
    // something else from it.
    const Hooks hooks = panel->hooks_;
    panel->detachList();
    panel->removeFromParent();
    if (hooks.closed) hooks.closed();
  }));
}

// page_ changes at once but the pieces follow later, so page() is ahead of what is shown for a
// moment. Building right here would destroy the tapped button while its handler is still running.
// Since buildPage reads page_ when it runs, the last of two requests in one frame wins.
void SettingsPanel::showPage(Page page) {
  page_ = page;
  std::weak_ptr<SettingsPanel> weak = std::static_pointer_cast<SettingsPanel>(shared_from_this());
  scheduleOnce(
      [weak](float) {
        if (auto panel = weak.lock(); panel && !panel->closing_) panel->buildPage();
      },
      0, "settings.page");
}

// Leaves nothing of the old page behind: the table is detached before its parent goes, update must
// not walk old choices, and the slider getters return null on the about page.
void SettingsPanel::buildPage() {
  detachList();
  if (content_) content_->removeFromParent();
  choices_.clear();
  music_.reset();
  sound_.reset();
  content_ = jb::Node::create();
  content_->setContentSize(frame_->getContentSize());
  // Hidden on the first build, until grow() has finished; a page changed later, on a settled
  // panel, shows immediately.
  content_->setVisible(settled_);
  frame_->addChild(content_, 1);
  if (page_ == Page::Main)
    buildMain();
  else
    buildAbout();
}

// This is also how a tap becomes visible: the tap handler only changes the setting, and the
// pictures are swapped here once the answer differs from what was last shown.
void SettingsPanel::update(float) {
  // The M key (or anything else) may change a setting while the panel is open.
  for (Choice& choice : choices_)
    if (choice.firstChosen() != choice.shown) showChosen(choice);
}

// ============================================================================================
// The pages
// ============================================================================================

void SettingsPanel::addTitle(const std::string& text) {
  const jb::Size f = frame_->getContentSize();
  auto title = gameLabel(text, 20, kDialogBrown);
  title->setPosition(f.width / 2, f.height - 32);
  fitWidth(*title, f.width - 90);
  content_->addChild(title);
}

void SettingsPanel::addRowLabel(const std::string& text, float y) {
  auto label = gameLabel(text, 15, kDialogBrown, jb::TextHAlignment::Left);
  label->setAnchorPoint({0, 0.5f});
  label->setPosition(kLabelX, y);
  fitWidth(*label, kLabelWidth);
  content_->addChild(label);
}

// One flag serves both buttons. With shown false the first gets the "off" pictures and the second
// the "on" ones, so exactly one of the two looks chosen.
void SettingsPanel::showChosen(Choice& choice) {
  choice.shown = choice.firstChosen();
  choice.first->loadTextures(choice.shown ? "choice_on.png" : "choice_off.png",
                             choice.shown ? "choice_on_tap.png" : "choice_off_tap.png");
  choice.second->loadTextures(choice.shown ? "choice_off.png" : "choice_on.png",
                              choice.shown ? "choice_off_tap.png" : "choice_on_tap.png");
}

// Both buttons share one handler, told apart by isFirst. With the mute off, a tap on "on" finds
// chosen() false and isFirst true, so pick(true) runs; a tap on "off" finds them equal and returns
// before any sound.
void SettingsPanel::addChoice(float y, const std::string& first, const std::string& second,
                              std::function<bool()> firstChosen, std::function<void(bool)> pick) {
  Choice choice;
  choice.firstChosen = std::move(firstChosen);
  float x = kControlX;
  for (auto* button : {&choice.first, &choice.second}) {
    const bool isFirst = button == &choice.first;
    *button = jb::Button::create("choice_off.png", "choice_off_tap.png");
    (*button)->setAnchorPoint({0, 0.5f});
    (*button)->setPosition(x, y);
    (*button)->setTitleText(isFirst ? first : second);
    (*button)->setTitleFontSize(14);
    (*button)->setTitleColor(kDialogBrown);
    if (auto* title = (*button)->getTitleLabel()) fitWidth(*title, (*button)->getContentSize().width - 8);
    // The handlers get their own copy of the function, because choice is moved into choices_ below
    // and the vector may move its elements when it grows.
    auto chosen = choice.firstChosen;
    (*button)->addTouchEventListener([this, isFirst, chosen, pick](jb::Button*, jb::TouchEventType type) {
      if (!released(type) || !settled_) return;
      if (chosen() == isFirst) return;  // the chosen one already
      playEffect("select.mp3");
      pick(isFirst);
    });
    content_->addChild(*button);
    // The second button starts where the first ends plus the gap: with a picture 70 wide, at 116 +
    // 70 + 8 = 194.
    x += (*button)->getContentSize().width + kChoiceGap;
  }
  showChosen(choice);
  choices_.push_back(std::move(choice));
}

std::shared_ptr<VolumeSlider> SettingsPanel::addSlider(float y, float value, void (*apply)(float),
                                                       bool soundOnRelease) {
  // apply is a plain function pointer, so it cannot capture and has to reach the platform itself.
  // remember() is called from the second callback only, not with every change of the value.
  auto slider = VolumeSlider::create(
      value, apply, [soundOnRelease](float) {
        jb::PlatformSettings::current().remember();
        // The sound's new loudness, heard at once.
        if (soundOnRelease) playEffect("select.mp3");
      });
  slider->setPosition(kSliderX, y);
  content_->addChild(slider);
  return slider;
}

std::shared_ptr<jb::Button> SettingsPanel::addWideButton(const std::string& title, float y,
                                                         std::function<void()> tapped) {
  auto button = jb::Button::create("button_wide.png", "button_wide_tap.png");
  button->setPosition(frame_->getContentSize().width / 2, y);
  button->setTitleText(title);
  button->setTitleFontSize(15);
  button->setTitleColor(kDialogBrown);
  if (auto* label = button->getTitleLabel()) fitWidth(*label, button->getContentSize().width - 16);
  // The same gate as on the choices: nothing is taken while the panel grows, shrinks or waits for
  // a rebuilt screen.
  button->addTouchEventListener([this, tapped](jb::Button*, jb::TouchEventType type) {
    if (!released(type) || !settled_) return;
    playEffect("select.mp3");
    tapped();
  });
  content_->addChild(button);
  return button;
}

void SettingsPanel::buildMain() {
  auto& platform = jb::PlatformSettings::current();
  const float top = frame_->getContentSize().height;
  addTitle(tr("settings.title"));

  // Rows are counted down from the frame's top: language at 88, music at 144, sound at 194, mute
  // at 250 and full screen at 306. The about button is counted from the bottom instead, so a
  // further row needs a frame tall enough to keep them apart.
  float y = top - 88;
  addRowLabel(tr("settings.language"), y);
  addChoice(
      y, tr("settings.language.zh"), tr("settings.language.en"),
      [] { return Strings::language() == Language::Chinese; },
      [this](bool chinese) { chooseLanguage(chinese ? Language::Chinese : Language::English); });

  y -= 56;
  addRowLabel(tr("settings.music"), y);
  music_ = addSlider(y, platform.musicVolume(), [](float v) { jb::PlatformSettings::current().setMusicVolume(v); },
                     false);
  y -= 50;
  addRowLabel(tr("settings.sound"), y);
  sound_ = addSlider(y, platform.soundVolume(), [](float v) { jb::PlatformSettings::current().setSoundVolume(v); },
                     true);

  y -= 56;
  addRowLabel(tr("settings.mute"), y);
  addChoice(
      y, tr("settings.on"), tr("settings.off"), [] { return jb::PlatformSettings::current().isMuted(); },
      [](bool on) { jb::PlatformSettings::current().setMuted(on); });

  // Last of the rows, so leaving it out moves none of the others.
  if (platform.canFullscreen()) {
    y -= 56;
    addRowLabel(tr("settings.fullscreen"), y);
    addChoice(
        y, tr("settings.on"), tr("settings.off"), [] { return jb::PlatformSettings::current().isFullscreen(); },
        [](bool on) { jb::PlatformSettings::current().setFullscreen(on); });
  }

  addWideButton(tr("settings.about"), 46, [this] { showPage(Page::About); });
}

void SettingsPanel::buildAbout() {
  const jb::Size f = frame_->getContentSize();
  addTitle(tr("settings.about"));

  auto version = gameLabel(trf("settings.version", std::string(kVersion)), 14, kDialogBrown);
  version->setPosition(f.width / 2, f.height - 66);
  content_->addChild(version);
  auto heading = gameLabel(tr("settings.licences"), 13, kDialogBrown);
  heading->setPosition(f.width / 2, f.height - 92);
  fitWidth(*heading, kListWidth);
  content_->addChild(heading);

  // Filled before reloadData, because the table's callbacks read their count and texts from it.
  licences_ = readShippedLicences(jb::FileUtils::shared().contentRoot() / "licences");
  const float listTop = f.height - 108;
  list_ = jb::TableView::create(this, {kListWidth, kListHeight});
  list_->setAnchorPoint({0, 0});
  // Anchored at its bottom left corner, so the height is taken off the top edge: in a frame 420
  // high listTop is 312 and the list sits at 138.
  list_->setPosition((f.width - kListWidth) / 2, listTop - kListHeight);
  list_->setDirection(jb::ScrollView::Direction::Vertical);
  list_->setVerticalFillOrder(jb::TableView::VerticalFillOrder::TopDown);
  list_->setDelegate(this);
  content_->addChild(list_);
  // Only after the list is on content_, since the bar's create returns null for a view without a
  // parent. The refresh after reloadData lets the bar measure the filled list.
  listBar_ = ScrollBarView::create(list_, ScrollBarView::BarType::VerticalIn);
  list_->reloadData();
  if (listBar_) listBar_->refresh();

  auto where = gameLabel(tr("settings.licences.where"), 10, kLicenceGrey, jb::TextHAlignment::Center, kListWidth);
  where->setPosition(f.width / 2, 92);
  content_->addChild(where);

  addWideButton(tr("settings.back"), 40, [this] { showPage(Page::Main); });
}

ssize_t SettingsPanel::numberOfCellsInTableView(jb::TableView*) { return ssize_t(licences_.size()); }

jb::Size SettingsPanel::cellSizeForTable(jb::TableView*) { return {kListWidth, kCellHeight}; }

// An index outside the list gives an empty cell rather than null. In a cell 42 high the package
// name is centred at 29 and the licence at 12; an entry without a licence leaves the lower line
// blank.
jb::TableViewCellPtr SettingsPanel::tableCellAtIndex(jb::TableView*, ssize_t idx) {
  auto cell = jb::TableViewCell::create();
  if (idx < 0 || size_t(idx) >= licences_.size()) return cell;
  const ShippedLicence& entry = licences_[size_t(idx)];
  const float room = kListWidth - 16;
  auto name = gameLabel(entry.package + "  " + entry.version, 12, kDialogBrown, jb::TextHAlignment::Left);
  name->setAnchorPoint({0, 0.5f});
  name->setPosition(6, kCellHeight - 13);
  fitWidth(*name, room);
  cell->addChild(name);
  if (!entry.licence.empty()) {
    auto licence = gameLabel(entry.licence, 10, kLicenceGrey, jb::TextHAlignment::Left);
    licence->setAnchorPoint({0, 0.5f});
    licence->setPosition(6, 12);
    fitWidth(*licence, room);
    cell->addChild(licence);
  }
  return cell;
}

void SettingsPanel::scrollViewDidScroll(jb::ScrollView*) {
  // The delegate is set before the bar is made, and create may return null, so a scroll can be
  // reported with no bar to refresh.
  if (listBar_) listBar_->refresh();
}

// Drops the panel's own hold on the table and the bar; the table's node stays on content_ until
// that is removed. Calling it again, or on the main page, does nothing.
void SettingsPanel::detachList() {
  if (!list_) return;
  list_->setDataSource(nullptr);
  list_->setDelegate(nullptr);
  list_.reset();
  listBar_.reset();
}

// ============================================================================================
// The language
// ============================================================================================

void SettingsPanel::chooseLanguage(Language language) {
  // The language on show is no reason to rebuild the screen, and a closing panel must not ask to
  // be opened again.
  if (language == Strings::language() || closing_) return;
  // Set before the rebuild, as the new screen takes its words from Strings while it is built.
  Strings::use(language);
  jb::PlatformSettings::current().setLanguage(std::string(languageCode(language)));
  // Nothing more is taken until the new screen is up (the town's comes a few frames later); the
  // old words go at once, and the panel opens again there in the new ones.
  settled_ = false;
  if (content_) content_->setVisible(false);
  close_->setVisible(false);
  // Must come before the rebuild, because the new screen's addGear looks at it. The closed hook is
  // not run on this path: the panel goes with its old screen.
  reopen_ = Page::Main;
  GameApp::rebuildRunningScreen();
}

}  // namespace jarbloom
