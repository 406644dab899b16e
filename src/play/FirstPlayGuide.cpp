// The play screen's first-play guide.
#include "play/FirstPlayGuide.h"

#include <algorithm>

#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "board/StarData.h"
#include "data/LocalLanguage.h"
#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Text.h"
#include "play/Star.h"
#include "ui/ScreenFit.h"

namespace {
constexpr const char* kLogTag = "fight";
constexpr float kCellSize = Star::kCellSize;
}  // namespace

// Nothing is drawn or read here. The engine, logic and session are kept as plain references and
// must outlive the guide, while the screen is held weakly so that a deferred action can tell
// whether it still exists.
FirstPlayGuide::FirstPlayGuide(zen::Node* root, zen::Node* guideNode, GameEngine& engine,
                               GameLogic& logic, zen::Node& owner, zen::Vec2 boardOrigin,
                               Session& session)
    : root_(root),
      node_(guideNode),
      engine_(engine),
      logic_(logic),
      owner_(&owner),
      boardOrigin_(boardOrigin),
      session_(session) {}

// Rows come before columns, as in cells_. The answer is false for every cell until show() has
// filled the list and again after end().
bool FirstPlayGuide::covers(int row, int col) const {
    return std::find(cells_.begin(), cells_.end(), std::make_pair(row, col)) != cells_.end();
}

void FirstPlayGuide::check() {
    if (!MYGAMESAPCE::getSettingOptionBool(SettingOption::isNeedGuide)) {
        // Also takes the unused guide node out of the layout and tells the session to drop its
        // pointer to it.
        end();
        return;
    }
    guiding_ = true;
    // Cleared as it starts: however this board ends, the guide never comes back.
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isNeedGuide, false);
    // The casts give null for a missing node as well as for one of another type, so each later use
    // is guarded.
    tip_ = dynamic_cast<zen::Text*>(session_.layoutNode("Guide_tip"));
    touch_ = dynamic_cast<zen::Text*>(session_.layoutNode("Guide_touch"));
    finger_ = dynamic_cast<zen::Sprite*>(session_.layoutNode("Guide_finger"));
    if (tip_) tip_->setString(LocalLanguage::get("guidetip"));
    if (touch_) {
        touch_->setString(LocalLanguage::get("guidetouch"));
        touch_->runAction(zen::forever(
            zen::seq(zen::fadeTo(kPulseTime, kPulseOpacity), zen::fadeIn(kPulseTime))));
    }
    // A restored board has no drop-in to wait for: it is in play already. The guide is drawn on
    // the next frame, after the rest of the screen's appearing, which restarts the hint.
    zen::Node* owner = owner_.get();
    if (session_.isResumed() && owner) {
        // The guard must be tested before guiding_, because reading guiding_ goes through this. An
        // end() in the meantime clears guiding_ and cancels the drawing.
        owner->runAction(zen::call([guard = owner_, this] {
            if (guard.get() && guiding_) show();
        }));
    }
}

StarData* FirstPlayGuide::pickStar() {
    StarData* best = nullptr;
    int bestSize = 0;
    // With nothing chosen yet, any fitting group wins on size. After that, 3 stars inside columns
    // 3 to 6 replace 8 that reach column 2, a later 8 outside is refused, and an equal size keeps
    // the earlier group.
    bool bestPreferred = false;
    const int removable = logic_.getSameNum();
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        for (int col = 0; col < GameEngine::kSize; ++col) {
            StarData* d = engine_.getStarData(row, col);
            if (!d) continue;
            const int size = engine_.findSameStarNum(d);
            // A group of exactly this size is passed over too; it must be larger.
            if (size <= removable) continue;
            std::vector<StarData*> group;
            engine_.getSelectedStars(&group);
            bool inRows = true;
            bool inCols = true;
            for (const StarData* g : group) {
                inRows = inRows && g->row >= kFirstRow && g->row <= kLastRow;
                inCols = inCols && g->col >= kFirstCol && g->col <= kLastCol;
            }
            // Rows are a hard limit, columns only a preference: one star in row 6 rules out the
            // whole group.
            if (!inRows) continue;
            // A group in the middle columns beats any other; then the larger; then the first.
            if ((inCols && !bestPreferred) || (inCols == bestPreferred && size > bestSize)) {
                best = d;
                bestSize = size;
                bestPreferred = inCols;
            }
        }
    }
    // The search leaves its last probed group marked, so the marks go and show() marks the chosen
    // group afresh.
    engine_.clearSelected();
    return best;
}

void FirstPlayGuide::show() {
    if (!root_) return;
    // A repeated call replaces the earlier shade instead of stacking a second one.
    if (zen::Node* old = root_->getChildByName(kClippingName)) old->removeFromParent();
    cells_.clear();
    StarData* start = pickStar();
    if (!start || !node_) {
        zen::logInfo(kLogTag, start ? "layout has no guide node; the guide is skipped"
                                    : "no group fits the first-play guide; it is skipped");
        // The guide is ended first, so guiding_ is already false when the ordinary hint takes
        // over.
        end();
        session_.hint();
        return;
    }
    engine_.findSameStarNum(start);
    session_.stopHint();
    std::vector<StarData*> group;
    engine_.getSelectedStars(&group);

    zen::Node* stencil = zen::Node::create();
    stencil->setPosition(boardOrigin_);
    // For cells (2,4), (2,5) and (3,5) this moves to (2,5) and stays there, since row 3 is not
    // below row 2.
    const StarData* pointed = group.front();
    for (const StarData* d : group) {
        cells_.emplace_back(d->row, d->col);
        zen::LayerColor* hole = zen::LayerColor::create(zen::Color4B{255, 255, 255, 255});
        hole->setContentSize({kCellSize, kCellSize});
        // Moves from the cell's centre to its lower left corner, relative to the stencil, which
        // already sits at the board origin.
        hole->setPosition(Star::cellPosition(d->row, d->col) -
                          zen::Vec2(kCellSize / 2, kCellSize / 2));
        stencil->addChild(hole);
        // The hand points at the rightmost star, the lowest of those.
        if (d->col > pointed->col || (d->col == pointed->col && d->row < pointed->row)) pointed = d;
    }
    zen::ClippingNode* clipping = zen::ClippingNode::create(stencil);
    // Without the inversion the shade would cover only the group and leave the rest bright.
    clipping->setInverted(true);
    clipping->setName(kClippingName);
    zen::LayerColor* shade = zen::LayerColor::create(zen::Color4B{0, 0, 0, kShadeOpacity});
    clipping->addChild(shade);
    root_->addChild(clipping, kClippingZOrder);
    ScreenFit::coverVisibleArea(shade);

    node_->setVisible(true);
    node_->setLocalZOrder(kZOrder);
    if (finger_) {
        // The board origin is in the root's space but the hand is placed in its parent's, so the
        // point passes through world space.
        const zen::Vec2 target = root_->convertToWorldSpace(
            boardOrigin_ + Star::cellPosition(pointed->row, pointed->col));
        finger_->setAnchorPoint({kFingerTipX, kFingerTipY});
        finger_->setPosition(node_->convertToNodeSpace(target));
        finger_->stopAllActions();
        finger_->runAction(zen::forever(
            zen::animate(ResourcePath::makeFramePaths("resource/main_atn_hand_", kFingerFrames),
                         kFingerFrameTime)));
    }
}

// Can be called repeatedly: node_ is null after the first removal, so the session is notified only
// once.
void FirstPlayGuide::end() {
    guiding_ = false;
    cells_.clear();
    if (root_)
        if (zen::Node* clipping = root_->getChildByName(kClippingName))
            clipping->removeFromParent();
    if (node_) {
        node_->removeFromParent();
        // The texts and the hand belong to this node, so their pointers are cleared with it,
        // before the session is called.
        node_ = nullptr;
        tip_ = nullptr;
        touch_ = nullptr;
        finger_ = nullptr;
        session_.onGuideEnded();
    }
}
