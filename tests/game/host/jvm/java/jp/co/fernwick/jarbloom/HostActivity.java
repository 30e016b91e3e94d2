package jp.co.fernwick.jarbloom;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

// A host activity for the test: every static method the game calls, each writing down what it
// was given, and the four natives the game registers on this class. Loading the class loads the
// game library, whose JNI_OnLoad finds this class by name.
public class HostActivity {
    static {
        System.load(System.getProperty("jarbloom.library"));
    }

    private static final List<String> calls = new ArrayList<>();
    // What finishLoadVideo answers, per placement (0 town, 1 room).
    static boolean townVideoReady = true;
    static boolean roomVideoReady = false;

    public static native int videoNumber();
    public static native void reward(int kind, boolean flag);
    public static native void rewardMoney();
    public static native void rewardBoufuzai(boolean flag);

    private static void note(String call) {
        calls.add(call);
    }

    public static void showADgene() { note("showADgene()"); }
    public static void showHeaderAd(boolean show, int position) { note("showHeaderAd(" + show + "," + position + ")"); }
    public static void showInterAD() { note("showInterAD()"); }
    public static void showVideo(int placement) { note("showVideo(" + placement + ")"); }
    public static boolean finishLoadVideo(int placement) {
        note("finishLoadVideo(" + placement + ")");
        return placement == 0 ? townVideoReady : roomVideoReady;
    }
    public static void tweet(String image, String text, int kind, boolean reward) {
        note("tweet(" + image + "|" + text + "|" + kind + "|" + reward + ")");
    }
    public static void sendAnalyticsScreen(String name) { note("sendAnalyticsScreen(" + name + ")"); }
    public static void sendAnalyticsEvent(String category, String action, String label, int value) {
        note("sendAnalyticsEvent(" + category + "|" + action + "|" + label + "|" + value + ")");
    }
    public static void SendCrashlyticsLog(String line) { note("SendCrashlyticsLog(" + line + ")"); }

    // --- driven by the C++ side of the test -------------------------------------------------------
    public static void boot() {}

    // The calls so far, one per line, as UTF-8 (so characters outside the basic plane survive),
    // and forgotten.
    public static byte[] takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined.getBytes(StandardCharsets.UTF_8);
    }

    public static void setVideoReady(boolean town, boolean room) {
        townVideoReady = town;
        roomVideoReady = room;
    }

    // The host reporting back, as a real one does after a video or a post.
    public static int askVideoNumber() { return videoNumber(); }
    public static void videoWatched(int kind, boolean flag) { reward(kind, flag); }
    public static void photoShared() { rewardMoney(); }
    public static void girlShared(boolean flag) { rewardBoufuzai(flag); }
    // The natives of the second class, as its handlers would call them.
    public static void secondClassCalls(int value) {
        AppActivity a = new AppActivity();
        a.returnSuccessPostJni(value);
        a.returnFailPostJni(value);
        a.returnCancelPostJni(value);
        a.returnSelectServiceTypeJni(value);
        a.returnAlertJni(value);
    }
    public static void playerConfirmedLeaving() { new AppActivity().returnCheckFinishJni(); }
}
