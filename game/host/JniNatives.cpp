#include "game/host/JniNatives.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlatformSettings.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Log.h"
#include "game/host/HostCallbacks.h"
#include "game/host/JniHost.h"
#include "game/host/PhoneSettings.h"
#include "game/host/ShareUtils.h"

namespace jarbloom {

namespace {

// The host activity's natives. Declared static or not on the Java side, the second parameter is
// the class or the object, which the game does not need.
jint JNICALL nativeVideoNumber(JNIEnv*, jobject) { return HostCallbacks::videoNumber(); }
// A jboolean is an unsigned byte, so the comparison turns any nonzero value into true.
void JNICALL nativeReward(JNIEnv*, jobject, jint kind, jboolean flag) { HostCallbacks::reward(kind, flag != 0); }
void JNICALL nativeRewardMoney(JNIEnv*, jobject) { HostCallbacks::rewardMoney(); }
void JNICALL nativeRewardBoufuzai(JNIEnv*, jobject, jboolean flag) { HostCallbacks::rewardBoufuzai(flag != 0); }

std::weak_ptr<JniHost> gLoadedHost;
std::unique_ptr<PhoneSettings> gPhoneSettings;

// The system's language as the JVM has it (on a phone, the one the player set for the device), as
// a BCP 47 tag ("en-US", "zh-Hans-CN"); empty when the JVM cannot say.
std::string systemLocale(JNIEnv* env) {
  std::string tag;
  if (env->PushLocalFrame(4) != JNI_OK) {
    env->ExceptionClear();
    return tag;
  }
  jclass localeClass = env->FindClass("java/util/Locale");
  jmethodID getDefault =
      localeClass ? env->GetStaticMethodID(localeClass, "getDefault", "()Ljava/util/Locale;") : nullptr;
  jmethodID toTag = localeClass ? env->GetMethodID(localeClass, "toLanguageTag", "()Ljava/lang/String;") : nullptr;
  jobject locale = getDefault && toTag ? env->CallStaticObjectMethod(localeClass, getDefault) : nullptr;
  auto text = locale && !env->ExceptionCheck() ? static_cast<jstring>(env->CallObjectMethod(locale, toTag)) : nullptr;
  if (text && !env->ExceptionCheck()) {
    if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
      tag = chars;
      env->ReleaseStringUTFChars(text, chars);
    }
  }
  env->ExceptionClear();
  env->PopLocalFrame(nullptr);
  return tag;
}

}  // namespace

int registerHostNatives(JNIEnv* env, jclass hostClass) {
  // The casts hide the function types from the compiler, so each signature must be kept matching
  // its function by hand: (IZ)V stands for the jint and jboolean of nativeReward.
  const JNINativeMethod natives[] = {
      {const_cast<char*>("videoNumber"), const_cast<char*>("()I"), reinterpret_cast<void*>(&nativeVideoNumber)},
      {const_cast<char*>("reward"), const_cast<char*>("(IZ)V"), reinterpret_cast<void*>(&nativeReward)},
      {const_cast<char*>("rewardMoney"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeRewardMoney)},
      {const_cast<char*>("rewardBoufuzai"), const_cast<char*>("(Z)V"),
       reinterpret_cast<void*>(&nativeRewardBoufuzai)},
  };
  int registered = 0;
  for (const auto& native : natives) {
    if (env->RegisterNatives(hostClass, &native, 1) == JNI_OK) {
      ++registered;
    } else {
      // A failed registration leaves a Java exception pending, which must be cleared before the
      // next RegisterNatives call.
      env->ExceptionClear();
      jb::logWarning(std::string("the host activity class declares no native ") + native.name + native.signature);
    }
  }
  return registered;
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  void* raw = nullptr;
  if (vm->GetEnv(&raw, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  auto env = static_cast<JNIEnv*>(raw);
  // The VM may ask again (a library that depends on this one is loaded); the first host stays.
  if (auto loaded = gLoadedHost.lock(); loaded && HostBridge::current() == loaded) return JNI_VERSION_1_6;
  auto host = std::make_shared<JniHost>(vm, JniHost::hostClassName());
  host->hostClass(env);
  HostBridge::install(host);
  gLoadedHost = host;
  // The settings live beside the save, in the writable directory the store opens in.
  std::vector<std::string> locales;
  if (std::string locale = systemLocale(env); !locale.empty()) locales.push_back(std::move(locale));
  gPhoneSettings = std::make_unique<PhoneSettings>(jb::FileUtils::shared().writablePath(), locales);
  jb::PlatformSettings::install(gPhoneSettings.get());
  return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
  auto host = gLoadedHost.lock();
  if (!host) return;
  void* raw = nullptr;
  if (vm->GetEnv(&raw, JNI_VERSION_1_6) == JNI_OK) host->release(static_cast<JNIEnv*>(raw));
  if (HostBridge::current() == host) HostBridge::install(nullptr);
  if (jb::PlatformSettings::isInstalled(gPhoneSettings.get())) jb::PlatformSettings::install(nullptr);
  gPhoneSettings.reset();
}

// The host's second Java class.
JNIEXPORT void JNICALL Java_jp_co_fernwick_jarbloom_AppActivity_returnCheckFinishJni(JNIEnv*, jobject) {
  ShareUtils::returnCheckFinish();
}
// The VM finds these functions by symbol name, so package, class and method must stay spelled as
// in Java; C linkage keeps the enclosing namespace out of the symbol.
JNIEXPORT void JNICALL Java_jp_co_fernwick_jarbloom_AppActivity_returnSuccessPostJni(JNIEnv*, jobject, jint result) {
  ShareUtils::returnSuccessPost(result);
}
JNIEXPORT void JNICALL Java_jp_co_fernwick_jarbloom_AppActivity_returnFailPostJni(JNIEnv*, jobject, jint result) {
  ShareUtils::returnFailPost(result);
}
JNIEXPORT void JNICALL Java_jp_co_fernwick_jarbloom_AppActivity_returnCancelPostJni(JNIEnv*, jobject, jint result) {
  ShareUtils::returnCancelPost(result);
}
JNIEXPORT void JNICALL Java_jp_co_fernwick_jarbloom_AppActivity_returnSelectServiceTypeJni(JNIEnv*, jobject,
                                                                                           jint service) {
  ShareUtils::returnSelectServiceType(service);
}
JNIEXPORT void JNICALL Java_jp_co_fernwick_jarbloom_AppActivity_returnAlertJni(JNIEnv*, jobject, jint button) {
  ShareUtils::returnAlert(button);
}

}  // extern "C"

}  // namespace jarbloom
