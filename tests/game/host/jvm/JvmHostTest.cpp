// The game library on a real JVM: a Java host class with the host activity's static methods loads
// libjarbloom_native the way the phone's activity does; JNI_OnLoad installs the JNI host and
// registers the natives. Both directions are checked: what the game asks arrives in Java with its
// arguments, and what Java reports back reaches the game.
//
// One JVM per process (JNI allows no second one); ctest runs every test in its own process.
#include <gtest/gtest.h>
#include <jni.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/SettingsFile.h"
#include "engine/scene/Director.h"
#include "engine/system/FileUtils.h"
#include "game/host/AdUtils.h"
#include "game/host/Analytics.h"
#include "game/host/HostBridge.h"
#include "game/host/JniHost.h"
#include "game/host/MovieReward.h"
#include "game/host/Multi.h"
#include "game/host/PhoneSettings.h"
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

// A folder made for this process and removed with it.
class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("jarbloom-jvm-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A launch of the phone's library run by another test in a process of its own: the save folder
// and the system locale it is given.
constexpr const char* kLaunchFolder = "JB_PHONE_FOLDER";
constexpr const char* kLaunchLocale = "JB_PHONE_LOCALE";

// Loads the game library into the JVM as the activity does (the host class's static initialiser),
// once per process. The library reads the writable directory and the JVM's locale as it loads, so
// both are set first: as a launching test asks, else a folder of this process's own, so that no
// test ever writes into the machine's own save folder.
bool bootLibrary(JNIEnv* env) {
  static bool booted = false;
  if (!booted) {
    static TempFolder own;
    const char* folder = std::getenv(kLaunchFolder);
    jb::FileUtils::shared().setWritablePath(folder ? std::filesystem::path(folder) : own.path());
    if (const char* tag = std::getenv(kLaunchLocale)) {
      jclass locale = env->FindClass("java/util/Locale");
      jmethodID forTag = env->GetStaticMethodID(locale, "forLanguageTag", "(Ljava/lang/String;)Ljava/util/Locale;");
      jmethodID setDefault = env->GetStaticMethodID(locale, "setDefault", "(Ljava/util/Locale;)V");
      jobject chosen = env->CallStaticObjectMethod(locale, forTag, env->NewStringUTF(tag));
      env->CallStaticVoidMethod(locale, setDefault, chosen);
      if (env->ExceptionCheck()) return false;
    }
    booted = true;
  }
  jclass host = env->FindClass(kHost);
  jmethodID boot = host ? env->GetStaticMethodID(host, "boot", "()V") : nullptr;
  if (boot) env->CallStaticVoidMethod(host, boot);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    return false;
  }
  return true;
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
    ASSERT_TRUE(bootLibrary(env)) << "loading the game library failed";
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

// --- the phone's settings across launches ---------------------------------------------------------
// Each launch is a process of its own (this binary, running one PhoneLaunch test), as the phone
// starts the app again after a kill. Run on their own, without a folder to launch on, they skip.

class PhoneLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv(kLaunchFolder)) GTEST_SKIP() << "launched by PhoneSettings tests only";
    ASSERT_NE(jvm().vm, nullptr) << "the JVM did not start";
    ASSERT_TRUE(bootLibrary(jvm().env)) << "loading the game library failed";
    phone = dynamic_cast<jarbloom::PhoneSettings*>(&jb::PlatformSettings::current());
    ASSERT_NE(phone, nullptr) << "loading the library installed no phone settings";
    EXPECT_EQ(phone->file(), std::filesystem::path(std::getenv(kLaunchFolder)) / "desktop.json");
    EXPECT_FALSE(phone->canFullscreen());
  }
  // What the settings say and what the audio plays at must agree from the launch on.
  void expectHeard(float music, float sound, bool muted) {
    EXPECT_FLOAT_EQ(phone->musicVolume(), music);
    EXPECT_FLOAT_EQ(phone->soundVolume(), sound);
    EXPECT_EQ(phone->isMuted(), muted);
    EXPECT_FLOAT_EQ(jb::Audio::shared().musicVolume(), music);
    EXPECT_FLOAT_EQ(jb::Audio::shared().effectsVolume(), sound);
    EXPECT_EQ(jb::Audio::shared().isMuted(), muted);
  }
  jarbloom::PhoneSettings* phone = nullptr;
};

TEST_F(PhoneLaunch, FirstLaunchThenAKill) {
  EXPECT_EQ(phone->language(), "en") << "the first launch takes the system's language";
  EXPECT_EQ(jb::SettingsFile::load(phone->file()).language, "en") << "the first launch's language is not remembered";
  expectHeard(1.0f, 1.0f, false);
  phone->setLanguage("zh");
  phone->setMusicVolume(0.25f);
  phone->setSoundVolume(0.5f);
  phone->remember();  // the sliders let go
  phone->setMuted(true);
  expectHeard(0.25f, 0.5f, true);
  // Killed as the phone kills an app in the background: nothing is shut down or flushed.
  if (!HasFailure()) ::kill(::getpid(), SIGKILL);
}

TEST_F(PhoneLaunch, AfterTheKill) {
  EXPECT_EQ(phone->language(), "zh") << "the player's choice gives way to the system's language";
  expectHeard(0.25f, 0.5f, true);
}

TEST_F(PhoneLaunch, OnADamagedFile) {
  EXPECT_EQ(phone->language(), "en");
  expectHeard(1.0f, 1.0f, false);
  const auto mended = jb::SettingsFile::load(phone->file());
  EXPECT_EQ(mended.language, "en") << "the file is written whole again at the launch";
  EXPECT_FALSE(mended.muted);
}

struct Launched {
  int status = 0;
  std::string output;
};

// Runs one PhoneLaunch test in a new process on `folder`, the JVM's locale being `locale`.
Launched launchPhone(const std::filesystem::path& folder, const std::string& test, const std::string& locale) {
  const auto log = folder.parent_path() / (folder.filename().string() + "-" + test + ".log");
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=PhoneLaunch." + test;
  // Everything the child needs is made before the fork: between fork and exec only
  // async-signal-safe calls are sound in a process that may be running a JVM's threads.
  std::vector<std::string> environment{std::string(kLaunchFolder) + "=" + folder.string(),
                                       std::string(kLaunchLocale) + "=" + locale};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "JB_PHONE_", 9) != 0) environment.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
  Launched launched;
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
    }
    ::execve(self.c_str(), argv, envp.data());
    ::_exit(127);
  }
  ::waitpid(child, &launched.status, 0);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  launched.output = text.str();
  std::error_code ec;
  std::filesystem::remove(log, ec);
  return launched;
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(PhoneSettings, TheyOutliveAKillOfTheApp) {
  TempFolder root;
  const auto folder = root.path() / "files";
  std::filesystem::create_directories(folder);

  const Launched first = launchPhone(folder, "FirstLaunchThenAKill", "en-GB");
  ASSERT_TRUE(WIFSIGNALED(first.status) && WTERMSIG(first.status) == SIGKILL)
      << "the first launch did not get as far as its kill:\n" << first.output;
  const auto kept = jb::SettingsFile::load(folder / "desktop.json");
  EXPECT_EQ(kept.language, "zh");
  EXPECT_TRUE(kept.muted);
  EXPECT_FLOAT_EQ(kept.musicVolume, 0.25f);
  EXPECT_FLOAT_EQ(kept.soundVolume, 0.5f);
  EXPECT_FALSE(std::filesystem::exists(folder / "desktop.json.new"));

  const Launched second = launchPhone(folder, "AfterTheKill", "en-US");
  EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 0) << second.output;
  EXPECT_EQ(occurrences(second.output, "[  PASSED  ] 1 test"), 1u) << second.output;
}

TEST(PhoneSettings, ADamagedFileGivesTheDefaultsWithOneWarning) {
  TempFolder root;
  const auto folder = root.path() / "files";
  std::filesystem::create_directories(folder);
  for (const char* damaged : {"{\"muted\": true, \"musicVolume\": 0.2", "\x89PNG\r\n", "[1, 2]",
                              "{\"muted\": \"yes\"}"}) {
    std::ofstream(folder / "desktop.json", std::ios::binary | std::ios::trunc) << damaged;
    const Launched launched = launchPhone(folder, "OnADamagedFile", "en-US");
    EXPECT_TRUE(WIFEXITED(launched.status) && WEXITSTATUS(launched.status) == 0) << damaged << "\n" << launched.output;
    EXPECT_EQ(occurrences(launched.output, "[  PASSED  ] 1 test"), 1u) << launched.output;
    EXPECT_EQ(occurrences(launched.output, "cannot be read"), 1u) << damaged << "\n" << launched.output;
  }
}

}  // namespace
