package org.TzEngine.android;

import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.content.pm.ApplicationInfo;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.net.ConnectivityManager;
import android.net.Network;
import android.net.NetworkCapabilities;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.Handler;
import android.os.Looper;
import android.util.Log;
import org.TzEngine.TzPlatform;

/**
 * The platform of an Android app: the package's label and version name, the channel from
 * the manifest, emulator detection from the build properties, the network type from the
 * connectivity service, and web pages opened with an ACTION_VIEW intent (on the UI thread).
 *
 * The channel comes from the application's meta-data: "org.TzEngine.channel" (text, comma-
 * separated fields; default "official") and "org.TzEngine.channelId" (a number; default 0).
 * TzActivity installs one; an app may install a subclass with other answers.
 */
public class TzAndroidPlatform extends TzPlatform {
    private static final String TAG = "tzgame";
    protected final Context context;

    public TzAndroidPlatform(Context context) {
        this.context =
            context.getApplicationContext() != null ? context.getApplicationContext() : context;
    }

    @Override
    public String appName() {
        ApplicationInfo info = context.getApplicationInfo();
        CharSequence label =
            info != null ? context.getPackageManager().getApplicationLabel(info) : null;
        return label != null ? label.toString() : "";
    }

    @Override
    public String appVersion() {
        try {
            PackageInfo info =
                context.getPackageManager().getPackageInfo(context.getPackageName(), 0);
            return info.versionName != null ? info.versionName : "";
        } catch (PackageManager.NameNotFoundException e) {
            return "";
        }
    }

    @Override
    public String channelField(int n) {
        String channel = metaData().getString("org.TzEngine.channel", "official");
        String[] fields = channel.split(",", -1);
        return n >= 0 && n < fields.length ? fields[n] : "";
    }

    @Override
    public int channelId() {
        return metaData().getInt("org.TzEngine.channelId", 0);
    }

    /** The signs an emulator's system image leaves in the build properties. */
    @Override
    public boolean isEmulator() {
        return Build.FINGERPRINT.startsWith("generic") || Build.FINGERPRINT.contains("emulator")
            || Build.HARDWARE.contains("goldfish") || Build.HARDWARE.contains("ranchu")
            || Build.MODEL.contains("Emulator") || Build.MODEL.contains("Android SDK built for")
            || Build.PRODUCT.startsWith("sdk") || Build.PRODUCT.contains("emulator");
    }

    /** Needs the ACCESS_NETWORK_STATE permission (the library's manifest asks for it). */
    @Override
    public String networkType() {
        ConnectivityManager connectivity =
            (ConnectivityManager) context.getSystemService(Context.CONNECTIVITY_SERVICE);
        Network network = connectivity != null ? connectivity.getActiveNetwork() : null;
        NetworkCapabilities caps =
            network != null ? connectivity.getNetworkCapabilities(network) : null;
        if (caps == null) return "none";
        if (caps.hasTransport(NetworkCapabilities.TRANSPORT_WIFI)) return "wifi";
        if (caps.hasTransport(NetworkCapabilities.TRANSPORT_CELLULAR)) return "mobile";
        if (caps.hasTransport(NetworkCapabilities.TRANSPORT_ETHERNET)) return "ethernet";
        return "other";
    }

    /** Started from the UI thread; an address no app can show is logged and dropped. */
    @Override
    public void openUrl(final String url) {
        if (url == null || url.isEmpty()) return;
        new Handler(Looper.getMainLooper()).post(() -> {
            Intent view = new Intent(Intent.ACTION_VIEW, Uri.parse(url));
            view.addFlags(Intent.FLAG_ACTIVITY_NEW_TASK);
            try {
                context.startActivity(view);
            } catch (ActivityNotFoundException e) {
                Log.w(TAG, "no app opens " + url);
            }
        });
    }

    /** The application's meta-data; empty when it has none. */
    private Bundle metaData() {
        try {
            ApplicationInfo info = context.getPackageManager().getApplicationInfo(
                context.getPackageName(), PackageManager.GET_META_DATA);
            return info.metaData != null ? info.metaData : new Bundle();
        } catch (PackageManager.NameNotFoundException e) {
            return new Bundle();
        }
    }
}
