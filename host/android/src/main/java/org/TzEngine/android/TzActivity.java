package org.TzEngine.android;

import android.app.Activity;
import android.os.Bundle;
import android.util.Log;
import java.io.File;
import java.io.IOException;
import org.TzEngine.TzInput;
import org.TzEngine.TzRenderer;

/**
 * The game's activity: unpacks the data, names the data and update folders, and shows the
 * game's surface view, passing pause and resume on to it.
 */
public class TzActivity extends Activity {
    protected TzGLSurfaceView view;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        try {
            File data = TzAssetUnpacker.unpack(this);
            TzRenderer.setPaths(data.getPath(), new File(getFilesDir(), "update").getPath());
        } catch (IOException e) {
            Log.e("tzgame", "cannot unpack the game's data", e);
        }
        view = new TzGLSurfaceView(this);
        setContentView(view);
    }

    /** Back without the view's focus goes to the game too, which decides (TzGLSurfaceView). */
    @Override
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
