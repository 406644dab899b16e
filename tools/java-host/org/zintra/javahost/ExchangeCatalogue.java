// What the exchange service sells: its card name and dollar value for each option the game offers.
package org.zintra.javahost;

import java.util.Map;

/**
 * The service's own product table, as a phone host's cash-out service keeps it on its side: the
 * game names an option by its product id and shows its own price; the service reports the card
 * and the amount in the history. An id the service does not know is refused.
 */
final class ExchangeCatalogue {
    static final class Card {
        final String name;
        final int dollars;

        Card(String name, int dollars) {
            this.name = name;
            this.dollars = dollars;
        }
    }

    private static final Map<String, Card> CARDS = Map.ofEntries(
            Map.entry("lumo-zintra-newUser-1", new Card("Amazon", 1)),
            Map.entry("lumo-zintra-newUser-2", new Card("Amazon", 2)),
            Map.entry("lumo-zintra-newUser-3", new Card("Amazon", 5)),
            Map.entry("lumo-zintra-amazonShop-4", new Card("Amazon", 10)),
            Map.entry("lumo-zintra-amazonShop-5", new Card("Amazon", 15)),
            Map.entry("lumo-zintra-amazonShop-6", new Card("Amazon", 75)),
            Map.entry("lumo-zintra-googleShop-4", new Card("Google", 10)),
            Map.entry("lumo-zintra-googleShop-5", new Card("Google", 50)),
            Map.entry("lumo-zintra-googleShop-6", new Card("Google", 100)),
            Map.entry("lumo-zintra-paypalShop-4", new Card("PayPal", 15)),
            Map.entry("lumo-zintra-paypalShop-5", new Card("PayPal", 55)),
            Map.entry("lumo-zintra-paypalShop-6", new Card("PayPal", 80)),
            Map.entry("lumo-zintra-starbucksShop-4", new Card("Starbucks", 5)),
            Map.entry("lumo-zintra-starbucksShop-5", new Card("Starbucks", 70)),
            Map.entry("lumo-zintra-starbucksShop-6", new Card("Starbucks", 90)),
            Map.entry("lumo-zintra-steamShop-4", new Card("Steam", 10)),
            Map.entry("lumo-zintra-steamShop-5", new Card("Steam", 60)),
            Map.entry("lumo-zintra-steamShop-6", new Card("Steam", 80)));

    private ExchangeCatalogue() {}

    /** Null for an id the service does not sell. */
    static Card find(String productId) {
        return productId == null ? null : CARDS.get(productId);
    }
}
