// A host class without "getInstance".
package org.zintra.test;

public class NoInstanceHost {
    public void showBanner() {}
}
