package org.TzEngine.desktop;

import org.TzEngine.TzPlatform;

/**
 * The platform of a desktop JVM (the shell's tests, a desktop host): no phone stands behind
 * it, so its answers come from system properties, and a web page asked for is printed and
 * kept instead of shown.
 *
 *   com.vornap.mkrb.appName    the application name (default "tzgame")
 *   com.vornap.mkrb.version    the version name (default "0")
 *   com.vornap.mkrb.channel    comma-separated channel fields (default "official")
 *   com.vornap.mkrb.channelId  the numeric channel id (default 0; 0 when not a number)
 *   com.vornap.mkrb.emulator   "true" on an emulator (default false)
 *   com.vornap.mkrb.network    the network type (default "wifi")
 *
 * Not part of the Android library.
 */
public class TzDesktopPlatform extends TzPlatform {
    private String lastUrl = null;

    /** Installs a new desktop platform and returns it. */
    public static TzDesktopPlatform install() {
        TzDesktopPlatform platform = new TzDesktopPlatform();
        TzPlatform.install(platform);
        return platform;
    }

    @Override
    public String appName() {
        return System.getProperty("com.vornap.mkrb.appName", "tzgame");
    }

    @Override
    public String appVersion() {
        return System.getProperty("com.vornap.mkrb.version", "0");
    }

    @Override
    public String channelField(int n) {
        String[] fields = System.getProperty("com.vornap.mkrb.channel", "official").split(",", -1);
        return n >= 0 && n < fields.length ? fields[n] : "";
    }

    @Override
    public int channelId() {
        try {
            return Integer.parseInt(System.getProperty("com.vornap.mkrb.channelId", "0").trim());
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    @Override
    public boolean isEmulator() {
        return Boolean.parseBoolean(System.getProperty("com.vornap.mkrb.emulator", "false"));
    }

    @Override
    public String networkType() {
        return System.getProperty("com.vornap.mkrb.network", "wifi");
    }

    @Override
    public synchronized void openUrl(String url) {
        lastUrl = url;
        System.out.println("TzDesktopPlatform.openUrl: " + url);
    }

    /** The last address openUrl was given, or null. */
    public synchronized String lastOpenedUrl() { return lastUrl; }
}
