#pragma once
// The natives the host activity calls: videoNumber ()I, reward (IZ)V, rewardMoney ()V and
// rewardBoufuzai (Z)V, registered on the host activity class (see JniHost.h). The six natives of
// the host's second class, Java_jp_co_fernwick_jarbloom_AppActivity_*, are exported under their
// own symbol names. JNI_OnLoad installs the JNI host and the phone's settings (PhoneSettings.h),
// read from the writable directory as it stands then, with the JVM's default locale choosing the
// language at the first launch. Every native must be called on the engine's main thread: each one
// runs game code directly.
#include <jni.h>

namespace jarbloom {

// Registers the four natives on `hostClass`, one by one so that a class lacking one still gets the
// others; returns how many were registered.
int registerHostNatives(JNIEnv* env, jclass hostClass);

}  // namespace jarbloom
