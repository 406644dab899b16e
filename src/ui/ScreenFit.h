// Fits a layout authored on the 720 x 1280 design screen to the visible height, repeatably.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/WeakPtr.h"

class ScreenFit {
public:
    // Direct children of the layout root above this share of the design height are the top band.
    static constexpr float kTopBandShare = 0.9f;
    // On tall screens the top band moves up by this share of the extra height, nearer the top edge.
    static constexpr float kTopBandLift = 0.25f;

    // h > 1280: the root is scaled by 1280 / h, centred across and lifted by half the extra
    // height, and the top band is raised. h < 1280: scaled by h / 1280 and centred across, its
    // y kept. h = 1280: nothing moves. Fitting again (another enter, another h) starts from the
    // layout as loaded, so nothing drifts.
    void apply(zen::Node* root, float h);

private:
    struct Raised {
        zen::WeakPtr<zen::Node> node;
        float by;
    };

    void restore();

    zen::WeakPtr<zen::Node> root_;
    zen::Vec2 loadedPosition_;
    float loadedScaleX_ = 1, loadedScaleY_ = 1;
    std::vector<Raised> raised_;
};
