package com.vornap.mkrb;

/**
 * Application and device facts the native library asks for.
 *
 * On a desktop JVM they come from system properties:
 *   com.vornap.mkrb.appName   the application name (default "tzgame")
 *   com.vornap.mkrb.emulator  "true" when the game runs on an emulator (default false)
 */
public class vnCmwap {
    /** The application's name. Called from native code. */
    public static String getAppName() {
        return System.getProperty("com.vornap.mkrb.appName", "tzgame");
    }

    /** 1 on an emulator, else 0. Called from native code. */
    public static int isEmulator() {
        return Boolean.parseBoolean(System.getProperty("com.vornap.mkrb.emulator", "false")) ? 1 : 0;
    }
}
