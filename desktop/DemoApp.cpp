#include "desktop/DemoApp.h"

#include "engine/actions/Action.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/TouchListener.h"
#include "engine/platform/View.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace jb {
namespace {

ScenePtr makeDemoScene() {
  auto scene = Scene::create();
  Size size = View::shared().visibleSize();
  scene->addChild(LayerColor::create({250, 228, 236, 255}), -1);

  // A row of spinning, pulsing cards: transforms, opacity and colour in one picture.
  for (int i = 0; i < 5; ++i) {
    auto card = LayerColor::create({255, 255, 255, 255}, 48, 48);
    card->setColor({Uint8(120 + i * 30), Uint8(160 - i * 20), 220});
    card->setAnchorPoint({0.5f, 0.5f});
    card->setPosition(size.width * (i + 1) / 6.0f, size.height * 0.7f);
    card->runAction(RepeatForever::create(RotateBy::create(2.0f + i * 0.5f, 360)));
    card->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.6f, 1.3f), ScaleTo::create(0.6f, 1.0f))));
    scene->addChild(card, 1, i + 1);
  }

  // A picture from the content pack (or its placeholder when the pack is not built).
  auto sprite = Sprite::create("bijo01.png");
  sprite->setPosition(size.width / 2, size.height * 0.35f);
  sprite->setName("demo-girl");
  sprite->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(1.0f, {0, 12}), MoveBy::create(1.0f, {0, -12}))));
  scene->addChild(sprite, 2);

  // Tap anywhere: the girl hops.
  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](Touch&) { return true; };
  std::weak_ptr<Sprite> weakSprite = sprite;
  listener->onTouchEnded = [weakSprite](Touch&) {
    if (auto s = weakSprite.lock())
      s->runAction(Sequence::create(ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 1.0f)));
  };
  scene->addTouchListener(listener);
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
