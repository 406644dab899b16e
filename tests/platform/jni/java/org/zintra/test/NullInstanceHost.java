// A host class whose activity is not there (yet).
package org.zintra.test;

public class NullInstanceHost {
    public static Object getInstance() {
        return null;
    }

    public void showBanner() {}
}
