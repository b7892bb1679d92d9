package org.TzEngine.android;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertNotNull;
import static org.robolectric.Shadows.shadowOf;

import android.app.Application;
import android.content.Context;
import android.content.Intent;
import android.net.ConnectivityManager;
import android.net.NetworkCapabilities;
import android.os.Build;
import android.os.Looper;
import com.vornap.mkrb.vnCmwap;
import org.TzEngine.TzPlatform;
import org.TzEngine.TzWebTools;
import org.junit.After;
import org.junit.Before;
import org.junit.Test;
import org.junit.runner.RunWith;
import org.robolectric.RobolectricTestRunner;
import org.robolectric.RuntimeEnvironment;
import org.robolectric.annotation.Config;
import org.robolectric.shadows.ShadowNetworkCapabilities;
import org.robolectric.util.ReflectionHelpers;

/** The Android platform behind the classes the native library calls. */
@RunWith(RobolectricTestRunner.class)
@Config(sdk = 34)
public class TzAndroidPlatformTest {
    private Application app;

    @Before
    public void install() {
        app = RuntimeEnvironment.getApplication();
        TzPlatform.install(new TzAndroidPlatform(app));
    }

    @After
    public void uninstall() {
        TzPlatform.install(null);
    }

    // The game's openUrl becomes an ACTION_VIEW intent on the UI thread, the address whole.
    @Test
    public void openUrlStartsAViewIntent() {
        TzWebTools.openUrl("https://example.com/?e=\uD83D\uDE00&c=\uD840\uDC00");
        shadowOf(Looper.getMainLooper()).idle();
        Intent started = shadowOf(app).getNextStartedActivity();
        assertNotNull(started);
        assertEquals(Intent.ACTION_VIEW, started.getAction());
        assertEquals("https://example.com/?e=\uD83D\uDE00&c=\uD840\uDC00", started.getDataString());
    }

    @Test
    public void emulatorIsToldByTheBuildProperties() {
        String[][] cases = {
            // fingerprint, hardware, model, product, expected
            {"google/oriole/oriole:14/UQ1A/1:user/release-keys", "oriole", "Pixel 6", "oriole",
                "0"},
            {"generic/sdk_gphone64_x86_64/emu64x:14/UE1A/1:userdebug/dev-keys", "ranchu",
                "sdk_gphone64_x86_64", "sdk_gphone64_x86_64", "1"},
            {"Android/aosp/x86:9/PSR1/1:user/release-keys", "goldfish", "AOSP", "aosp", "1"},
        };
        for (String[] c : cases) {
            ReflectionHelpers.setStaticField(Build.class, "FINGERPRINT", c[0]);
            ReflectionHelpers.setStaticField(Build.class, "HARDWARE", c[1]);
            ReflectionHelpers.setStaticField(Build.class, "MODEL", c[2]);
            ReflectionHelpers.setStaticField(Build.class, "PRODUCT", c[3]);
            assertEquals(c[0], Integer.parseInt(c[4]), vnCmwap.isEmulator());
        }
    }

    @Test
    public void networkTypeComesFromTheConnectivityService() {
        ConnectivityManager connectivity =
            (ConnectivityManager) app.getSystemService(Context.CONNECTIVITY_SERVICE);
        NetworkCapabilities wifi = ShadowNetworkCapabilities.newInstance();
        shadowOf(wifi).addTransportType(NetworkCapabilities.TRANSPORT_WIFI);
        shadowOf(connectivity).setNetworkCapabilities(connectivity.getActiveNetwork(), wifi);
        assertEquals("wifi", vnCmwap.getNetworkType());
        shadowOf(connectivity).setDefaultNetworkActive(false);
        shadowOf(connectivity).setActiveNetworkInfo(null);
        assertEquals("none", vnCmwap.getNetworkType());
    }
}
