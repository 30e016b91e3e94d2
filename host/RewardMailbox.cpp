#include "host/RewardMailbox.h"

#include <string>

#include "engine/scene/Director.h"
#include "host/ScreenRewards.h"

namespace {

const std::string kPollKey = "jarbloom.rewardMailbox";

struct Mailbox {
  std::vector<Reward> waiting;
  std::shared_ptr<RewardReceiver> receiver;
  bool flushing = false;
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

}  // namespace

void RewardMailbox::deliver(const Reward& reward) {
  box().waiting.push_back(reward);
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
    if (!target->isPresent(m.waiting[i].screen())) {
      ++i;
      continue;
    }
    Reward reward = m.waiting[i];
    m.waiting.erase(m.waiting.begin() + std::ptrdiff_t(i));
    target->receive(reward);
  }
  keepPolling(!m.waiting.empty());
}

std::vector<Reward> RewardMailbox::waiting() { return box().waiting; }

void RewardMailbox::clear() {
  box().waiting.clear();
  keepPolling(false);
}

void RewardMailbox::setReceiver(std::shared_ptr<RewardReceiver> receiver) { box().receiver = std::move(receiver); }

std::shared_ptr<RewardReceiver> RewardMailbox::receiver() {
  if (!box().receiver) box().receiver = std::make_shared<ScreenRewards>();
  return box().receiver;
}
