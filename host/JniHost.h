#pragma once
// The Android host: the host activity's static Java methods, called through JNI.
//
// The host activity's class is one setting. Its default is kHostActivityClass; a build can change
// it with the CMake cache variable JB_HOST_ACTIVITY_CLASS, and a run with the environment variable
// JARBLOOM_HOST_CLASS (both in JNI form, "jp/co/fernwick/jarbloom/HostActivity"; dots work too).
// The natives videoNumber, reward, rewardMoney and rewardBoufuzai are registered on that class when
// it is first found (normally in JNI_OnLoad).
//
// Each call looks its method up by name and signature on that class. When the class or the method
// is missing the call is skipped (finishLoadVideo then answers false) and a warning is printed once
// per method; a Java exception thrown by the host is cleared so it never reaches the game.
#include <jni.h>

#include <mutex>
#include <string>

#include "host/HostBridge.h"

#ifndef JB_HOST_ACTIVITY_CLASS
#define JB_HOST_ACTIVITY_CLASS "jp/co/fernwick/jarbloom/HostActivity"
#endif
inline constexpr const char* kHostActivityClass = JB_HOST_ACTIVITY_CLASS;
inline constexpr const char* kHostActivityClassVariable = "JARBLOOM_HOST_CLASS";

class JniHost final : public HostBridge {
 public:
  // The class to use: $JARBLOOM_HOST_CLASS when set, else kHostActivityClass; in JNI form.
  static std::string hostClassName();

  JniHost(JavaVM* vm, std::string className);
  const std::string& className() const { return className_; }
  // The host class (a global reference kept for the library's life), or null while it cannot be
  // found. The first successful lookup registers the natives on it.
  jclass hostClass(JNIEnv* env);
  // Drops the class reference (JNI_OnUnload; the VM is still alive there).
  void release(JNIEnv* env);

  void showADgene() override;
  void showHeaderAd(bool show, int position) override;
  void showInterAD() override;
  void showVideo(int placement) override;
  bool finishLoadVideo(int placement) override;
  void tweet(const std::string& imagePath, const std::string& text, int shareKind, bool reward) override;
  void sendAnalyticsScreen(const std::string& name) override;
  void sendAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label,
                          int value) override;
  void SendCrashlyticsLog(const std::string& line) override;

 private:
  JNIEnv* env();
  // Finds the static method and runs `call(env, class, method)` in its own local frame; false
  // when the class or method is missing.
  template <class Call>
  bool callStatic(const char* name, const char* signature, Call&& call);

  JavaVM* vm_;
  std::string className_;
  std::mutex classMutex_;
  jclass class_ = nullptr;
};
