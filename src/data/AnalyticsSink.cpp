// The installed analytics sink of the economy rules.
#include "data/AnalyticsSink.h"

namespace {
AnalyticsSink* gSink = nullptr;
}

void AnalyticsSink::install(AnalyticsSink* sink) { gSink = sink; }

AnalyticsSink* AnalyticsSink::installed() { return gSink; }
