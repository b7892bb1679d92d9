/**
 * The few classes of androidx.test:monitor that Robolectric calls while it sets up a test
 * (the instrumentation registry, the lifecycle and intent monitors and their registries),
 * for machines that reach Maven Central only: the library itself is served by Google's
 * Maven repository alone. They keep what is registered and observe nothing; no Android
 * class is replaced, Robolectric and the framework jar are the real ones. Test class path
 * only (pom.xml).
 */
package androidx.test;
