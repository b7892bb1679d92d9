package com.vornap.mkrb;

/** A shell without the bridge's methods: getFeoBaoID returns a long, getFeoBao is absent. */
public class vnUpdateApk {
    public static long getFeoBaoID() {
        return 5L;
    }

    /** Not static: a static lookup must not find it. */
    public String getFeoBao(int n) {
        return "instance";
    }
}
