/*
 * Keeps one entry per live node, made on the first request and holding its update flag and keyed
 * timers, and drives them from update(). Unscheduling only clears the flag or marks timers dead,
 * because callbacks may call back into the scheduler in the middle of the walk. compact() does the
 * real removal once the walk is over, so indices into both lists hold throughout it.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace jb {

// The expiry check matters because a new node can get a dead one's address before compact() drops
// the old entry; without it the new node would inherit the old timers.
Scheduler::Target* Scheduler::findTarget(const Node* raw) {
  for (auto& t : targets_)
    if (t->raw == raw && !t->node.expired()) return t.get();
  return nullptr;
}

const Scheduler::Target* Scheduler::findTarget(const Node* raw) const {
  for (const auto& t : targets_)
    if (t->raw == raw && !t->node.expired()) return t.get();
  return nullptr;
}

// raw must already be owned by a shared_ptr: otherwise weak_from_this() is empty and the entry
// counts as expired at once. The reference survives later additions, as the list holds pointers,
// until compact() drops the entry.
Scheduler::Target& Scheduler::targetFor(Node* raw) {
  if (Target* t = findTarget(raw)) return *t;
  auto target = std::make_unique<Target>();
  target->raw = raw;
  target->node = raw->weak_from_this();
  targets_.push_back(std::move(target));
  return *targets_.back();
}

void Scheduler::scheduleUpdate(Node* target) { targetFor(target).update = true; }

void Scheduler::unscheduleUpdate(Node* target) {
  if (Target* t = findTarget(target)) t->update = false;
}

void Scheduler::schedule(Node* target, std::function<void(float)> callback, float interval, bool once,
                         const std::string& key) {
  Target& t = targetFor(target);
  for (Timer& timer : t.timers) {
    if (timer.key == key && !timer.dead) {
      // Rescheduling a key replaces its callback and interval but keeps the elapsed time, so a
      // repeated schedule call does not postpone the timer.
      timer.callback = std::move(callback);
      timer.interval = interval;
      timer.once = once;
      return;
    }
  }
  t.timers.push_back(Timer{key, std::move(callback), interval, 0, once, false});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
  if (Target* t = findTarget(target))
    for (Timer& timer : t->timers)
      if (timer.key == key) timer.dead = true;
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  if (const Target* t = findTarget(target))
    for (const Timer& timer : t->timers)
      if (timer.key == key && !timer.dead) return true;
  return false;
}

void Scheduler::unscheduleAll(Node* target) {
  if (Target* t = findTarget(target)) {
    t->update = false;
    for (Timer& timer : t->timers) timer.dead = true;
  }
}

void Scheduler::scheduleGlobal(std::function<void(float)> callback, const std::string& key) {
  unscheduleGlobal(key);
  globals_.emplace_back(key, std::move(callback));
}

void Scheduler::unscheduleGlobal(const std::string& key) {
  std::erase_if(globals_, [&](const auto& g) { return g.first == key; });
}

void Scheduler::update(float dt) {
  // Walks a copy, so callbacks may add or remove globals; one removed during the pass still runs
  // this frame.
  auto globals = globals_;
  for (auto& [key, callback] : globals) callback(dt);

  updating_ = true;
  // Targets added during this frame start next frame.
  const size_t count = targets_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<Node> node = targets_[i]->node.lock();
    if (!node || !node->isRunning()) continue;
    if (targets_[i]->update) node->update(dt);
    // A callback may add timers (reallocating the vector) or unschedule others: walk by index and
    // look the timer up again after every call.
    const size_t timerCount = targets_[i]->timers.size();
    for (size_t k = 0; k < timerCount; ++k) {
      Timer* timer = &targets_[i]->timers[k];
      if (timer->dead) continue;
      timer->elapsed += dt;
      if (timer->interval <= 0 && !timer->once) {
        auto callback = timer->callback;
        callback(dt);
        continue;
      }
      int fired = 0;
      // A repeating timer is called once per whole interval: with interval 0.5 and elapsed 1.25 it
      // gets 0.5 twice and keeps 0.25. A once timer gets its full elapsed time.
      while (!timer->dead && timer->elapsed >= timer->interval && node->isRunning()) {
        float elapsed = timer->once ? timer->elapsed : timer->interval;
        timer->elapsed -= std::max(timer->interval, 0.0f);
        // Marked before the call, so a callback that schedules its own key again gets a fresh
        // timer.
        if (timer->once) timer->dead = true;
        auto callback = timer->callback;
        callback(elapsed);
        timer = &targets_[i]->timers[k];
        // A zero-interval repeat would loop forever; long frames catch up at most a few times.
        if (timer->once || timer->interval <= 0 || ++fired >= 8) {
          // After eight calls the backlog is dropped: interval 0.125 and elapsed 2 leave 1.0,
          // which becomes 0.
          if (!timer->once && timer->elapsed > timer->interval) timer->elapsed = 0;
          break;
        }
      }
    }
  }
  updating_ = false;
  compact();
}

void Scheduler::compact() {
  for (auto& t : targets_) std::erase_if(t->timers, [](const Timer& timer) { return timer.dead; });
  std::erase_if(targets_, [](const std::unique_ptr<Target>& t) {
    return t->node.expired() || (!t->update && t->timers.empty());
  });
}

}  // namespace jb
