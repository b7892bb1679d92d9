package org.TzEngine.android;

import android.content.Context;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * Copies the game's data from the APK's assets (folder "game") into the app's files folder
 * through the asset manager, once per app version, since the library reads real files.
 */
public final class TzAssetUnpacker {
    private static final String ASSET_ROOT = "game";

    private TzAssetUnpacker() {}

    /** The unpacked data folder; unpacks first when this app version has not yet. */
    public static File unpack(Context context) throws IOException {
        File target = new File(context.getFilesDir(), "data");
        File stamp = new File(target, ".version");
        String version = versionOf(context);
        if (stamp.isFile() && version.equals(read(stamp))) return target;
        deleteTree(target);
        copyTree(context.getAssets(), ASSET_ROOT, target);
        try (OutputStream out = new FileOutputStream(stamp)) {
            out.write(version.getBytes("UTF-8"));
        }
        return target;
    }

    private static String versionOf(Context context) {
        try {
            return "" + context.getPackageManager().getPackageInfo(context.getPackageName(), 0).lastUpdateTime;
        } catch (PackageManager.NameNotFoundException e) {
            return "unknown";
        }
    }

    /** A name the asset manager lists with no children is a file. */
    private static void copyTree(AssetManager assets, String path, File target) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            target.getParentFile().mkdirs();
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
            }
            return;
        }
        target.mkdirs();
        for (String child : children) copyTree(assets, path + "/" + child, new File(target, child));
    }

    private static String read(File file) throws IOException {
        try (InputStream in = new java.io.FileInputStream(file)) {
            byte[] bytes = new byte[(int) file.length()];
            int n = in.read(bytes);
            return new String(bytes, 0, Math.max(n, 0), "UTF-8");
        }
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) for (File child : children) deleteTree(child);
        file.delete();
    }
}
