/*
 * Drives timed changes of nodes. ActionManager steps the actions of each running node, an interval
 * action turns its elapsed time into a progress t, and update(t) writes the matching state to the
 * target. Sequence, Spawn, Repeat and EaseAction pass progress to their inner actions through
 * update(), so the inner elapsed time stays untouched; RepeatForever steps its inner action
 * instead. An action must be started before it is updated, because starting captures the values it
 * works from. Stopping clears target_, which is also how a composite notices that a callback
 * stopped it in the middle of its own update.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Node.h"

namespace jb {

// --- base ----------------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) { target_ = target; }
void Action::stop() { target_ = nullptr; }

// Resets the clock, so the same object can run again; the repeating actions rely on that. started_
// keeps a zero-length action from counting as done before its first start, when 0 >= 0 already
// holds.
void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  started_ = true;
}

void ActionInterval::step(float dt) {
  elapsed_ += dt;
  // Frame times add up with rounding errors; an action within a few microseconds of its end has
  // ended, so a one-second action stepped by 1/60 s ends on the 60th frame, not the 61st.
  if (elapsed_ >= duration_ - kEndTolerance) elapsed_ = std::max(elapsed_, duration_);
  // elapsed_ may overshoot, but the progress may not: 2.1 s into a 2 s action still gives 1. A
  // zero duration goes straight to 1 without a division.
  float t = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
  update(t);
}

// --- simple actions --------------------------------------------------------------------------------

std::shared_ptr<MoveTo> MoveTo::create(float d, Vec2 to) { return std::make_shared<MoveTo>(d, to); }
void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at the start, not at creation, so a MoveTo later in a sequence sets off from where the
  // earlier parts left the node.
  from_ = target->getPosition();
}
void MoveTo::update(float t) {
  if (target_) target_->setPosition(from_ + (to_ - from_) * t);
}

std::shared_ptr<MoveBy> MoveBy::create(float d, Vec2 delta) { return std::make_shared<MoveBy>(d, delta); }
void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  previous_ = {0, 0};
}
void MoveBy::update(float t) {
  if (!target_) return;
  // Relative steps, so a MoveBy combines with other movement of the same node.
  Vec2 now = delta_ * t;
  // With a delta of 10, progress 0.25 and then 0.5 adds 2.5 each time. Progress that falls back,
  // as some easing curves make it, yields a negative step.
  target_->setPosition(target_->getPosition() + (now - previous_));
  previous_ = now;
}

std::shared_ptr<ScaleTo> ScaleTo::create(float d, float s) { return std::make_shared<ScaleTo>(d, s, s); }
std::shared_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy); }
void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  fromX_ = target->getScaleX();
  fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
  if (target_) target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float d, float s) { return std::make_shared<ScaleBy>(d, s, s); }
std::shared_ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) { return std::make_shared<ScaleBy>(d, sx, sy); }
// The goal depends on the scale found at the start, so the factors are kept apart from toX_ and
// toY_. Running a factor of 1.5 twice from scale 2 gives 3, then 4.5.
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  toX_ = fromX_ * byX_;
  toY_ = fromY_ * byY_;
}

std::shared_ptr<RotateTo> RotateTo::create(float d, float deg) { return std::make_shared<RotateTo>(d, deg); }
void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // fmod keeps the sign: 730 becomes 10 and -370 becomes -10.
  from_ = std::fmod(target->getRotation(), 360.0f);
  delta_ = to_ - from_;
  // The short way round.
  if (delta_ > 180) delta_ -= 360;
  // From 10 to 350 the difference of 340 becomes -20, so the node ends at -10, the same direction
  // as 350 but not the same number.
  if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t) {
  if (target_) target_->setRotation(from_ + delta_ * t);
}

std::shared_ptr<RotateBy> RotateBy::create(float d, float deg) { return std::make_shared<RotateBy>(d, deg); }
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Unlike RotateTo, neither the start nor the turn is reduced, so 720 degrees makes two full
  // turns.
  from_ = target->getRotation();
}
void RotateBy::update(float t) {
  if (target_) target_->setRotation(from_ + by_ * t);
}

std::shared_ptr<FadeTo> FadeTo::create(float d, uint8_t o) { return std::make_shared<FadeTo>(d, o); }
std::shared_ptr<FadeIn> FadeIn::create(float d) { return std::make_shared<FadeIn>(d); }
std::shared_ptr<FadeOut> FadeOut::create(float d) { return std::make_shared<FadeOut>(d); }
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}
void FadeTo::update(float t) {
  // Rounds instead of truncating: halfway from 255 to 0 is 127.5, which becomes 128.
  if (target_) target_->setOpacity(uint8_t(std::lround(from_ + (float(to_) - from_) * t)));
}

std::shared_ptr<Blink> Blink::create(float d, int times) { return std::make_shared<Blink>(d, times); }
void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  originalVisible_ = target->isVisible();
}
// Restores the visibility when the blink is cut short in a hidden phase. This has to come before
// the base stop, which clears target_.
void Blink::stop() {
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}
void Blink::update(float t) {
  if (!target_) return;
  if (t >= 1.0f) {
    target_->setVisible(originalVisible_);
    return;
  }
  // Each blink is hidden for the first half of its slice and visible for the second. With two
  // blinks a slice is 0.5: t = 0.1 hides, 0.3 shows, 0.6 hides again. The max avoids a division by
  // zero.
  float slice = 1.0f / float(std::max(times_, 1));
  float m = std::fmod(t, slice);
  target_->setVisible(m > slice / 2);
}

std::shared_ptr<DelayTime> DelayTime::create(float d) { return std::make_shared<DelayTime>(d); }

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> f) { return std::make_shared<CallFunc>(std::move(f)); }
void CallFunc::startWithTarget(Node* target) {
  ActionInstant::startWithTarget(target);
  // Lets the function run once per start, so once in each round of a Repeat.
  called_ = false;
}

void CallFunc::update(float) {
  if (called_) return;
  // Set before the call, so an update made from inside the function does not call it again.
  called_ = true;
  if (function_) {
    // The function may stop this very action; keep a copy alive for the call.
    auto function = function_;
    function();
  }
}

std::shared_ptr<Show> Show::create() { return std::make_shared<Show>(); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}
std::shared_ptr<Hide> Hide::create() { return std::make_shared<Hide>(); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}
std::shared_ptr<RemoveSelf> RemoveSelf::create() { return std::make_shared<RemoveSelf>(); }
void RemoveSelf::startWithTarget(Node* target) {
  ActionInstant::startWithTarget(target);
  removed_ = false;
}

void RemoveSelf::update(float) {
  if (target_ && !removed_) {
    removed_ = true;
    target_->removeFromParent();
  }
}

// --- composites ----------------------------------------------------------------------------------

namespace {
float sumDurations(const std::vector<ActionPtr>& actions) {
  float total = 0;
  for (const auto& a : actions) total += a ? a->getDuration() : 0;
  return total;
}
float maxDuration(const std::vector<ActionPtr>& actions) {
  float m = 0;
  for (const auto& a : actions) m = std::max(m, a ? a->getDuration() : 0.0f);
  return m;
}
}  // namespace

std::shared_ptr<Sequence> Sequence::create(std::vector<ActionPtr> actions) {
  return std::make_shared<Sequence>(std::move(actions));
}

// The base is initialised first, so the durations are summed before the vector is moved away. Null
// parts are still in it then and count as 0. Parts of 1, 0 and 2 s give the ends 1, 1 and 3.
Sequence::Sequence(std::vector<ActionPtr> actions) : ActionInterval(sumDurations(actions)), actions_(std::move(actions)) {
  std::erase(actions_, nullptr);
  float end = 0;
  for (const auto& a : actions_) ends_.push_back(end += a->getDuration());
}

// Starts no part yet. Each one starts in update() when its turn comes, so it captures the state
// its predecessors left.
void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  next_ = 0;
  partStarted_ = false;
}

void Sequence::stop() {
  // Finished parts were already stopped by update() and later ones never started, so at most the
  // current part needs stopping.
  if (partStarted_ && next_ < int(actions_.size())) actions_[size_t(next_)]->stop();
  partStarted_ = false;
  ActionInterval::stop();
}

void Sequence::update(float t) {
  // Every part whose end lies at or before the current time finishes in order (so instant parts
  // such as CallFunc run exactly once even inside a long frame), then the part that holds the
  // current time gets its local progress.
  Node* target = target_;
  const float now = t * duration_;
  const int count = int(actions_.size());
  for (int i = next_; i < count; ++i) {
    Action& part = *actions_[size_t(i)];
    if (!partStarted_) {
      part.startWithTarget(target);
      partStarted_ = true;
    }
    // With parts of 0.5, 0 and 1 s and now = 0.8, the first two finish in this pass and the third
    // gets (0.8 - 0.5) / 1 = 0.3. The test on t finishes the remaining parts at the end whatever
    // the rounding in ends_.
    if (now >= ends_[size_t(i)] || t >= 1.0f) {
      part.update(1.0f);
      part.stop();
      partStarted_ = false;
      next_ = i + 1;
      // The part may have stopped the whole sequence or removed its target.
      if (target_ == nullptr) return;
      continue;
    }
    const float begin = i == 0 ? 0.0f : ends_[size_t(i - 1)];
    const float length = part.getDuration();
    part.update(length > 0 ? (now - begin) / length : 1.0f);
    return;
  }
}

std::shared_ptr<Spawn> Spawn::create(std::vector<ActionPtr> actions) {
  return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<ActionPtr> actions) : ActionInterval(maxDuration(actions)), actions_(std::move(actions)) {
  std::erase(actions_, nullptr);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  finished_.assign(actions_.size(), false);
  // All parts start together, so each captures the node as it was before any of them changed it.
  for (auto& a : actions_) a->startWithTarget(target);
}

// Needs an earlier start, which sizes finished_. Parts that ended early were stopped by update()
// and are skipped.
void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (!finished_[i]) actions_[i]->stop();
  ActionInterval::stop();
}

void Spawn::update(float t) {
  const float now = t * duration_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (finished_[i]) continue;
    float d = actions_[i]->getDuration();
    // In a 2 s spawn, a 0.5 s part is at 0.5 when now is 0.25 and finishes at 0.5 s, while longer
    // parts go on.
    float local = d > 0 ? std::min(1.0f, now / d) : 1.0f;
    actions_[i]->update(local);
    if (local >= 1.0f) {
      finished_[i] = true;
      actions_[i]->stop();
    }
    // A part's callback stopped the spawn, and that stop has already reached the remaining parts.
    if (target_ == nullptr) return;
  }
}

std::shared_ptr<Repeat> Repeat::create(ActionPtr action, int times) { return std::make_shared<Repeat>(std::move(action), times); }

// The duration is read from action before inner_ takes it over. A negative count becomes 0, which
// makes an empty action of zero length.
Repeat::Repeat(ActionPtr action, int times)
    : ActionInterval(action ? action->getDuration() * float(std::max(times, 0)) : 0),
      inner_(std::move(action)),
      times_(std::max(times, 0)) {}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
  if (inner_ && completed_ < times_) inner_->stop();
  ActionInterval::stop();
}

void Repeat::update(float t) {
  if (!inner_ || times_ == 0) return;
  Node* target = target_;
  // Time measured in rounds: three rounds at t = 0.5 give 1.5, so one round is complete and the
  // second is half way. At t = 1 every remaining round finishes, so an instant inner action runs
  // times_ times in one update.
  const float total = t * float(times_);
  // Finish every whole round that the current time has passed, restarting the inner action.
  while (completed_ < times_ && (total >= float(completed_ + 1) || t >= 1.0f)) {
    inner_->update(1.0f);
    inner_->stop();
    if (target_ == nullptr) return;
    ++completed_;
    if (completed_ < times_) inner_->startWithTarget(target);
    if (t < 1.0f && total < float(completed_ + 1)) break;
  }
  if (completed_ < times_) inner_->update(total - float(completed_));
}

std::shared_ptr<RepeatForever> RepeatForever::create(ActionPtr action) {
  return std::make_shared<RepeatForever>(std::move(action));
}

// Only step() moves the inner action and update() is empty, so this has to be added to the manager
// directly; inside a Sequence or Spawn it would end at once without advancing.
void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (inner_) inner_->stop();
  Action::stop();
}

void RepeatForever::step(float dt) {
  if (!inner_ || !target_) return;
  Node* target = target_;
  float remaining = dt;
  // Carry the time beyond the end of one round into the next round; a zero-length inner action
  // runs once per frame.
  for (int rounds = 0; rounds < 1000; ++rounds) {
    float duration = inner_->getDuration();
    // Read before the step, which changes it. A 0.5 s action at 0.4 s given 0.3 s leaves 0.4 + 0.3
    // - 0.5 = 0.2 s for the next round.
    float before = innerInterval_ ? innerInterval_->getElapsed() : 0;
    inner_->step(remaining);
    if (target_ == nullptr) return;
    if (!inner_->isDone()) return;
    remaining = duration > 0 ? (before + remaining) - duration : 0;
    inner_->stop();
    inner_->startWithTarget(target);
    // remaining can come out slightly negative when the round ended within kEndTolerance.
    if (duration <= 0 || remaining <= 0) return;
  }
}

// --- easing --------------------------------------------------------------------------------------

std::shared_ptr<EaseAction> EaseAction::create(ActionPtr action, Kind kind, float rate) {
  return std::make_shared<EaseAction>(std::move(action), kind, rate);
}

EaseAction::EaseAction(ActionPtr action, Kind kind, float rate)
    : ActionInterval(action ? action->getDuration() : 0), inner_(std::move(action)), kind_(kind), rate_(rate) {}

void EaseAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void EaseAction::stop() {
  if (inner_) inner_->stop();
  ActionInterval::stop();
}

namespace {
// Four parabolas that meet at the value 1, with low points of 0.75, 0.9375 and 0.984375 between
// the bounces.
float bounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
  if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
}  // namespace

// The eased value may leave 0..1, so inner actions can overshoot: BackOut at t = 0.5 gives about
// 1.088, and a MoveTo then goes past its goal before returning.
void EaseAction::update(float t) {
  if (!inner_) return;
  float e = t;
  const float pi = std::numbers::pi_v<float>;
  switch (kind_) {
    case Kind::In: e = std::pow(t, rate_); break;
    case Kind::Out: e = std::pow(t, 1.0f / rate_); break;
    case Kind::InOut: {
      float u = t * 2;
      // Two mirrored halves: at rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      e = u < 1 ? 0.5f * std::pow(u, rate_) : 1.0f - 0.5f * std::pow(2 - u, rate_);
      break;
    }
    case Kind::SineInOut: e = -0.5f * (std::cos(pi * t) - 1); break;
    case Kind::BackOut: {
      const float overshoot = 1.70158f;
      float u = t - 1;
      e = u * u * ((overshoot + 1) * u + overshoot) + 1;
      break;
    }
    case Kind::ElasticOut: {
      const float period = 0.3f;
      // The formula itself would end near 1.0005, so both ends are passed through to land exactly.
      e = (t <= 0 || t >= 1) ? t : std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * pi * 2 / period) + 1;
      break;
    }
    case Kind::BounceOut: e = bounceOut(t); break;
  }
  inner_->update(e);
}

// --- manager -------------------------------------------------------------------------------------

ActionManager::Entry* ActionManager::find(const Node* target) const {
  auto it = index_.find(target);
  if (it == index_.end()) return nullptr;
  return it->second->node.expired() ? nullptr : it->second;
}

void ActionManager::addAction(ActionPtr action, Node* target) {
  if (!action || !target) return;
  Entry* entry = find(target);
  if (!entry) {
    // A dead node's address may have been reused by a new node: drop the stale entry's actions.
    if (auto it = index_.find(target); it != index_.end()) {
      it->second->actions.clear();
      // Tells compact() that this entry no longer owns an index slot. The entry stays in entries_
      // until then, since update() may be walking that list.
      it->second->raw = nullptr;
      index_.erase(it);
    }
    // Entries live on the heap, so the pointers in index_ and in a running update() survive a
    // reallocation of entries_.
    auto fresh = std::make_unique<Entry>();
    fresh->raw = target;
    // The node must be owned by a shared_ptr; otherwise this is empty and the entry counts as
    // dead.
    fresh->node = target->weak_from_this();
    entry = fresh.get();
    index_[target] = entry;
    entries_.push_back(std::move(fresh));
  }
  entry->actions.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (auto it = index_.find(target); it != index_.end()) {
    for (auto& a : it->second->actions)
      if (a) a->stop();
    it->second->actions.clear();
  }
}

// Finds top-level actions only; one held inside a composite is not in the list. The slot is
// nulled, not erased, so the positions update() is walking do not shift.
void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Entry* entry = find(action->getTarget());
  if (!entry) return;
  for (auto& a : entry->actions) {
    if (a.get() == action) {
      a->stop();
      a.reset();
      return;
    }
  }
}

// Removes only the first match in the order added. Untagged actions carry kInvalidTag, so passing
// that value matches them.
void ActionManager::removeActionByTag(int tag, Node* target) {
  if (Entry* entry = find(target)) {
    for (auto& a : entry->actions) {
      if (a && a->getTag() == tag) {
        a->stop();
        a.reset();
        return;
      }
    }
  }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  if (const Entry* entry = find(target))
    for (const auto& a : entry->actions)
      if (a && a->getTag() == tag) return a.get();
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  const Entry* entry = find(target);
  if (!entry) return 0;
  return size_t(std::count_if(entry->actions.begin(), entry->actions.end(), [](const ActionPtr& a) { return a != nullptr; }));
}

// Looks at the outermost action only, and any unfinished one that is not a RepeatForever counts,
// even a plain delay.
bool ActionManager::isMovingToRest(const Node* target) const {
  const Entry* entry = find(target);
  if (!entry) return false;
  return std::any_of(entry->actions.begin(), entry->actions.end(), [](const ActionPtr& a) {
    return a && !a->isDone() && !dynamic_cast<const RepeatForever*>(a.get());
  });
}

size_t ActionManager::totalActions() const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (!e->node.expired())
      for (const auto& a : e->actions) n += a != nullptr;
  return n;
}

void ActionManager::update(float dt) {
  // Entries added by callbacks lie beyond this count and wait for the next update.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry* entry = entries_[i].get();
    // Holds the node through its actions, since one of them may remove it from its parent. Actions
    // of a node that is not running keep their elapsed time and go on from there later.
    std::shared_ptr<Node> node = entry->node.lock();
    if (!node || !node->isRunning()) continue;
    // Actions added during this step start stepping next frame.
    const size_t actionCount = entry->actions.size();
    for (size_t k = 0; k < actionCount; ++k) {
      ActionPtr action = entry->actions[k];  // keeps it alive if a callback removes it
      if (!action) continue;
      action->step(dt);
      if (k < entry->actions.size() && entry->actions[k] == action && action->isDone()) {
        action->stop();
        entry->actions[k].reset();
      }
    }
  }
  // Entries are erased only after the loop, because erasing inside it would shift the indices.
  compact();
}

void ActionManager::compact() {
  for (auto& e : entries_) std::erase(e->actions, nullptr);
  std::erase_if(entries_, [this](const std::unique_ptr<Entry>& e) {
    // A node that runs out of actions loses its entry, so its next action puts it at the end of
    // the stepping order.
    bool dead = e->node.expired() || e->actions.empty();
    if (dead && e->raw) {
      auto it = index_.find(e->raw);
      // The address may already belong to a newer entry, whose slot must stay. An own slot has to
      // go, or index_ would point to a freed entry.
      if (it != index_.end() && it->second == e.get()) index_.erase(it);
    }
    return dead;
  });
}

}  // namespace jb
