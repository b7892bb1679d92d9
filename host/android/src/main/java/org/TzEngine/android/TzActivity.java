package org.TzEngine.android;

import android.app.Activity;
import android.os.Build;
import android.os.Bundle;
import android.util.Log;
import android.window.OnBackInvokedDispatcher;
import java.io.File;
import java.io.IOException;
import org.TzEngine.TzInput;
import org.TzEngine.TzPlatform;
import org.TzEngine.TzRenderer;

/**
 * The game's activity: installs the platform the game asks (createPlatform), unpacks the
 * data, names the data and update folders, and shows the game's surface view, passing
 * pause and resume on to it.
 */
public class TzActivity extends Activity {
    protected TzGLSurfaceView view;

    /** What answers the game's platform questions; an app may return its own subclass. */
    protected TzPlatform createPlatform() { return new TzAndroidPlatform(this); }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        TzPlatform.install(createPlatform());
        if (Build.VERSION.SDK_INT >= 33) {
            getOnBackInvokedDispatcher().registerOnBackInvokedCallback(
                OnBackInvokedDispatcher.PRIORITY_DEFAULT, TzInput::backKey);
        }
        try {
            File data = TzAssetUnpacker.unpack(this);
            TzRenderer.setPaths(data.getPath(), new File(getFilesDir(), "update").getPath());
        } catch (IOException e) {
            Log.e("tzgame", "cannot unpack the game's data", e);
        }
        view = new TzGLSurfaceView(this);
        setContentView(view);
    }

    /**
     * Back without the view's focus goes to the game too, which decides (TzGLSurfaceView);
     * where predictive back is on (Android 13 and later) its callback does the same.
     */
    @Override
    @SuppressWarnings("deprecation")
    public void onBackPressed() {
        TzInput.backKey();
    }

    @Override
    protected void onPause() {
        super.onPause();
        if (isFinishing()) view.onFinishing();
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
    }
}
