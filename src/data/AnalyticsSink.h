// Where the economy rules report what they grant, for the analytics service to count.
#pragma once

// The data layer sits below the host layer, so it cannot write the analytics log itself: the host
// layer implements this and the program installs it at start-up. Until one is installed (tests of
// the rules alone, tools) the reports are dropped; the balances never depend on them.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    // Gems granted by the game, with the source number (4 sign-in, 3 other rewards).
    virtual void bonus(double coin, int source) = 0;

    // The sink every report goes to from now on; null drops them. Not owned: it must outlive its
    // installation. Main thread only, like the rules that report.
    static void install(AnalyticsSink* sink);
    static AnalyticsSink* installed();
};
