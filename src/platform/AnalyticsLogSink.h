// The economy's analytics reports, written as lines of the analytics log.
#pragma once

#include "data/AnalyticsSink.h"

class AnalyticsLogSink : public AnalyticsSink {
public:
    void bonus(double coin, int source) override;

    // Puts the one log sink in place for the economy rules; both shells do this at start-up.
    static void install();
};
