// Genes taken from the women of the town: catching one by touch, the award step a quarter of a
// second later (her gene counted and saved, the banner, the finger and hair rising from her), and
// the hair's flight into the gene-list button once she runs off.
#include "game/town/GeneAward.h"

#include "engine/audio/Audio.h"
#include "engine/graphics/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/system/GameClock.h"
#include "engine/text/Label.h"
#include "game/data/Amountdata.h"
#include "game/data/SaveKeys.h"
#include "game/data/SavedCount.h"
#include "game/data/SaveTransaction.h"
#include "game/town/TownLayer.h"
#include "game/text/Strings.h"

namespace keys = jarbloom::keys;

// Catches at most one woman per touch: the first in list order who walks freely and whose picture
// holds the point. While tutorialNoTap is set nobody can be caught.
bool TownLayer::catchWalkerAt(jb::Vec2 point) {
  if (tutorialNoTap) return false;
  for (const auto& walker : walkers.list) {
    if (!TownWalkers::isWalkingFreely(walker->getName())) continue;
    if (!rectForSprite(*walker).containsPoint(point)) continue;
    const size_t s = size_t(walker->getTag());
    walker->stopAllActions();
    // Her kind is worked out from her picture's name, so it must be noted before the next line
    // swaps the picture; girlswait reads it back from this slot.
    walkers.slotKind[s] = TownWalkers::kindOfPicture(walker->getName());
    walker->setTexture(TownWalkers::caughtPicture(walker->getName()));
    // The name is her state: "move" waits for the award, and girlswait turns it into "move2".
    walker->setName("move");
    if (feverActive) {
      // In a fever the award comes at once, and it also settles an earlier catch still named
      // "move".
      girlswait(0);
    } else if (!geneAward.pending) {
      // A catch while the step waits joins it instead of putting it off.
      geneAward.pending = true;
      scheduleOnce([this](float dt) { girlswait(dt); }, 0.25f, "girlswait");
    }
    jb::Audio::shared().playEffect("himei0.mp3");
    return true;
  }
  return false;
}

void TownLayer::girlswait(float) {
  geneAward.pending = false;
  const float W = visibleSize.width;
  for (const auto& walker : walkers.list) {
    if (walker->getName() != "move") continue;
    const int slot = walker->getTag();
    // One catch, one commit: she is no longer saved as a walker, and her gene is.
    jarbloom::SaveTransaction save;
    keys::writeInt(keys::girlsrandom, {slot, town}, jarbloom::kNoWalker);
    keys::writeBool(keys::girlsalive, {slot, town}, false);

    const int kind = walkers.slotKind[size_t(slot)];
    // A kind that carries no gene gives none, and shows no banner.
    const int gene = kind >= 1 && kind <= jarbloom::kWalkerKinds
                         ? GeneAward::drawGene(geneTable[kind], [] { return jb::random::next(); })
                         : 0;
    if (gene > 0) {
      Amountdata::amountGeneSave(gene, jarbloom::addCapped(Amountdata::amountGene(gene), 1));
      // Several genes in one step restart the same banner in turn, so the last one's name is what
      // stays on screen.
      createGeneLabel(geneNames[gene]);
    }
    // Without the new name the next step would count her gene again.
    walker->setName("move2");

    const jb::Vec2 p = walker->getPosition();
    auto finger = jb::Sprite::create("finger.png");
    finger->setPosition(p.x, p.y + 10);
    finger->setName("finger");
    auto hair = jb::Sprite::create("hair.png");
    hair->setName("hair");
    // The pieces drift toward the middle: in a window 320 wide, a finger at x 300 moves to 280 and
    // one at 40 moves to 60, both rising 40.
    const bool right = p.x >= W / 2;
    hair->setPosition(right ? p.x + 5 : p.x - 5, p.y + 15);
    for (const auto& piece : {finger, hair}) {
      piece->setScale(0.15f);
      piece->setTag(slot);
      piece->setFlippedX(right);
      piece->runAction(jb::MoveBy::create(0.25f, {right ? -20.0f : 20.0f, 40}));
      addChild(piece, 500);
      geneAward.attachments.push_back(piece);
    }
  }
}

void TownLayer::createGeneLabel(const std::string& name) {
  auto& label = geneAward.bannerLabel;
  auto& strip = geneAward.bannerStrip;
  const float W = visibleSize.width;
  label->setString(jarbloom::trf("town.gene.got", name));
  // A banner still running would otherwise finish its old sequence, whose last step hides the
  // strip and label under the new name.
  label->stopAllActions();
  const jb::Size size = label->getContentSize();
  const float stripY = strip->getPositionY();
  const float y = stripY + size.height / 2 + 2.5f;
  // With a window 320 wide and a label 100 wide, it runs from x 420 to 160, rests half a second
  // and leaves for -100.
  label->setPosition(W + size.width, y);
  strip->setVisible(true);
  label->setVisible(true);
  label->runAction(jb::Sequence::create(
      jb::MoveTo::create(0.25f, {W / 2, y}), jb::DelayTime::create(0.5f),
      jb::MoveTo::create(0.25f, {-size.width, y}), jb::CallFunc::create([this, W, size, stripY] {
        geneAward.bannerLabel->setPosition(W + size.width, stripY + size.height / 2);
        geneAward.bannerStrip->setVisible(false);
        geneAward.bannerLabel->setVisible(false);
      })));
}

// Drops the finger at once and sends the hair of this slot to the button. The name "movehair" is
// how endHairMove finds it, since that gets no slot.
void TownLayer::flyHair(int slot) {
  auto& pieces = geneAward.attachments;
  for (auto it = pieces.begin(); it != pieces.end(); ++it) {
    if ((*it)->getTag() != slot || (*it)->getName() != "finger") continue;
    (*it)->removeFromParent();
    pieces.erase(it);
    break;
  }
  auto button = footerButton(0);
  for (const auto& piece : pieces) {
    if (piece->getTag() != slot || piece->getName() != "hair") continue;
    piece->setName("movehair");
    // Without a button the hair stays where it is for the quarter second, and endHairMove still
    // removes it.
    const jb::Vec2 to = button ? button->getPosition() : piece->getPosition();
    piece->runAction(jb::Sequence::create(jb::MoveTo::create(0.25f, to), jb::CallFunc::create([this] { endHairMove(); })));
    break;
  }
}

void TownLayer::endHairMove() {
  auto& pieces = geneAward.attachments;
  for (auto it = pieces.begin(); it != pieces.end(); ++it) {
    if ((*it)->getName() != "movehair") continue;
    // This copy keeps the sprite alive after the list lets go of it, until it has left its parent.
    auto piece = *it;
    pieces.erase(it);
    piece->removeFromParent();
    break;
  }
  if (auto button = footerButton(0)) {
    // A hair landing during an earlier pulse starts a new one from normal size instead of running
    // two at once.
    button->stopAllActions();
    button->setScale(1.0f);
    button->runAction(PuthairMenuAnimetion());
  }
}

jb::ActionPtr TownLayer::PuthairMenuAnimetion() {
  return jb::Sequence::create(jb::ScaleTo::create(0.1f, 1.2f), jb::ScaleTo::create(0.1f, 1.0f));
}
