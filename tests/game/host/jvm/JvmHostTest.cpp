// The game library on a real JVM: a Java host class with the host activity's static methods loads
// libjarbloom_native the way the phone's activity does; JNI_OnLoad installs the JNI host and
// registers the natives. Both directions are checked: what the game asks arrives in Java with its
// arguments, and what Java reports back reaches the game.
//
// One JVM per process (JNI allows no second one); ctest runs every test in its own process.
#include <gtest/gtest.h>
#include <jni.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "game/host/AdUtils.h"
#include "game/host/Analytics.h"
#include "game/host/HostBridge.h"
#include "game/host/JniHost.h"
#include "game/host/MovieReward.h"
#include "game/host/Multi.h"
#include "game/host/RewardMailbox.h"
#include "game/host/ShareUtils.h"

// Under AddressSanitizer: the JVM catches its own SIGSEGVs (implicit null checks, safepoints), so
// that signal is left to it; what the JVM keeps until exit is not a leak of ours. Settings given
// in ASAN_OPTIONS / LSAN_OPTIONS still come on top. Unused in builds without the sanitizer.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm\n"; }

namespace {

constexpr const char* kHost = "jp/co/fernwick/jarbloom/HostActivity";
constexpr const char* kPartial = "jp/co/fernwick/jarbloom/PartialHost";

struct Jvm {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
};

Jvm& jvm() {
  static Jvm j = [] {
    Jvm made;
    std::string classPath = std::string("-Djava.class.path=") + JB_JAVA_CLASSES;
    std::string library = std::string("-Djarbloom.library=") + JB_NATIVE_LIBRARY;
    std::vector<JavaVMOption> options;
    for (const char* fixed : {"-Xrs", "-XX:+UseSerialGC", "-XX:-UsePerfData", "-XX:TieredStopAtLevel=1",
                              "-Xss2m", "-Xmx64m"})
      options.push_back({const_cast<char*>(fixed), nullptr});
    options.push_back({classPath.data(), nullptr});
    options.push_back({library.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&made.vm, &env, &args) != JNI_OK) made.vm = nullptr;
    made.env = static_cast<JNIEnv*>(env);
    return made;
  }();
  return j;
}

// Pays rewards into stand-ins for a running room and town and writes them down.
class Recorder : public jarbloom::RewardReceiver {
 public:
  std::shared_ptr<const void> present(jarbloom::Reward::Screen screen) const override {
    return screen == jarbloom::Reward::Screen::Room ? room_ : town_;
  }
  void receive(const jarbloom::Reward& reward) override { got.push_back(reward); }
  std::vector<jarbloom::Reward> got;

 private:
  std::shared_ptr<int> room_ = std::make_shared<int>(1);
  std::shared_ptr<int> town_ = std::make_shared<int>(2);
};

class JvmHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(jvm().vm, nullptr) << "the JVM did not start";
    env = jvm().env;
    // Loading the host class loads the game library (its static initialiser), once per process.
    call(kHost, "boot", "()V");
    ASSERT_FALSE(pending()) << "loading the game library failed";
    takeCalls(kHost);
    recorder = std::make_shared<Recorder>();
    jarbloom::RewardMailbox::clear();
    jarbloom::RewardMailbox::setReceiver(recorder);
  }
  void TearDown() override {
    jarbloom::RewardMailbox::setReceiver(nullptr);
    jarbloom::RewardMailbox::clear();
    MovieReward::videoNumber(true, 0);
  }

  jclass cls(const char* name) {
    jclass c = env->FindClass(name);
    if (!c) env->ExceptionDescribe();
    return c;
  }
  // True (and the exception printed and cleared) when Java threw.
  bool pending() {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
  }
  template <class... Args>
  void call(const char* className, const char* name, const char* sig, Args... args) {
    jclass c = cls(className);
    ASSERT_NE(c, nullptr) << className;
    jmethodID m = env->GetStaticMethodID(c, name, sig);
    ASSERT_NE(m, nullptr) << name << sig;
    env->CallStaticVoidMethod(c, m, args...);
    env->DeleteLocalRef(c);
  }
  int callInt(const char* className, const char* name) {
    jclass c = cls(className);
    jmethodID m = env->GetStaticMethodID(c, name, "()I");
    int value = m ? env->CallStaticIntMethod(c, m) : -1000;
    env->DeleteLocalRef(c);
    return value;
  }
  std::string takeCalls(const char* className) {
    jclass c = cls(className);
    jmethodID m = env->GetStaticMethodID(c, "takeCalls", "()[B");
    auto bytes = static_cast<jbyteArray>(env->CallStaticObjectMethod(c, m));
    std::string out;
    if (bytes) {
      out.resize(size_t(env->GetArrayLength(bytes)));
      env->GetByteArrayRegion(bytes, 0, jsize(out.size()), reinterpret_cast<jbyte*>(out.data()));
      env->DeleteLocalRef(bytes);
    }
    env->DeleteLocalRef(c);
    return out;
  }

  JNIEnv* env = nullptr;
  std::shared_ptr<Recorder> recorder;
};

// First in the file: when the whole binary runs in one process, nothing has asked for a video yet.
TEST_F(JvmHost, VideoNumberReadFromJavaIsZeroUntilAVideoIsAskedFor) {
  EXPECT_EQ(callInt(kHost, "askVideoNumber"), 0);
  MovieReward::videoNumber(true, 2);
  EXPECT_EQ(callInt(kHost, "askVideoNumber"), 2);
  MovieReward::videoNumber(true, 1);
  EXPECT_EQ(callInt(kHost, "askVideoNumber"), 1);
  MovieReward::videoNumber(false, 7);  // a read leaves it alone
  EXPECT_EQ(callInt(kHost, "askVideoNumber"), 1);
  EXPECT_FALSE(pending());
}

TEST_F(JvmHost, OnLoadInstalledTheJniHostOnTheConfiguredClass) {
  auto host = std::dynamic_pointer_cast<jarbloom::JniHost>(jarbloom::HostBridge::current());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->className(), std::string(jarbloom::kHostActivityClass));
  EXPECT_EQ(host->className(), kHost);
}

TEST_F(JvmHost, CallsFromTheGameArriveWithTheirArguments) {
  // Both texts the game posts from the room, with their ideographic space, and a character
  // outside the basic plane, which plain NewStringUTF would garble.
  const std::string roomText = "被可爱的女孩子包围的生活♡\u3000护士！女仆！萝莉！你要与谁谈恋爱呢!? #星瓶";
  const std::string emoji = "照片 \U0001F600";
  struct Case {
    std::function<void()> act;
    std::string arrives;
  };
  const Case cases[] = {
      {[] { Multi::showADgene(); }, "showADgene()"},
      {[] { Multi::showNazimaseAD(true); }, "showHeaderAd(true,0)"},
      {[] { Multi::showNazimaseAD(false); }, "showHeaderAd(true,1)"},
      {[] { Multi::destroyNazimaseAD(); }, "showHeaderAd(false,0)"},
      {[] { AdUtils::ShowHeaderAd(1); }, "showHeaderAd(true,1)"},
      {[] { AdUtils::HideHeaderAd(); }, "showHeaderAd(false,0)"},
      {[] { Multi::showInterAD(); }, "showInterAD()"},
      {[] { Multi::destroyInterAD(); }, ""},
      {[] { Multi::loadVideo(1); }, ""},
      {[] { AdUtils::ShowPopupAd("town"); }, ""},
      {[] { Multi::showVideo(1); }, "showVideo(1)"},
      {[] { Multi::showVideo(0); }, "showVideo(0)"},
      {[&] { Multi::tweet("/data/screenshot.jpg", roomText, 1, true); },
       "tweet(/data/screenshot.jpg|" + roomText + "|1|true)"},
      {[&] { Multi::facebook("/data/screenshot.jpg", emoji, 2, false); },
       "tweet(/data/screenshot.jpg|" + emoji + "|2|false)"},
      {[] { Multi::line("town.jpg", "t", 0, true); }, "tweet(town.jpg|t|0|true)"},
      {[] { Analytics::SendScreen("街画面"); }, "sendAnalyticsScreen(街画面)"},
      {[] { Analytics::SendEvent("商店页面", "卖出键", "点击", 1); },
       "sendAnalyticsEvent(商店页面|卖出键|点击|1)\nSendCrashlyticsLog(商店页面 _ 卖出键 _ 点击)"},
      {[] { Analytics::SendCrashlyticsLog("line"); }, "SendCrashlyticsLog(line)"},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_FALSE(pending());
    EXPECT_EQ(takeCalls(kHost), c.arrives);
  }
}

TEST_F(JvmHost, FinishLoadVideoAnswersWhatTheHostSays) {
  call(kHost, "setVideoReady", "(ZZ)V", jboolean(JNI_TRUE), jboolean(JNI_FALSE));
  EXPECT_TRUE(Multi::finishLoadVideo(0));
  EXPECT_FALSE(Multi::finishLoadVideo(1));
  call(kHost, "setVideoReady", "(ZZ)V", jboolean(JNI_FALSE), jboolean(JNI_TRUE));
  EXPECT_FALSE(Multi::finishLoadVideo(0));
  EXPECT_TRUE(Multi::finishLoadVideo(1));
  EXPECT_EQ(takeCalls(kHost), "finishLoadVideo(0)\nfinishLoadVideo(1)\nfinishLoadVideo(0)\nfinishLoadVideo(1)");
}

TEST_F(JvmHost, RewardsReportedFromJavaReachTheGame) {
  using T = jarbloom::Reward::Type;
  struct Case {
    const char* method;
    const char* sig;
    int kind;
    bool flag;
    jarbloom::Reward expected;
  };
  const Case cases[] = {
      {"videoWatched", "(IZ)V", 0, false, {T::Fever, false}},  // the fever's video
      {"videoWatched", "(IZ)V", 0, true, {T::Fever, true}},    // the town's share
      {"videoWatched", "(IZ)V", 1, false, {T::LevelUp}},
      {"videoWatched", "(IZ)V", 2, false, {T::Restore}},
      {"videoWatched", "(IZ)V", 5, true, {T::Restore}},  // any other kind restores
      {"photoShared", "()V", 0, false, {T::ShareMoney}},
      {"girlShared", "(Z)V", 0, true, {T::SharePreservative, true}},
      {"girlShared", "(Z)V", 0, false, {T::SharePreservative, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.kind) + " " + std::to_string(c.flag));
    recorder->got.clear();
    const std::string sig = c.sig;
    if (sig == "(IZ)V")
      call(kHost, c.method, c.sig, jint(c.kind), jboolean(c.flag));
    else if (sig == "(Z)V")
      call(kHost, c.method, c.sig, jboolean(c.flag));
    else
      call(kHost, c.method, c.sig);
    EXPECT_FALSE(pending());
    // The host calls on the main thread, so the reward is paid within the native call.
    ASSERT_EQ(recorder->got.size(), 1u);
    EXPECT_EQ(recorder->got[0], c.expected);
  }
  EXPECT_TRUE(jarbloom::RewardMailbox::waiting().empty());
}

TEST_F(JvmHost, SecondClassNativesAreFoundUnderTheirSymbols) {
  int called = 0;
  ShareUtils::postCallback = [&](int) { ++called; };
  call(kHost, "secondClassCalls", "(I)V", jint(3));
  EXPECT_FALSE(pending()) << "a native of the second class could not be linked";
  EXPECT_FALSE(ShareUtils::postCallback) << "the post results clear the stored callback";
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(jb::Director::shared().isEnding());

  call(kHost, "playerConfirmedLeaving", "()V");
  EXPECT_FALSE(pending());
  EXPECT_TRUE(jb::Director::shared().isEnding());
  jb::Director::shared().reset();
}

TEST_F(JvmHost, AHostLackingMethodsHasThoseCallsSkipped) {
  auto partial = std::make_shared<jarbloom::JniHost>(jvm().vm, kPartial);
  auto previous = jarbloom::HostBridge::install(partial);
  MovieReward::videoNumber(true, 2);

  Multi::showADgene();
  Multi::showNazimaseAD(true);
  Multi::destroyNazimaseAD();
  Multi::showInterAD();
  Multi::showVideo(1);  // present, but throws: the exception stays in Java
  EXPECT_FALSE(pending());
  EXPECT_FALSE(Multi::finishLoadVideo(0)) << "(I)I is not (I)Z";
  EXPECT_FALSE(Multi::finishLoadVideo(1));
  Multi::tweet("a.jpg", "text", 1, true);  // only a three-argument tweet exists
  Analytics::SendScreen("街画面");
  Analytics::SendEvent("商店页面", "卖出键", "点击", 1);
  EXPECT_FALSE(pending());

  EXPECT_EQ(takeCalls(kPartial), "showInterAD()\nshowVideo(1)");
  EXPECT_EQ(takeCalls(kHost), "") << "nothing went to the other host class";
  // Of the natives only videoNumber is declared; it was registered all the same.
  EXPECT_EQ(callInt(kPartial, "askVideoNumber"), 2);
  EXPECT_FALSE(pending());

  jarbloom::HostBridge::install(previous);
}

TEST_F(JvmHost, AMissingHostClassSkipsEveryCall) {
  auto missing = std::make_shared<jarbloom::JniHost>(jvm().vm, "jp.co.fernwick.jarbloom.NoSuchActivity");
  EXPECT_EQ(missing->className(), "jp/co/fernwick/jarbloom/NoSuchActivity");
  auto previous = jarbloom::HostBridge::install(missing);
  Multi::showInterAD();
  Multi::showVideo(0);
  Multi::tweet("a.jpg", "text", 0, true);
  Analytics::SendEvent("街画面", "看动画", "点击", 1);
  EXPECT_FALSE(Multi::finishLoadVideo(0));
  EXPECT_FALSE(pending());
  EXPECT_EQ(missing->hostClass(env), nullptr);
  EXPECT_EQ(takeCalls(kHost), "");
  jarbloom::HostBridge::install(previous);
}

}  // namespace
