package jp.co.fernwick.jarbloom;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

// An older or broken host: most methods are missing, two have the wrong signature, one throws,
// and only one of the four natives is declared.
public class PartialHost {
    private static final List<String> calls = new ArrayList<>();

    public static native int videoNumber();

    public static void showInterAD() { calls.add("showInterAD()"); }
    // Wrong signatures: (I)I instead of (I)Z, and no reward flag.
    public static int finishLoadVideo(int placement) { calls.add("finishLoadVideo(" + placement + ")"); return 1; }
    public static void tweet(String image, String text, int kind) { calls.add("tweet"); }
    // Present but failing.
    public static void showVideo(int placement) {
        calls.add("showVideo(" + placement + ")");
        throw new IllegalStateException("no video network");
    }

    public static byte[] takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined.getBytes(StandardCharsets.UTF_8);
    }

    public static int askVideoNumber() { return videoNumber(); }
}
