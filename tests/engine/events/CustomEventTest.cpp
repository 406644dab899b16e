// Custom events by name: delivery, removal by name, changes made while dispatching.
#include <gtest/gtest.h>

#include "engine/core/SceneTestBase.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"

using namespace zen;

namespace {

class CustomEventTest : public zen::testing::SceneTestBase {
protected:
    EventDispatcher& events() { return director()->getEventDispatcher(); }
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

TEST_F(CustomEventTest, DeliversByNameAndRemovalByNameIsHarmlessWhenEmpty) {
    events().addCustomEventListener("COUTOM_EVENT_UPDATE_GEMS", [&](EventCustom* e) { log.push_back("home:" + e->getEventName()); });
    events().addCustomEventListener("COUTOM_EVENT_UPDATE_GEMS", [&](EventCustom*) { log.push_back("play"); });
    events().addCustomEventListener("COUTOM_EVENT_UPDATE_THEME", [&](EventCustom*) { log.push_back("theme"); });
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_GEMS");
    events().dispatchCustomEvent("nobody listens");
    EXPECT_EQ(log, (Strings{"home:COUTOM_EVENT_UPDATE_GEMS", "play"}));

    events().removeCustomEventListeners("COUTOM_EVENT_UPDATE_MODE");
    events().removeCustomEventListeners("COUTOM_EVENT_UPDATE_GEMS");
    log.clear();
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_GEMS");
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_THEME");
    EXPECT_EQ(log, (Strings{"theme"}));
}

TEST_F(CustomEventTest, ListenersAddedOrRemovedWhileDispatching) {
    EventListenerCustom* second = nullptr;
    EventListenerCustom* first = nullptr;
    first = events().addCustomEventListener("E", [&](EventCustom*) {
        log.push_back("first");
        events().removeEventListener(first);   // itself
        events().removeEventListener(second);  // one not called yet
        events().addCustomEventListener("E", [&](EventCustom*) { log.push_back("new"); });
    });
    second = events().addCustomEventListener("E", [&](EventCustom*) { log.push_back("second"); });
    events().dispatchCustomEvent("E");
    EXPECT_EQ(log, (Strings{"first"}));
    log.clear();
    events().dispatchCustomEvent("E");
    EXPECT_EQ(log, (Strings{"new"}));
}

TEST_F(CustomEventTest, ScreenSwapRemovesOldListenersBeforeAddingNew) {
    // Exit of one screen removes by name, then the next screen adds its own under the same name.
    events().addCustomEventListener("COUTOM_EVENT_UPDATE_THEME", [&](EventCustom*) { log.push_back("old"); });
    events().addCustomEventListener("COUTOM_EVENT_UPDATE_THEME", [&](EventCustom*) {
        events().removeCustomEventListeners("COUTOM_EVENT_UPDATE_THEME");
        events().addCustomEventListener("COUTOM_EVENT_UPDATE_THEME", [&](EventCustom*) { log.push_back("new"); });
        log.push_back("swap");
    });
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_THEME");
    events().dispatchCustomEvent("COUTOM_EVENT_UPDATE_THEME");
    EXPECT_EQ(log, (Strings{"old", "swap", "new"}));
}

}  // namespace
