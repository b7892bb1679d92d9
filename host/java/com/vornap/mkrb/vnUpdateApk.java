package com.vornap.mkrb;

/**
 * The distribution channel the package was built for ("fen bao": sub-package).
 *
 * On a desktop JVM they come from system properties:
 *   com.vornap.mkrb.channel    comma-separated channel fields (default "official")
 *   com.vornap.mkrb.channelId  the numeric channel id (default 0)
 */
public class vnUpdateApk {
    /** Field n (from 0) of the channel text, or "" when there is none. Called from native code. */
    public static String getFeoBao(int n) {
        String[] fields = System.getProperty("com.vornap.mkrb.channel", "official").split(",", -1);
        return n >= 0 && n < fields.length ? fields[n] : "";
    }

    /** The channel id; 0 when unset or not a number. Called from native code. */
    public static int getFeoBaoID() {
        try {
            return Integer.parseInt(System.getProperty("com.vornap.mkrb.channelId", "0").trim());
        } catch (NumberFormatException e) {
            return 0;
        }
    }
}
