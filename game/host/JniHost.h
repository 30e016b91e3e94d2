#pragma once
// The Android host: the host activity's static Java methods, called through JNI.
//
// The host activity's Java class is one setting: the CMake cache variable JB_HOST_ACTIVITY_CLASS
// (JNI form, default "jp/co/fernwick/jarbloom/HostActivity"), compiled in as kHostActivityClass.
// The same name is used to look up the static methods and to register the natives videoNumber,
// reward, rewardMoney and rewardBoufuzai on the class (when it is first found, normally in
// JNI_OnLoad). The six natives of the host's second class, jp.co.fernwick.jarbloom.AppActivity,
// are exported under their fixed symbol names instead (JniNatives.cpp).
//
// Each call looks its method up by name and signature on that class. When the class or the method
// is missing the call is skipped (finishLoadVideo then answers false) and a warning is printed once
// per method; the pending Java exception of the failed lookup, and any exception the host throws,
// is cleared so it never reaches the game.
#include <jni.h>

#include <mutex>
#include <string>

#include "game/host/HostBridge.h"

#ifndef JB_HOST_ACTIVITY_CLASS
#define JB_HOST_ACTIVITY_CLASS "jp/co/fernwick/jarbloom/HostActivity"
#endif

namespace jarbloom {

inline constexpr const char* kHostActivityClass = JB_HOST_ACTIVITY_CLASS;

class JniHost final : public HostBridge {
 public:
  // kHostActivityClass in JNI form (a name written with dots is accepted too).
  static std::string hostClassName();

  // `className`: the host class, normally hostClassName().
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

}  // namespace jarbloom
