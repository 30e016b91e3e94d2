#pragma once
// The workshop opened from a prepared room the way the room's menu opens it, and played with the
// finger: rows found (scrolled into view first), buttons tapped, the can stirred.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/data/GetCSVdata.h"
#include "game/data/SaveTransaction.h"
#include "game/workshop/CreateCanOverview.h"
#include "game/workshop/GeneOverview.h"
#include "tests/game/room/RoomTouchSupport.h"

namespace workshoptest {

namespace K = jarbloom::keys;

// One girl type's recipe as the save holds it: price and up to four (gene, count) rows.
struct Recipe {
  int type;
  int money;
  std::vector<std::pair<int, int>> genes;
};

// Writes a recipe over the seeded one; the rows it does not name are cleared.
inline void writeRecipe(jb::KeyValueStore& s, const Recipe& r) {
  s.setInt(K::key(K::needmoney, r.type), r.money);
  for (int k = 1; k <= 4; ++k) {
    const bool named = size_t(k) <= r.genes.size();
    s.setInt(K::key(K::needgene, k, r.type), named ? r.genes[size_t(k - 1)].first : 0);
    s.setInt(K::key(K::needgenecount, k, r.type), named ? r.genes[size_t(k - 1)].second : 0);
  }
}
inline void writeGenes(jb::KeyValueStore& s, std::vector<int> counts) {
  counts.resize(10, 0);
  for (int g = 1; g <= 10; ++g) s.setInt(K::key(K::amountGene, g), counts[size_t(g - 1)]);
}

class WorkshopFixture : public roomtouch::RoomTouchFixture {
 protected:
  // Prepares a save (all room tutorials done, the selling tip already seen unless `extra` says
  // otherwise), launches the room and opens the workshop.
  void open(roomtouch::Tutorials t = {}, const std::function<void(jb::KeyValueStore&)>& extra = {}) {
    prepare({}, t, [&](jb::KeyValueStore& s) {
      s.setBool(K::key(K::firstcreatecan), true);
      if (extra) extra(s);
    });
    launch();
    ASSERT_TRUE(room_);
    openWorkshop();
  }
  void openWorkshop() {
    jb::Director::shared().replaceScene(CreateCanOverview::createScene());
    h_->frames(2);
    ws_ = running<CreateCanOverview>();
    ASSERT_TRUE(ws_) << "the workshop is not the running screen";
  }

  // The first child of the running scene of class T.
  template <class T>
  std::shared_ptr<T> running() const {
    auto scene = jb::Director::shared().getRunningScene();
    if (!scene) return nullptr;
    for (auto& child : scene->getChildren())
      if (auto found = std::dynamic_pointer_cast<T>(child)) return found;
    return nullptr;
  }

  // Scrolls the list so that type t's row is in view, and hands the row back.
  const CreateCanOverview::Row& showRow(int t) {
    auto& list = *ws_->list;
    const float rowHeight = list.cellPosition(0).y - list.cellPosition(1).y;
    const float y = std::min(0.0f, list.minContainerOffset().y + float(t - 1) * rowHeight);
    list.setContentOffset({0, y});
    h_->frames(1);
    const auto* r = ws_->row(t);
    // Thrown, the test fails with this message instead of crashing on the row's missing pieces.
    if (!r) throw std::runtime_error("row " + std::to_string(t) + " was not built");
    return *r;
  }

  void tapNode(const jb::Node& node) { h_->tap(jb::Runner::centreOf(node)); }
  void tapCreate(int t) { tapNode(*showRow(t).create); }

  jb::Sprite* can() const { return dynamic_cast<jb::Sprite*>(ws_->stirring.pieces.byTag(1)); }
  jb::Node* madePiece(int tag) const { return ws_->made.pieces.byTag(tag); }

  // Rubs the finger over the can: `inside` moves over it and `outside` moves above it, in turns.
  void stir(int inside, int outside = 0) {
    ASSERT_TRUE(can()) << "no can to stir";
    const jb::Vec2 c = can()->getPosition();
    const float half = can()->getContentSize().width / 2 - 10;
    const jb::Vec2 away(c.x, c.y + can()->getContentSize().height);  // above the can
    runner().touchDown(c);
    h_->frames(1);
    for (int i = 0; i < std::max(inside, outside); ++i) {
      if (i < outside) runner().touchMove(away + jb::Vec2(float(i % 2) * 20, 0));
      if (i < inside) runner().touchMove(c + jb::Vec2(i % 2 ? half : -half, 0));
      if (i % 6 == 5) h_->frames(1);
    }
    runner().touchUp(c);
    h_->frames(1);
  }
  // Stirs a whole can and waits for the flash to end (the buttons then show).
  void makeCan(int t) {
    tapCreate(t);
    stir(StirringState::kMovesPerShake * StirringState::kShakesPerCan);
    h_->seconds(4.2);
  }

  std::shared_ptr<CreateCanOverview> ws_;
};

}  // namespace workshoptest
