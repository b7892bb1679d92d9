package org.TzEngine;

/**
 * What the game asks of the platform: the application's name and version, the distribution
 * channel, whether it runs on an emulator, the network it has, and opening a web page.
 *
 * The native library reaches these through the fixed classes it calls (TzWebTools.openUrl,
 * com.vornap.mkrb.vnCmwap and vnUpdateApk), which hand every call to the installed
 * platform. A shell installs one before the game starts: the Android module's
 * TzAndroidPlatform (TzActivity does it), a desktop JVM's TzDesktopPlatform. An app that
 * wants other answers subclasses one and installs its own; no class of a fixed name has to
 * be replaced. This base answers neutrally: no name, no channel, not an emulator, no
 * network known, and it opens nothing.
 *
 * Called on the GL thread (during a frame); install may come from any thread.
 */
public class TzPlatform {
    private static TzPlatform current = new TzPlatform();

    /** Makes platform the one the game asks from now on; null brings back the neutral one. */
    public static synchronized void install(TzPlatform platform) {
        current = platform != null ? platform : new TzPlatform();
    }

    public static synchronized TzPlatform current() { return current; }

    /** The application's name as the user sees it. */
    public String appName() { return ""; }

    /** The application's version name ("1.2.0"). */
    public String appVersion() { return ""; }

    /** Field n (from 0) of the distribution channel's text; "" when there is none. */
    public String channelField(int n) { return ""; }

    /** The distribution channel's number; 0 when unknown. */
    public int channelId() { return 0; }

    public boolean isEmulator() { return false; }

    /** "wifi", "mobile", "ethernet", "other" or "none". */
    public String networkType() { return "none"; }

    /** Shows the web page at url to the user. */
    public void openUrl(String url) {}
}
