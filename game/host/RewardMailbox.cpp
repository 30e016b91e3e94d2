#include "game/host/RewardMailbox.h"

#include <string>

#include "engine/scene/Director.h"
#include "engine/system/Log.h"
#include "game/host/ScreenRewards.h"

namespace jarbloom {

namespace {

const std::string kPollKey = "jarbloom.rewardMailbox";

struct Mailbox {
  std::vector<Reward> waiting;
  std::shared_ptr<RewardReceiver> receiver;
  std::weak_ptr<const void> slotAsker;
  bool slotAskNoted = false;
  bool flushing = false;
  int dropped = 0;
};

Mailbox& box() {
  static Mailbox mailbox;
  return mailbox;
}

// While anything waits, the mailbox looks again every frame. Scheduling under one key is
// idempotent, so asking again after each delivery also survives a director reset.
void keepPolling(bool on) {
  auto& scheduler = jb::Director::shared().getScheduler();
  if (on)
    scheduler.scheduleGlobal([](float) { RewardMailbox::flush(); }, kPollKey);
  else
    scheduler.unscheduleGlobal(kPollKey);
}

const char* describe(Reward::Type type) {
  return type == Reward::Type::LevelUp ? "video level-up" : "old woman's restore";
}

}  // namespace

void RewardMailbox::noteSlotRequest() {
  Mailbox& m = box();
  m.slotAsker = receiver()->present(Reward::Screen::Room);
  m.slotAskNoted = true;
}

void RewardMailbox::deliver(Reward reward) {
  Mailbox& m = box();
  if (reward.isSlotReward()) {
    if (m.slotAskNoted) {
      reward.askedBy = m.slotAsker;
      m.slotAsker.reset();
      m.slotAskNoted = false;
    } else {
      // Nobody noted a request (a host rewarding on its own): it is for the room running now.
      reward.askedBy = receiver()->present(Reward::Screen::Room);
    }
  }
  m.waiting.push_back(std::move(reward));
  flush();
}

void RewardMailbox::flush() {
  Mailbox& m = box();
  // A reward's own payment may report another reward (a host answering synchronously): it joins
  // the queue and the running loop below picks it up.
  if (m.flushing) return;
  m.flushing = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m.flushing};

  std::shared_ptr<RewardReceiver> target = receiver();
  for (size_t i = 0; i < m.waiting.size();) {
    const Reward& reward = m.waiting[i];
    std::shared_ptr<const void> screen = target->present(reward.screen());
    if (reward.isSlotReward() && (!screen || reward.askedBy.lock() != screen)) {
      jb::logWarning(std::string("the ") + describe(reward.type) +
                     " arrived after the room that asked for it was left; it is dropped");
      ++m.dropped;
      m.waiting.erase(m.waiting.begin() + std::ptrdiff_t(i));
      continue;
    }
    if (!screen) {
      ++i;
      continue;
    }
    Reward paid = reward;
    m.waiting.erase(m.waiting.begin() + std::ptrdiff_t(i));
    target->receive(paid);
  }
  keepPolling(!m.waiting.empty());
}

std::vector<Reward> RewardMailbox::waiting() { return box().waiting; }

void RewardMailbox::clear() {
  Mailbox& m = box();
  m.waiting.clear();
  m.slotAsker.reset();
  m.slotAskNoted = false;
  m.dropped = 0;
  keepPolling(false);
}

int RewardMailbox::droppedCount() { return box().dropped; }

void RewardMailbox::setReceiver(std::shared_ptr<RewardReceiver> receiver) { box().receiver = std::move(receiver); }

std::shared_ptr<RewardReceiver> RewardMailbox::receiver() {
  if (!box().receiver) box().receiver = std::make_shared<ScreenRewards>();
  return box().receiver;
}

}  // namespace jarbloom
