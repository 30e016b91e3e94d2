#include "desktop/DemoApp.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/Animate.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/graphics/NinePatchSprite.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Button.h"

namespace jb {
namespace {

constexpr const char* kFont = "fonts/rounded-mplus-1c-heavy.ttf";

// Everything the demo shows comes from the content pack; a picture that is not there yet draws as
// its labelled placeholder, so the scene always lays out the same.
ScenePtr makeDemoScene() {
  auto scene = Scene::create();
  const Size size = View::shared().visibleSize();
  const float w = size.width, h = size.height;
  scene->addChild(LayerColor::create({250, 228, 236, 255}), -1);

  // Title: a TrueType label with an outline.
  auto title = Label::createWithTTF("jarbloom 引擎", kFont, 26);
  title->setTextColor(Color3B{255, 255, 255});
  title->enableOutline({214, 80, 130, 255}, 2);
  title->setPosition(w / 2, h - 34);
  title->setName("demo-title");
  scene->addChild(title, 2);

  // A nine-patch panel stretched behind a wrapped, centred, two-paragraph text.
  auto panel = NinePatchSprite::create("popupbg_300-127.png");
  panel->setContentSize({290, 104});
  panel->setPosition(w / 2, h - 118);
  scene->addChild(panel, 1);
  auto text = Label::createWithTTF("街上有许多美丽的女性，请她们将美貌分一点给我们吧！\n点击下面的按钮。", kFont, 14,
                                   {260, 0}, TextHAlignment::Center);
  text->setTextColor(Color3B{90, 60, 80});
  text->setPosition(w / 2, h - 118);
  text->setName("demo-text");
  scene->addChild(text, 2);

  // A girl whose eyes blink and mouth moves: frame animations on parts laid over the base.
  const Vec2 girlAt{w * 0.3f, h * 0.52f};
  auto girl = Sprite::create("bijo01_base.png");
  girl->setPosition(girlAt);
  girl->setName("demo-girl");
  scene->addChild(girl, 1);
  auto eyes = Sprite::create("bijo01_eye_01.png");
  eyes->setPosition(girlAt);
  eyes->runAction(RepeatForever::create(Sequence::create(
      DelayTime::create(1.2f), Animate::create(Animation::create({"bijo01_eye_02.png", "bijo01_eye_01.png"}, 0.12f)))));
  scene->addChild(eyes, 2);
  auto mouth = Sprite::create("bijo01_mouth_01.png");
  mouth->setPosition(girlAt);
  mouth->runAction(RepeatForever::create(Sequence::create(
      Animate::create(Animation::create({"bijo01_mouth_02.png", "bijo01_mouth_01.png"}, 1.0f / 8, 3)),
      DelayTime::create(1.5f))));
  scene->addChild(mouth, 2);
  girl->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(1.0f, {0, 6}), MoveBy::create(1.0f, {0, -6}))));

  // Sparkles around her for ever (an endless emitter from a ".plist").
  auto sparkles = ParticleSystem::create("createcan.plist");
  sparkles->setPosition(girlAt);
  sparkles->setName("demo-sparkles");
  scene->addChild(sparkles, 3);

  // A radial gauge, clockwise from 12 o'clock, over its empty picture; filling in 4 s, again and again.
  const Vec2 gaugeAt{w * 0.76f, h * 0.6f};
  auto gaugeBack = Sprite::create("magicsplay.png");
  gaugeBack->setPosition(gaugeAt);
  gaugeBack->setOpacity(110);
  scene->addChild(gaugeBack, 1);
  auto gauge = ProgressTimer::create(Sprite::create("magicsplay_value.png"));
  gauge->setType(ProgressTimer::Type::Radial);
  gauge->setPosition(gaugeAt);
  gauge->setName("demo-radial");
  gauge->runAction(RepeatForever::create(ProgressFromTo::create(4, 0, 100)));
  scene->addChild(gauge, 2);

  // A bar growing from the left over 5 s.
  const Vec2 barAt{w * 0.76f, h * 0.44f};
  auto barBack = Sprite::create("levelup.png");
  barBack->setPosition(barAt);
  scene->addChild(barBack, 1);
  auto bar = ProgressTimer::create(Sprite::create("levelup_value.png"));
  bar->setType(ProgressTimer::Type::Bar);
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPosition(barAt);
  bar->setName("demo-bar");
  bar->runAction(RepeatForever::create(ProgressFromTo::create(5, 0, 100)));
  scene->addChild(bar, 2);

  // A counter in the digit picture (cells of 68 x 92 pixels from "."), counting up every second.
  auto counter = LabelAtlas::create("0", "yellownumber.png", 68, 92, '.');
  counter->setAnchorPoint({0.5f, 0.5f});
  counter->setScale(0.7f);
  counter->setPosition(w / 2, h * 0.27f);
  counter->setName("demo-counter");
  scene->addChild(counter, 2);
  auto presses = Label::createWithTTF("按了 0 次", kFont, 15);
  presses->setTextColor(Color3B{120, 70, 100});
  presses->setPosition(w / 2, h * 0.205f);
  presses->setName("demo-presses");
  scene->addChild(presses, 2);

  struct State {
    int count = 0, pressed = 0;
  };
  auto state = std::make_shared<State>();
  std::weak_ptr<LabelAtlas> weakCounter = counter;
  counter->schedule(
      [state, weakCounter](float) {
        if (auto c = weakCounter.lock()) c->setString(std::to_string(++state->count));
      },
      1.0f, "count");

  // A button with a pressed picture and zoom on press: adds 100, makes the girl hop, bursts stars.
  auto button = Button::create("ok.png", "ok_tap.png");
  button->setPressedActionEnabled(true);
  button->setPosition(w / 2, h * 0.11f);
  button->setName("demo-button");
  std::weak_ptr<Scene> weakScene = scene;
  std::weak_ptr<Label> weakPresses = presses;
  std::weak_ptr<Sprite> weakGirl = girl;
  button->addTouchEventListener([=](Button*, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    state->count += 100;
    if (auto c = weakCounter.lock()) c->setString(std::to_string(state->count));
    if (auto p = weakPresses.lock()) p->setString("按了 " + std::to_string(++state->pressed) + " 次");
    if (auto g = weakGirl.lock())
      g->runAction(Sequence::create(ScaleTo::create(0.1f, 1.08f), ScaleTo::create(0.1f, 1.0f)));
    if (auto s = weakScene.lock()) {
      auto burst = ParticleSystem::create("appeargirl.plist");
      burst->setPosition(girlAt);
      burst->setAutoRemoveOnFinish(true);
      s->addChild(burst, 3);
    }
  });
  scene->addChild(button, 2);
  return scene;
}

}  // namespace

bool DemoApp::applicationDidFinishLaunching() {
  View::shared().setDesignResolution(320, 568);
  Director::shared().runWithScene(makeDemoScene());
  return true;
}

void DemoApp::applicationDidEnterBackground() { Director::shared().stopAnimation(); }
void DemoApp::applicationWillEnterForeground() { Director::shared().startAnimation(); }

}  // namespace jb
