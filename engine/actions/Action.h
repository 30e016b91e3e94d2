#pragma once
// Timed actions that change a node over time. Durations are in seconds of game time; composite
// actions (sequence, spawn, repeat) carry leftover time from one part into the next, so an action
// ends at exactly the same game time whatever the frame rate.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Geometry.h"

namespace jb {

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

class Action {
 public:
  static constexpr int kInvalidTag = -1;
  virtual ~Action() = default;

  // Overrides take what depends on the node here, not in the constructor, because the node may
  // change between making an action and running it; Animate reads the sprite's texture at this
  // point.
  virtual void startWithTarget(Node* target);
  virtual void stop();
  // Advances by dt seconds.
  virtual void step(float dt) = 0;
  // Sets progress 0..1 directly (used by composites).
  virtual void update(float t) = 0;
  virtual bool isDone() const = 0;
  // RepeatForever keeps this 0 although it never finishes, so 0 alone does not mean that an action
  // is over at once.
  virtual float getDuration() const { return 0; }

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  // Not owned: an action does not keep its node alive, so the pointer must not be used once the
  // node is gone.
  Node* target_ = nullptr;
  int tag_ = kInvalidTag;
};

// An action with a fixed duration; progress t runs from 0 to 1.
class ActionInterval : public Action {
 public:
  static constexpr float kEndTolerance = 1e-5f;
  // The comparison also turns a NaN duration into 0, since NaN > 0 is false; negative values
  // become 0 as well.
  explicit ActionInterval(float duration) : duration_(duration > 0 ? duration : 0) {}
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  // With a duration of 0 the time test holds from construction (0 >= 0), so started_ is what keeps
  // an instant action from counting as done before it has begun.
  bool isDone() const override { return elapsed_ >= duration_ && started_; }
  float getDuration() const override { return duration_; }
  float getElapsed() const { return elapsed_; }

 protected:
  float duration_;
  float elapsed_ = 0;
  bool started_ = false;
};

// Happens at once (duration 0).
class ActionInstant : public ActionInterval {
 public:
  ActionInstant() : ActionInterval(0) {}
};

class MoveTo : public ActionInterval {
 public:
  static std::shared_ptr<MoveTo> create(float duration, Vec2 to);
  MoveTo(float duration, Vec2 to) : ActionInterval(duration), to_(to) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 from_, to_;
};

class MoveBy : public ActionInterval {
 public:
  static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
  MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 delta_, previous_;
};

class ScaleTo : public ActionInterval {
 public:
  static std::shared_ptr<ScaleTo> create(float duration, float scale);
  static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
  ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), toX_(sx), toY_(sy) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// The factors go to ScaleTo as its first goal and are kept again in byX_ and byY_, so they survive
// if the inherited goal is overwritten for a run.
class ScaleBy : public ScaleTo {
 public:
  static std::shared_ptr<ScaleBy> create(float duration, float scale);
  static std::shared_ptr<ScaleBy> create(float duration, float sx, float sy);
  ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
  void startWithTarget(Node* target) override;

 private:
  float byX_, byY_;
};

class RotateTo : public ActionInterval {
 public:
  static std::shared_ptr<RotateTo> create(float duration, float degrees);
  RotateTo(float duration, float degrees) : ActionInterval(duration), to_(degrees) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float from_ = 0, to_, delta_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static std::shared_ptr<RotateBy> create(float duration, float degrees);
  RotateBy(float duration, float degrees) : ActionInterval(duration), by_(degrees) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float from_ = 0, by_;
};

class FadeTo : public ActionInterval {
 public:
  static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
  FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  uint8_t from_ = 255, to_;
};

// Fixes only the goal, 255; the opacity it starts from is left to FadeTo.
class FadeIn : public FadeTo {
 public:
  static std::shared_ptr<FadeIn> create(float duration);
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
 public:
  static std::shared_ptr<FadeOut> create(float duration);
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Toggles visibility `times` times over the duration and restores the original visibility.
class Blink : public ActionInterval {
 public:
  static std::shared_ptr<Blink> create(float duration, int times);
  Blink(float duration, int times) : ActionInterval(duration), times_(times) {}
  void startWithTarget(Node* target) override;
  // A blink can be cut short while the node is hidden, so ending it early needs handling of its
  // own.
  void stop() override;
  void update(float t) override;

 private:
  int times_;
  bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
 public:
  static std::shared_ptr<DelayTime> create(float duration);
  explicit DelayTime(float duration) : ActionInterval(duration) {}
  // Nothing changes on the node: the wait comes entirely from the duration.
  void update(float) override {}
};

// The stored function lives as long as the action, and so does whatever it captures; a captured
// shared_ptr keeps its object alive for that time.
class CallFunc : public ActionInstant {
 public:
  static std::shared_ptr<CallFunc> create(std::function<void()> function);
  explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  std::function<void()> function_;
  bool called_ = false;
};

class Show : public ActionInstant {
 public:
  static std::shared_ptr<Show> create();
  void update(float t) override;
};

class Hide : public ActionInstant {
 public:
  static std::shared_ptr<Hide> create();
  void update(float t) override;
};

class RemoveSelf : public ActionInstant {
 public:
  static std::shared_ptr<RemoveSelf> create();
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  bool removed_ = false;
};

// Runs its actions one after another.
class Sequence : public ActionInterval {
 public:
  static std::shared_ptr<Sequence> create(std::vector<ActionPtr> actions);
  // Each argument becomes an ActionPtr, so actions of different classes fit in one vector. A call
  // with a ready vector still picks the overload above, because a non-template function wins when
  // both match equally well. That is also what stops this function from calling itself.
  template <class... A>
  static std::shared_ptr<Sequence> create(A... actions) {
    return create(std::vector<ActionPtr>{ActionPtr(std::move(actions))...});
  }
  explicit Sequence(std::vector<ActionPtr> actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<ActionPtr> actions_;
  // Parts of 1, 2 and 0.5 seconds end at 1, 3 and 3.5; an instant part repeats the end of the part
  // before it.
  std::vector<float> ends_;  // cumulative end time of each part
  int next_ = 0;             // the first part that has not finished
  bool partStarted_ = false;
};

// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static std::shared_ptr<Spawn> create(std::vector<ActionPtr> actions);
  template <class... A>
  static std::shared_ptr<Spawn> create(A... actions) {
    return create(std::vector<ActionPtr>{ActionPtr(std::move(actions))...});
  }
  explicit Spawn(std::vector<ActionPtr> actions);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  std::vector<ActionPtr> actions_;
  // One flag per action, since their lengths differ: beside a 3 second action, a 1 second one is
  // over at a third of the progress.
  std::vector<bool> finished_;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
 public:
  static std::shared_ptr<Repeat> create(ActionPtr action, int times);
  Repeat(ActionPtr action, int times);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  // The same object runs in each round, so it has to be started afresh before the next one.
  ActionPtr inner_;
  int times_;
  int completed_ = 0;
};

// Runs an action again and again until stopped.
class RepeatForever : public Action {
 public:
  static std::shared_ptr<RepeatForever> create(ActionPtr action);
  // inner_ must stay declared before innerInterval_: members are initialised in declaration order,
  // and the cast reads inner_. The cast gives null for a null action or one that is not an
  // ActionInterval, so innerInterval_ needs a check before use.
  explicit RepeatForever(ActionPtr action)
      : inner_(std::move(action)), innerInterval_(dynamic_cast<ActionInterval*>(inner_.get())) {}
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  // A fraction has no meaning without an end, so only step() moves this action; a composite that
  // drives its parts through update() alone would leave it standing still.
  void update(float) override {}
  bool isDone() const override { return false; }

 private:
  ActionPtr inner_;
  ActionInterval* innerInterval_;  // the inner action's elapsed time carries over between rounds
};

// Eases the progress of an inner action.
class EaseAction : public ActionInterval {
 public:
  enum class Kind { In, Out, InOut, SineInOut, BackOut, ElasticOut, BounceOut };
  static std::shared_ptr<EaseAction> create(ActionPtr action, Kind kind, float rate = 2.0f);
  EaseAction(ActionPtr action, Kind kind, float rate);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  ActionPtr inner_;
  Kind kind_;
  float rate_;
};

// Steps every running action of every node.
class ActionManager {
 public:
  void addAction(ActionPtr action, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t numberOfRunningActionsInTarget(const Node* target) const;
  // True while the target runs an action that ends by itself (an opening popup, a flying coin),
  // not only ones repeated forever: the target has not come to rest yet.
  bool isMovingToRest(const Node* target) const;
  size_t totalActions() const;
  void update(float dt);

 private:
  // raw serves for comparing addresses, while the weak_ptr can tell that the node has been
  // destroyed without keeping it alive. An address alone could not, as a new node may be given the
  // same one.
  struct Entry {
    Node* raw = nullptr;
    std::weak_ptr<Node> node;
    std::vector<ActionPtr> actions;
  };
  Entry* find(const Node* target) const;
  void compact();
  // Held through unique_ptr so that an Entry keeps its address when the vector grows or shifts,
  // which the plain pointers in index_ rely on.
  std::vector<std::unique_ptr<Entry>> entries_;  // in the order targets first got an action
  // Must lose its key whenever the matching Entry is deleted, or the pointer would dangle. Its own
  // order is unspecified, so work that depends on order has to walk entries_.
  std::unordered_map<const Node*, Entry*> index_;
};

}  // namespace jb
