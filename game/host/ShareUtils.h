#pragma once
// The handlers behind the natives of the host's second Java class (jp.co.fernwick.jarbloom.AppActivity):
// the player confirmed leaving, post results, the chosen service and alert answers. The game asks
// for none of the answers, so only leaving has an effect.
#include <functional>

class ShareUtils {
 public:
  // The player confirmed leaving: the engine ends.
  static void returnCheckFinish();
  // Post results: each one clears the stored post callback.
  static void returnSuccessPost(int result);
  static void returnFailPost(int result);
  static void returnCancelPost(int result);
  // Accepted and ignored.
  static void returnSelectServiceType(int service);
  static void returnAlert(int button);

  // Called with the result of a post; this game never sets one.
  static std::function<void(int)> postCallback;
};
