// The opening of each board on the play screen: the banner, the drop-in and the fade-in.
#include "play/LevelIntro.h"

#include <algorithm>
#include <random>
#include <string>

#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "board/RandomSources.h"
#include "board/StarData.h"
#include "data/ResourcePath.h"
#include "data/Sound.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "platform/MobClickCpp.h"
#include "play/LevelLayer.h"
#include "play/Star.h"

namespace {
void playSound(const char* name) { MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(name)); }
}  // namespace

// Build this while the layout still looks as it does in play: an opacity read after hideLayout
// would be 0, and the fade-in would then restore nothing. The block node is left out because it is
// hidden through its visibility instead.
LevelIntro::LevelIntro(zen::Node* root, zen::Node* blockNode, zen::Node* progressParticle,
                       zen::Node* ambientParticle, GameLogic& logic, zen::Node& owner,
                       int bannerZOrder, Session& session)
    : blockNode_(blockNode),
      progressParticle_(progressParticle),
      ambientParticle_(ambientParticle),
      logic_(logic),
      owner_(&owner),
      bannerZOrder_(bannerZOrder),
      session_(session) {
    if (!root) return;
    for (const zen::RefPtr<zen::Node>& child : root->getChildren())
        if (child.get() != blockNode_)
            playOpacity_.emplace_back(zen::WeakPtr<zen::Node>(child.get()), child->getOpacity());
}

// The weak pointers let a child that has gone since construction be skipped.
void LevelIntro::hideLayout() {
    for (auto& [node, opacity] : playOpacity_)
        if (zen::Node* n = node.get()) n->setOpacity(0);
}

void LevelIntro::fadeInLayout() {
    for (auto& [node, opacity] : playOpacity_)
        if (zen::Node* n = node.get()) n->runAction(zen::fadeTo(kFadeInTime, opacity));
}

// Touches are locked before anything is hidden. This class never unlocks them; onBoardInPlay at
// the end of dropStars is the session's cue.
void LevelIntro::showBanner() {
    session_.setTouchLocked(true);
    hideLayout();
    if (progressParticle_) progressParticle_->setVisible(false);
    if (ambientParticle_) ambientParticle_->setVisible(false);
    if (blockNode_) blockNode_->setVisible(false);
    playSound("logo.mp3");
    const std::string level = std::to_string(logic_.level());
    umeng::MobClickCpp::startLevel(level.c_str());
    LevelLayer* banner = LevelLayer::create();
    zen::Node* owner = owner_.get();
    if (!banner || !owner) {
        zen::logError("fight", "level banner did not load; the stars drop in at once");
        dropStars();
        return;
    }
    banner->set(level, std::to_string(logic_.getCurLvPassSocre()));
    // The banner needs its parent before show: lacking its animation, it removes itself and calls
    // back at once.
    owner->addChild(banner, bannerZOrder_);
    banner->show([guard = owner_, this] {
        if (guard.get()) dropStars();
    });
}

void LevelIntro::dropStars() {
    if (!blockNode_) return;
    blockNode_->setVisible(true);
    std::mt19937 twister = RandomSources::freshTwister();
    float longest = 0;
    for (const zen::RefPtr<zen::Node>& child : blockNode_->getChildren()) {
        auto* star = dynamic_cast<Star*>(child.get());
        if (!star || !star->getStarData()) continue;
        const int row = star->getStarData()->row;
        // For u from 0 to 1 the jitter is a quarter row either way. Row 3 waits between 0.1925 and
        // 0.2275 s and row 2 at most 0.1575 s, so rows keep their order. Row 0 could go negative,
        // hence the clamp to 0.
        const float u = static_cast<float>(RandomSources::uniformReal64(twister));
        // The bottom row lands first; each star a little apart from its neighbours.
        const float wait = std::max(0.0f, (static_cast<float>(row) + u / 2 - 0.25f) * kRowDelay);
        longest = std::max(longest, wait);
        // Placed on the cell at the end: the move's last step can land a hair off it, and taps
        // and later falls count from the cell.
        const zen::Vec2 landing = star->getPosition();
        // The landing is wherever the star stands now, so stars must be on their cells when
        // dropStars is called; a second call in mid-fall would take a point in the air for the
        // cell.
        star->setPositionY(landing.y + kDropHeight);
        star->runAction(
            zen::seq(zen::delay(wait), zen::moveTo(kDropTime, landing), zen::place(landing)));
    }
    // The last star lands at longest + 0.7 s, and the fade starts at kSize * 0.119 + longest. The
    // sound gaps must therefore add up to at least kDropTime, or the layout returns while stars
    // still fall; six rows would just do, with 0.714 s.
    std::vector<zen::ActionPtr> steps;
    for (int r = 0; r < GameEngine::kSize; ++r) {
        steps.push_back(zen::call([] { playSound("landing.mp3"); }));
        steps.push_back(zen::delay(kLandingGap));
    }
    steps.push_back(zen::delay(longest));
    steps.push_back(zen::call([guard = owner_, this] {
        if (guard.get()) fadeInLayout();
    }));
    // This matches the fade's own length, so the particles and the session's cue come once the
    // layout is fully back.
    steps.push_back(zen::delay(kFadeInTime));
    steps.push_back(zen::call([guard = owner_, this] {
        if (!guard.get()) return;
        if (progressParticle_) progressParticle_->setVisible(true);
        if (ambientParticle_) ambientParticle_->setVisible(true);
        session_.onBoardInPlay();
    }));
    // The sequence runs on the block node, while each star's fall runs on the star itself.
    blockNode_->runAction(zen::seq(std::move(steps)));
}
