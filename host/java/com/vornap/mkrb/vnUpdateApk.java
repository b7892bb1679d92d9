package com.vornap.mkrb;

import org.TzEngine.TzPlatform;

/**
 * The distribution channel the package was built for ("fen bao": sub-package), under the
 * name the native library calls; the installed platform (org.TzEngine.TzPlatform) answers.
 */
public class vnUpdateApk {
    /** Field n (from 0) of the channel text, or "" when there is none. Called from native code. */
    public static String getFeoBao(int n) { return TzPlatform.current().channelField(n); }

    /** The channel id; 0 when unknown. Called from native code. */
    public static int getFeoBaoID() { return TzPlatform.current().channelId(); }
}
