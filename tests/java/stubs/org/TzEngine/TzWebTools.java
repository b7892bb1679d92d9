package org.TzEngine;

/** A shell whose openUrl takes something other than a String. */
public class TzWebTools {
    public static void openUrl(Object url) {
        throw new IllegalStateException("openUrl(Object) must not be called");
    }
}
