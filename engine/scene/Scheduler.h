#pragma once
// Runs per-frame updates and timed callbacks of the nodes in the running scene. A node's callbacks
// wait while it is outside the running scene and are dropped when it leaves it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace jb {

class Node;

class Scheduler {
 public:
  void scheduleUpdate(Node* target);
  void unscheduleUpdate(Node* target);
  void schedule(Node* target, std::function<void(float)> callback, float interval, bool once,
                const std::string& key);
  void unschedule(Node* target, const std::string& key);
  bool isScheduled(const Node* target, const std::string& key) const;
  void unscheduleAll(Node* target);

  // Callbacks that belong to no node (engine services); run every frame before node updates.
  void scheduleGlobal(std::function<void(float)> callback, const std::string& key);
  void unscheduleGlobal(const std::string& key);

  void update(float dt);
  size_t targetCount() const { return targets_.size(); }

 private:
  struct Timer {
    std::string key;
    std::function<void(float)> callback;
    float interval = 0;
    float elapsed = 0;
    bool once = false;
    bool dead = false;
  };
  struct Target {
    Node* raw = nullptr;
    std::weak_ptr<Node> node;
    bool update = false;
    std::vector<Timer> timers;
  };
  Target* findTarget(const Node* raw);
  const Target* findTarget(const Node* raw) const;
  Target& targetFor(Node* raw);
  void compact();

  std::vector<std::unique_ptr<Target>> targets_;
  std::vector<std::pair<std::string, std::function<void(float)>>> globals_;
  bool updating_ = false;
};

}  // namespace jb
