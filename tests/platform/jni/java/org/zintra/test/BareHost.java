// A host build that has an instance but none of the game's methods.
package org.zintra.test;

public class BareHost {
    private static final BareHost INSTANCE = new BareHost();

    public static Object getInstance() {
        return INSTANCE;
    }
}
