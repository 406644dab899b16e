// A host class whose "getInstance" answers an object of another class.
package org.zintra.test;

public class WrongInstanceHost {
    public static Object getInstance() {
        return "not the host";
    }

    public void showBanner() {}
}
