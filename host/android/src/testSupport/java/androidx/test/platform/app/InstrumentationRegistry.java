package androidx.test.platform.app;

import android.app.Instrumentation;
import android.os.Bundle;

public final class InstrumentationRegistry {
    private static Instrumentation instrumentation;
    private static Bundle arguments;

    private InstrumentationRegistry() {}

    public static void registerInstance(Instrumentation registered, Bundle registeredArguments) {
        instrumentation = registered;
        arguments = registeredArguments;
    }

    public static Instrumentation getInstrumentation() { return instrumentation; }

    public static Bundle getArguments() { return arguments; }
}
