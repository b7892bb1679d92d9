package com.vornap.mkrb;

/** A shell without the bridge's methods: getAppName has another signature, isEmulator throws. */
public class vnCmwap {
    public static int getAppName() {
        return 1;
    }

    public static int isEmulator() {
        throw new IllegalStateException("no emulator test here");
    }
}
