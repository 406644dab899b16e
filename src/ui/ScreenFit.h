// Fits a layout authored on the 720 x 1280 design screen to the visible height, repeatably, and
// again whenever the visible size changes.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "engine/core/WeakPtr.h"
#include "engine/events/EventListenerCustom.h"

class ScreenFit {
public:
    // Direct children of the layout root above this share of the design height are the top band.
    static constexpr float kTopBandShare = 0.9f;
    // On tall screens the top band moves up by this share of the extra height, nearer the top edge.
    static constexpr float kTopBandLift = 0.25f;

    ScreenFit();
    ~ScreenFit();
    ScreenFit(const ScreenFit&) = delete;
    ScreenFit& operator=(const ScreenFit&) = delete;

    // h > 1280: the root is scaled by 1280 / h, centred across and lifted by half the extra
    // height, and the top band is raised. h < 1280 (a screen wider than the phone's): scaled by
    // h / 1280 and centred across, its y kept, so the layout keeps its phone shape in the middle.
    // h = 1280: nothing moves. Fitting again (another enter, another h) starts from the layout as
    // loaded, so nothing drifts. Once fitted, the root fits itself again to every new visible
    // height (a resized window) at once, without waiting for the view to be entered again.
    void apply(zen::Node* root, float h);

    // The scene's background, which holds every view: on screens taller than the design it is
    // scaled by h / 1280 and set on the bottom edge so no band shows above it; otherwise it keeps
    // its loaded scale and place (wider screens show it on both sides of the layouts). Applied
    // now and again on every change of the visible size, for as long as the node lives.
    static void fitBackground(zen::Node* background);

    // A shade that lives inside a fitted layout (a layer dimming the screen) covers the whole
    // visible area whatever the layout's scale: sized and placed in its parent's space now (it
    // must have its parent), and again after every change of the visible size.
    static void coverVisibleArea(zen::Node* shade);

private:
    struct Raised {
        zen::WeakPtr<zen::Node> node;
        float by;
    };

    void restore();
    void followVisibleSize(zen::Node* root);

    zen::WeakPtr<zen::Node> root_;
    zen::Vec2 loadedPosition_;
    float loadedScaleX_ = 1, loadedScaleY_ = 1;
    std::vector<Raised> raised_;
    zen::RefPtr<zen::EventListenerCustom> listener_;
    // The listener lives with the root, which may outlive this object; it asks this first.
    std::shared_ptr<ScreenFit*> self_;
};
