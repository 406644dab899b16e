// The base of every screen and popup: loads its layout, binds its named controls, fits the screen.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "data/ResourcePath.h"
#include "data/Sound.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/WeakPtr.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Widget.h"
#include "ui/DesignResolution.h"
#include "ui/PopViewManage.h"
#include "ui/ScreenFit.h"

// T is zen::Node (popups) or zen::Layer (full screens that also hear keys). A view names its
// layout and its type, registers its controls in its constructor and connects them in
// onUILoaded():
//
//     PauseLayer() { registerCtrl("Button_1", &continueButton_); }
//     std::string csbName() const override { return "PauseLayer.csb"; }
//     void setViewTypeID() override { assignViewTypeID(4); }
//
// Layers are made to honour their anchor like plain nodes, so the stack places both kinds alike.
template <class T>
class BaseView : public T {
    static_assert(std::is_base_of_v<zen::Node, T>, "a view is a node");

public:
    ~BaseView() override {
        // The type id lives outside the engine's reach: the engine never frees user data.
        if (this->getUserData() == typeId_) this->setUserData(nullptr);
        delete typeId_;
    }

    // T's own set-up, then the layout.
    bool init() override { return T::init() && loadfile(); }
    void onEnter() override { T::onEnter(); }
    void onExit() override { T::onExit(); }

    // A tap outside this node closes the popup; null (the default) never closes on a tap.
    virtual zen::Node* getTouchCloseNode() { return nullptr; }
    // The button the back key presses while this view is the topmost popup: by default its
    // close button, under one of the names the layouts give it. Null, or a button hidden or not
    // taking taps, leaves the key doing nothing: the view waits for a choice of the player's.
    virtual zen::Widget* getBackKeyButton() {
        for (const char* name : {"Button_Close", "Button_close", "backButton", "Button_back"})
            if (auto* button = dynamic_cast<zen::Widget*>(getNodeByName(name))) return button;
        return nullptr;
    }
    virtual std::string csbName() const = 0;
    // Stores the view's type with assignViewTypeID.
    virtual void setViewTypeID() = 0;
    // Called once the layout is loaded and bound; views connect their controls here.
    virtual void onUILoaded() {}
    // Fits the layout to the visible height (see ScreenFit); views call it when they enter.
    virtual void adaptive() { fit_.apply(rootNode, DesignResolution::visibleHeight()); }

    // Binds `member` to the layout node of that name when the layout loads (null until then,
    // and null if the layout has no such node of that kind). A name registered twice keeps its
    // first member and answers false.
    template <class W>
    bool registerCtrl(const std::string& name, W** member) {
        static_assert(std::is_base_of_v<zen::Node, W>, "controls are nodes");
        if (!member || ctrlMap.count(name)) return false;
        *member = nullptr;
        auto bind = [member, name](zen::Node* node) {
            W* typed = dynamic_cast<W*>(node);
            if (!typed) {
                zen::logWarn("ui", "control '" + name + "' is not of the kind asked; not bound");
                return;
            }
            *member = typed;
        };
        ctrlMap.emplace(name, Control{member, std::move(bind)});
        return true;
    }

    // Loads the layout named by csbName() under the view (z-order 1) with its timeline, not
    // started, and binds the controls. False when the layout cannot be loaded.
    bool loadfile() {
        if (rootNode) {
            zen::logError("ui", "layout '" + csbName() + "' loaded twice; kept the first");
            return false;
        }
        const std::string file = csbName();
        setViewTypeID();
        zen::LayoutResult layout = zen::LayoutLoader::load(file);
        if (!layout) return false;  // the loader has said which file and where
        rootNode = layout.root.get();
        timeline = layout.timeline;
        this->addChild(rootNode, kLayoutZOrder);
        bindNodeByName(rootNode);
        onUILoaded();
        return true;
    }

    // Pre-order: the first node of a name keeps it in the name map, while a registered control
    // takes the last node of its name.
    void bindNodeByName(zen::Node* node) {
        if (!node) return;
        const std::string& name = node->getName();
        if (!name.empty()) {
            nodesByName.try_emplace(name, node);
            if (auto it = ctrlMap.find(name); it != ctrlMap.end()) it->second.bind(node);
        }
        for (const zen::RefPtr<zen::Node>& child : node->getChildren()) bindNodeByName(child.get());
    }

    // The first layout node of that name; null for "" or an unknown name, or once it is gone.
    zen::Node* getNodeByName(const std::string& name) const {
        if (name.empty()) return nullptr;
        auto it = nodesByName.find(name);
        return it == nodesByName.end() ? nullptr : it->second.get();
    }

    // Close buttons call this: the closing sound, then the top view leaves the stack.
    void closeView(zen::Node* /*sender*/ = nullptr) {
        MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(kCloseSound));
        PopViewManage::getInstance()->popView();
    }

    // The layout stays on the last frame of that animation when it ends.
    void setAnimationPause(const std::string& animation) {
        if (!timeline) return;
        // A raw pointer: the callback belongs to the timeline and cannot outlive it.
        timeline->setAnimationEndCallback(animation, [t = timeline.get()] { t->pause(); });
    }

    // Raises the bar to `target` percent in `steps` equal steps `interval` seconds apart, calling
    // onStep (when set) with each new percent. A target not above the current percent leaves
    // the bar and its running actions alone.
    static void setProgressAction(zen::Node* bar, float target, std::function<void(float)> onStep,
                                  int steps, float interval) {
        if (!bar) return;
        const float current = bar->getPercentage();
        if (!(target - current > 0)) return;
        if (steps < 1) {
            zen::logWarn("ui", "progress in " + std::to_string(steps) + " steps; done in one");
            steps = 1;
        }
        bar->stopAllActions();
        const float step = (target - current) / static_cast<float>(steps);
        // Shared, because the repeat may run copies of its inner sequence.
        auto done = std::make_shared<int>(0);
        auto advance = [bar, target, step, steps, done, onStep = std::move(onStep)] {
            // The last step lands on the target exactly, whatever the rounding on the way.
            const float next = ++*done >= steps ? target : bar->getPercentage() + step;
            bar->setPercentage(next);
            if (onStep) onStep(next);
        };
        bar->runAction(zen::repeat(zen::seq(zen::call(advance), zen::delay(interval)),
                                   static_cast<unsigned>(steps)));
    }

    // The view's type id (0 before setViewTypeID).
    int getViewTypeID() const { return PopViewManage::viewTypeOf(this); }
    zen::Node* getRootNode() const { return rootNode; }
    zen::Timeline* getTimeline() const { return timeline.get(); }

    // A handle for answers that may come after the view has closed:
    //     auto self = weakSelf<PauseLayer>();
    //     host.ask([self] { if (auto* view = self.get()) view->onAnswer(); });
    template <class V = BaseView>
    zen::WeakPtr<V> weakSelf() {
        return zen::WeakPtr<V>(dynamic_cast<V*>(this));
    }

    // A custom-event listener bound to this view: it stops hearing when the view closes.
    zen::EventListenerCustom* addViewEventListener(const std::string& eventName,
                                                   std::function<void()> fn) {
        return zen::Director::getInstance()->getEventDispatcher().addCustomEventListener(
            eventName, [fn = std::move(fn)](zen::EventCustom*) { fn(); }, this);
    }

    // Drops the held listeners of events a view hears only while it is shown. Held, so a listener
    // the dispatcher has dropped meanwhile is still the one asked to be removed.
    template <std::size_t N>
    static void removeViewEventListeners(
        std::array<zen::RefPtr<zen::EventListenerCustom>, N>& held) {
        zen::EventDispatcher& events = zen::Director::getInstance()->getEventDispatcher();
        for (zen::RefPtr<zen::EventListenerCustom>& listener : held) {
            if (listener) events.removeEventListener(listener.get());
            listener = nullptr;
        }
    }

protected:
    static constexpr int kLayoutZOrder = 1;
    static constexpr const char* kCloseSound = "swipeOut.mp3";

    struct Control {
        void* member;  // the address registered, for reading the map
        std::function<void(zen::Node*)> bind;
    };

    BaseView() {
        if constexpr (std::is_base_of_v<zen::Layer, T>) {
            this->setIgnoreAnchorPointForPosition(false);
            this->setAnchorPoint(zen::Vec2::ZERO);
        }
    }

    // Stores the type id where the stack reads it: an int in the node's user data.
    void assignViewTypeID(int id) {
        if (!typeId_) typeId_ = new int(0);
        *typeId_ = id;
        this->setUserData(typeId_);
    }

    // Not owning: the view's child list owns it. Null until loaded.
    zen::Node* rootNode = nullptr;
    zen::RefPtr<zen::Timeline> timeline;
    // Weak, so a node the view removed later reads as absent instead of dangling.
    std::map<std::string, zen::WeakPtr<zen::Node>> nodesByName;
    std::map<std::string, Control> ctrlMap;

private:
    int* typeId_ = nullptr;
    ScreenFit fit_;
};
