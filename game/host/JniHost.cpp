/*
 * Turns each host call into a call of a static Java method on the host activity class. They all go
 * through callStatic, which gets the thread's JNIEnv, fetches the class, finds the method by name
 * and signature and runs the caller's lambda inside a local reference frame. If one of these steps
 * fails the call is skipped, and a Java exception is cleared before the game goes on. The class is
 * looked up on first use and cached under classMutex_, and the game's natives are registered on it
 * at that moment.
 */
#include "game/host/JniHost.h"

#include <algorithm>
#include <vector>

#include "engine/system/Log.h"
#include "game/host/JniNatives.h"

namespace jarbloom {

namespace {

// UTF-8 to UTF-16 for NewString: the JVM's NewStringUTF wants modified UTF-8 and misreads
// characters outside the basic plane. Bytes that are not UTF-8 become U+FFFD.
std::vector<jchar> toUtf16(const std::string& text) {
  std::vector<jchar> out;
  // Enough for any input: no byte gives more than one unit, and a four-byte character gives two.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    unsigned c = s[i];
    unsigned cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    }
    bool ok = c < 0x80 || (len > 1 && i + len <= n);
    for (size_t k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr unsigned kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin holds the smallest value that needs each length: C0 80 decodes to 0, below the 0x80
    // required of two bytes, and is rejected.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      // Only one byte is skipped, so decoding tries again at the very next one; C0 80 gives two
      // U+FFFD.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Values past the basic plane take a surrogate pair. U+1F600 leaves 0xF600, whose upper bits
    // 0x3D give D83D and whose low ten bits 0x200 give DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(jchar(0xD800 + (cp >> 10)));
      out.push_back(jchar(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(jchar(cp));
    }
    i += len;
  }
  return out;
}

// Null when the JVM cannot create the string, with an exception pending; callers test for that
// before they use it.
jstring javaString(JNIEnv* env, const std::string& text) {
  auto utf16 = toUtf16(text);
  return env->NewString(utf16.data(), jsize(utf16.size()));
}

// The host threw: the game carries on, the host's exception stops here.
void clearHostException(JNIEnv* env, const char* name) {
  if (!env->ExceptionCheck()) return;
  env->ExceptionClear();
  jb::logWarning(std::string("the host activity's ") + name + " threw an exception; ignored");
}

}  // namespace

// JNI's FindClass wants slashes between package names, so "a.b.C" becomes "a/b/C".
std::string JniHost::hostClassName() {
  std::string name = kHostActivityClass;
  std::replace(name.begin(), name.end(), '.', '/');
  return name;
}

JniHost::JniHost(JavaVM* vm, std::string className) : vm_(vm), className_(std::move(className)) {
  std::replace(className_.begin(), className_.end(), '.', '/');
}

// A JNIEnv belongs to one thread, so it is asked for on each call and not stored.
JNIEnv* JniHost::env() {
  if (!vm_) return nullptr;
  void* env = nullptr;
  jint got = vm_->GetEnv(&env, JNI_VERSION_1_6);
  if (got == JNI_EDETACHED) {
    // The engine's thread is normally attached already; a daemon attach never holds up VM exit.
    if (vm_->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK) return nullptr;
  } else if (got != JNI_OK) {
    return nullptr;
  }
  return static_cast<JNIEnv*>(env);
}

// Only success is cached: after a failed lookup the next host call tries again, though the warning
// is logged once.
jclass JniHost::hostClass(JNIEnv* env) {
  std::lock_guard lock(classMutex_);
  if (class_ || !env) return class_;
  jclass local = env->FindClass(className_.c_str());
  if (!local) {
    env->ExceptionClear();
    jb::logWarningOnce("jni.class." + className_,
                       "the host activity class \"" + className_ + "\" cannot be found; host calls are skipped");
    return nullptr;
  }
  // A local reference ends with its frame and thread; the global one lets the class be kept
  // between calls.
  class_ = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  registerHostNatives(env, class_);
  return class_;
}

// The next host call after this looks the class up and registers the natives again.
void JniHost::release(JNIEnv* env) {
  std::lock_guard lock(classMutex_);
  if (class_ && env) env->DeleteGlobalRef(class_);
  class_ = nullptr;
}

template <class Call>
bool JniHost::callStatic(const char* name, const char* signature, Call&& call) {
  JNIEnv* e = env();
  if (!e) return false;
  jclass cls = hostClass(e);
  if (!cls) return false;
  jmethodID method = e->GetStaticMethodID(cls, name, signature);
  if (!method) {
    e->ExceptionClear();
    jb::logWarningOnce(std::string("jni.method.") + name + signature,
                       std::string("the host activity has no static ") + name + signature + "; the call is skipped");
    return false;
  }
  // The frame frees the strings a lambda creates. Without it they could pile up on a native thread
  // that does not return to Java. Eight slots cover the three strings of sendAnalyticsEvent, the
  // most used here.
  if (e->PushLocalFrame(8) != JNI_OK) {
    e->ExceptionClear();
    return false;
  }
  call(e, cls, method);
  clearHostException(e, name);
  e->PopLocalFrame(nullptr);
  // True means the method was found and the lambda ran, even if Java threw.
  return true;
}

void JniHost::showADgene() {
  callStatic("showADgene", "()V", [](JNIEnv* e, jclass c, jmethodID m) { e->CallStaticVoidMethod(c, m); });
}

void JniHost::showHeaderAd(bool show, int position) {
  // "(ZI)V" means a boolean and an int, returning nothing. It must match the Java method exactly,
  // or the lookup fails and the call is skipped.
  callStatic("showHeaderAd", "(ZI)V", [&](JNIEnv* e, jclass c, jmethodID m) {
    e->CallStaticVoidMethod(c, m, jboolean(show ? JNI_TRUE : JNI_FALSE), jint(position));
  });
}

void JniHost::showInterAD() {
  callStatic("showInterAD", "()V", [](JNIEnv* e, jclass c, jmethodID m) { e->CallStaticVoidMethod(c, m); });
}

void JniHost::showVideo(int placement) {
  callStatic("showVideo", "(I)V",
             [&](JNIEnv* e, jclass c, jmethodID m) { e->CallStaticVoidMethod(c, m, jint(placement)); });
}

bool JniHost::finishLoadVideo(int placement) {
  // Stays false when the call is skipped, so a missing method reads as "no video ready".
  bool ready = false;
  callStatic("finishLoadVideo", "(I)Z", [&](JNIEnv* e, jclass c, jmethodID m) {
    jboolean answer = e->CallStaticBooleanMethod(c, m, jint(placement));
    // An answer that came with an exception is no answer.
    ready = !e->ExceptionCheck() && answer == JNI_TRUE;
  });
  return ready;
}

void JniHost::tweet(const std::string& imagePath, const std::string& text, int shareKind, bool reward) {
  callStatic("tweet", "(Ljava/lang/String;Ljava/lang/String;IZ)V", [&](JNIEnv* e, jclass c, jmethodID m) {
    jstring image = javaString(e, imagePath);
    jstring body = javaString(e, text);
    if (!image || !body) return;  // out of memory: the pending OutOfMemoryError is cleared after
    e->CallStaticVoidMethod(c, m, image, body, jint(shareKind), jboolean(reward ? JNI_TRUE : JNI_FALSE));
  });
}

void JniHost::sendAnalyticsScreen(const std::string& name) {
  callStatic("sendAnalyticsScreen", "(Ljava/lang/String;)V", [&](JNIEnv* e, jclass c, jmethodID m) {
    if (jstring screen = javaString(e, name)) e->CallStaticVoidMethod(c, m, screen);
  });
}

void JniHost::sendAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label,
                                 int value) {
  callStatic("sendAnalyticsEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
             [&](JNIEnv* e, jclass c, jmethodID m) {
               jstring cat = javaString(e, category);
               jstring act = javaString(e, action);
               jstring lab = javaString(e, label);
               // With any string missing the event is dropped whole, and callStatic clears the
               // pending exception.
               if (cat && act && lab) e->CallStaticVoidMethod(c, m, cat, act, lab, jint(value));
             });
}

void JniHost::SendCrashlyticsLog(const std::string& line) {
  callStatic("SendCrashlyticsLog", "(Ljava/lang/String;)V", [&](JNIEnv* e, jclass c, jmethodID m) {
    if (jstring text = javaString(e, line)) e->CallStaticVoidMethod(c, m, text);
  });
}

}  // namespace jarbloom
