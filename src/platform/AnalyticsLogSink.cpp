// The economy's analytics reports, written as lines of the analytics log.
#include "platform/AnalyticsLogSink.h"

#include "platform/MobClickCpp.h"

void AnalyticsLogSink::bonus(double coin, int source) { umeng::MobClickCpp::bonus(coin, source); }

void AnalyticsLogSink::install() {
    static AnalyticsLogSink sink;
    AnalyticsSink::install(&sink);
}
