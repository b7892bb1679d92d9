package org.TzEngine;

import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;

/**
 * The native Java bridge against the shell's classes in a real JVM. Exit code 0 on success.
 *
 *   TzBridgeTest present   the shell's classes are on the class path (run with the system
 *                          properties the shell reads: appName "tzgame-test", channel
 *                          "official,store7", channelId 1207, emulator true)
 *   TzBridgeTest stubs     classes of those names whose methods are missing or have other
 *                          signatures (and an isEmulator that throws)
 *   TzBridgeTest absent    none of the classes exist
 *
 * The shell's classes are reached by reflection only, so this class loads in every mode. A
 * Java exception left pending by the bridge would be thrown here when a native returns.
 */
public class TzBridgeTest {
    static {
        System.load(System.getProperty("org.TzEngine.library"));
    }

    static native void nativeCaptureLog();
    static native byte[] nativeTakeLog();
    static native void nativeResetCaches();
    static native String nativeAppName();
    static native String nativeFenBao(int n);
    static native int nativeFenBaoId();
    static native boolean nativeIsEmulator();
    static native void nativeOpenUrl(byte[] url);

    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    /** The log as Java text: malformed bytes show as U+FFFD, whole characters as themselves. */
    private static String takeLog() { return new String(nativeTakeLog(), StandardCharsets.UTF_8); }

    private static void openUrl(String url) {
        nativeOpenUrl(url == null ? null : url.getBytes(StandardCharsets.UTF_8));
    }

    private static byte[] bytes(int... values) {
        byte[] b = new byte[values.length];
        for (int i = 0; i < values.length; ++i) b[i] = (byte) values[i];
        return b;
    }

    private static byte[] concat(byte[] a, byte[] b) {
        byte[] c = java.util.Arrays.copyOf(a, a.length + b.length);
        System.arraycopy(b, 0, c, a.length, b.length);
        return c;
    }

    private static boolean contains(byte[] haystack, byte[] needle) {
    outer:
        for (int i = 0; i + needle.length <= haystack.length; ++i) {
            for (int j = 0; j < needle.length; ++j) {
                if (haystack[i + j] != needle[j]) continue outer;
            }
            return true;
        }
        return false;
    }

    private static int count(String log, String line) {
        int n = 0;
        for (String l : log.split("\n", -1)) {
            if (l.equals(line)) n++;
        }
        return n;
    }

    private static Object webTools(String method, Class<?>[] types, Object... args) throws Exception {
        Method m = Class.forName("org.TzEngine.TzWebTools").getMethod(method, types);
        return m.invoke(null, args);
    }

    private static Object platform = null;

    private static Object lastUrl() throws Exception {
        return platform.getClass().getMethod("lastOpenedUrl").invoke(platform);
    }

    private static void present() throws Exception {
        String log;
        check(nativeAppName().isEmpty() && nativeFenBaoId() == 0 && !nativeIsEmulator(),
            "before a platform is installed the shell's classes answer neutrally");
        nativeResetCaches();
        platform = Class.forName("org.TzEngine.desktop.TzDesktopPlatform")
                       .getMethod("install")
                       .invoke(null);
        takeLog();
        check(nativeAppName().equals("tzgame-test"), "app name from getAppName");
        check(nativeAppName().equals("tzgame-test"), "app name again, from the cache");
        log = takeLog();
        check(count(log, "jni:getAppName functionexists! ") == 1, "getAppName asked once: " + log);

        check(nativeFenBao(1).equals("store7"), "channel field 1");
        check(nativeFenBao(0).equals("official"), "channel field 0, asked again");
        check(nativeFenBao(9).isEmpty(), "no channel field 9");
        log = takeLog();
        check(count(log, "jni:getFeoBao functionexists! ") == 3, "getFeoBao never cached: " + log);
        check(count(log, "feobao return:store7") == 1 && count(log, "feobao return:official") == 1
                && count(log, "feobao return:") == 1, "feobao return lines: " + log);

        check(nativeFenBaoId() == 1207, "channel id");
        check(nativeFenBaoId() == 1207, "channel id from the cache");
        log = takeLog();
        check(count(log, "jni:getFeoBaoID functionexists! ") == 1, "getFeoBaoID asked once: " + log);

        check(nativeIsEmulator(), "emulator");
        openUrl("http://example.com/page?a=1&b=%E4%B8%AD");
        check(
            "http://example.com/page?a=1&b=%E4%B8%AD".equals(lastUrl()), "openUrl got the address");
        openUrl(null);
        check(
            "http://example.com/page?a=1&b=%E4%B8%AD".equals(lastUrl()), "null url opens nothing");
        log = takeLog();
        check(!log.contains("jni:"), "isEmulator and openUrl log nothing: " + log);

        webTools("nativeTestr", new Class<?>[] {String.class}, "probe title");
        log = takeLog();
        check(count(log, "MessageBox: probe title: Sfs") == 1, "nativeTestr message box: " + log);

        // Text both ways, byte for byte: an emoji, a 4-byte CJK character (U+20000) and, on
        // the way in, an unpaired surrogate; on the way out, bytes that are not UTF-8.
        byte[] emoji = bytes(0xF0, 0x9F, 0x98, 0x80), cjk = bytes(0xF0, 0xA0, 0x80, 0x80);
        byte[] replacement = bytes(0xEF, 0xBF, 0xBD);
        webTools("nativeTestr", new Class<?>[] {String.class}, "t\uD83D\uDE00\uD840\uDC00\uD800x");
        byte[] title =
            concat(concat(concat(concat(bytes('t'), emoji), cjk), replacement), bytes('x', ':'));
        check(contains(nativeTakeLog(), title),
            "the title reaches native code as UTF-8, the lone surrogate replaced");
        byte[] url = concat(
            concat(concat("http://example.com/?e=".getBytes(StandardCharsets.US_ASCII), emoji),
                "&c=".getBytes(StandardCharsets.US_ASCII)),
            cjk);
        nativeOpenUrl(concat(url, bytes(0xED, 0xA0, 0xBD, 0xFF)));
        check("http://example.com/?e=\uD83D\uDE00&c=\uD840\uDC00\uFFFD\uFFFD\uFFFD\uFFFD".equals(
                  lastUrl()),
            "openUrl gets whole characters, malformed bytes replaced: " + lastUrl());
    }

    private static void missing() {
        String log;
        check(nativeAppName().isEmpty(), "no app name");
        check(nativeAppName().isEmpty(), "no app name again");
        log = takeLog();
        check(count(log, "jni:getAppName function do not exists! ") == 2,
                "getAppName tried on every call: " + log);

        check(nativeFenBao(0).isEmpty(), "no channel text");
        log = takeLog();
        check(count(log, "jni:getFeoBao function do not exists! ") == 1 && !log.contains("feobao return"),
                "getFeoBao missing: " + log);

        check(nativeFenBaoId() == 0, "channel id 0");
        check(nativeFenBaoId() == 0, "channel id 0 again");
        log = takeLog();
        check(count(log, "jni:getFeoBaoID function do not exists! ") == 1, "getFeoBaoID asked once: " + log);

        check(!nativeIsEmulator(), "not an emulator");
        openUrl("http://example.com/");
        openUrl(null);
        log = takeLog();
        check(!log.contains("jni:"), "isEmulator and openUrl log nothing: " + log);

        // Whatever happened above left the environment usable.
        nativeResetCaches();
        check(nativeFenBaoId() == 0, "bridge still answers after a reset");
    }

    public static void main(String[] args) throws Exception {
        String mode = args.length > 0 ? args[0] : "present";
        nativeCaptureLog();
        if (mode.equals("present")) {
            present();
        } else {
            missing();
        }
        System.out.println(failures == 0 ? "TzBridgeTest " + mode + " passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
