package com.vornap.mkrb;

import org.TzEngine.TzPlatform;

/**
 * Application and device facts the native library asks for, under the name it calls; the
 * installed platform (org.TzEngine.TzPlatform) answers.
 */
public class vnCmwap {
    /** The application's name. Called from native code. */
    public static String getAppName() { return TzPlatform.current().appName(); }

    /** 1 on an emulator, else 0. Called from native code. */
    public static int isEmulator() { return TzPlatform.current().isEmulator() ? 1 : 0; }

    /** The application's version name. */
    public static String getAppVersion() { return TzPlatform.current().appVersion(); }

    /** "wifi", "mobile", "ethernet", "other" or "none". */
    public static String getNetworkType() { return TzPlatform.current().networkType(); }
}
