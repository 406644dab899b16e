// The star node: pictures, marks, selection, hint, pops with their payout, and the board's moves.
#include "play/Star.h"

#include <algorithm>
#include <new>
#include <utility>

#include "board/StarData.h"
#include "data/Economy.h"
#include "data/FlyInEffects.h"
#include "data/ResourcePath.h"
#include "data/Sound.h"
#include "data/ThemeResources.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/WeakPtr.h"
#include "engine/nodes/ParticleSystem.h"

namespace {

constexpr const char* kLogTag = "star";

// One target shared by all stars. It is kept weakly, so once that node is gone getCoinTarget()
// returns null.
zen::WeakPtr<zen::Node>& coinTarget() {
    static zen::WeakPtr<zen::Node> target;
    return target;
}

}  // namespace

// Makes a star for a board record and ties the two together. Everything that can fail comes before
// the record is touched, so after a null return data->star is as it was.
Star* Star::create(StarData* data) {
    if (!data) {
        zen::logWarn(kLogTag, "no star without a record");
        return nullptr;
    }
    const std::string picture = MYGAMESAPCE::getStarFrameName(static_cast<int>(data->color));
    auto* star = new (std::nothrow) Star();
    if (!star) return nullptr;
    if (!star->init() || !star->zen::Sprite::setSpriteFrame(picture)) {
        zen::logWarn(kLogTag, "no picture \"" + picture + "\" for a star of colour " +
                                  std::to_string(data->color));
        delete star;
        return nullptr;
    }
    star->autorelease();
    // The link runs both ways: the record finds its node and the node reads its record.
    data->star = star;
    star->starData_ = data;
    // The shown cell is kept apart from the record's cell. When the engine moves the record, the
    // difference between them tells the star how far to travel.
    star->showRow_ = data->row;
    star->showCol_ = data->col;
    star->setPosition(cellPosition(data->row, data->col));
    star->updateColorIdx();
    return star;
}

// The centre of a cell in board space, with the column giving x and the row giving y. Row 3,
// column 2 lies at 2.5 cells across and 3.5 cells up.
zen::Vec2 Star::cellPosition(int row, int col) {
    return {(static_cast<float>(col) + 0.5f) * kCellSize,
            (static_cast<float>(row) + 0.5f) * kCellSize};
}

float Star::popPitch(int order) {
    // Capped so that a large group does not climb in pitch without end. Orders below zero count as
    // the first pop and play at pitch 1.
    if (order >= kTopPitchOrder) return kTopPitch;
    return 1.0f + kPitchStep * static_cast<float>(order < 0 ? 0 : order);
}

void Star::setCoinTarget(zen::Node* target) { coinTarget() = target; }

zen::Node* Star::getCoinTarget() { return coinTarget().get(); }

// ---------------------------------------------------------------- look

zen::Vec2 Star::centre() const {
    const zen::Size& size = getContentSize();
    return {size.width * 0.5f, size.height * 0.5f};
}

// Child positions count from the star's corner, so they depend on the picture's size and must be
// set again whenever a picture changes.
void Star::recentreChildren() {
    if (selectFrame_) selectFrame_->setPosition(centre());
    if (markSprite_) markSprite_->setPosition(centre());
}

// Takes the colour from the record and redraws the star and its selection frame. A star without a
// record redraws in the colour it last showed.
void Star::updateColorIdx() {
    if (starData_) showColor_ = static_cast<int>(starData_->color);
    const std::string picture = MYGAMESAPCE::getStarFrameName(showColor_);
    if (!zen::Sprite::setSpriteFrame(picture)) {
        zen::logWarn(kLogTag, "no picture \"" + picture + "\"; the star keeps its old one");
    }
    const std::string frame = MYGAMESAPCE::getStarSelectFrame(showColor_);
    if (!selectFrame_) {
        selectFrame_ = zen::Sprite::createWithSpriteFrameName(frame);
        if (selectFrame_) {
            // A new frame starts hidden, since onSelect is what shows it; a frame that already
            // exists keeps its visibility through a colour change.
            selectFrame_->setVisible(false);
            addChild(selectFrame_);
        } else {
            zen::logWarn(kLogTag, "no selection frame \"" + frame + "\"");
        }
    } else if (!selectFrame_->setSpriteFrame(frame)) {
        zen::logWarn(kLogTag, "no selection frame \"" + frame + "\"; the old one stays");
    }
    recentreChildren();
}

// Coin and chest share one sprite, so the mark set last is the one seen.
void Star::showMark(const char* picture, float scale) {
    if (!markSprite_) {
        markSprite_ = zen::Sprite::createWithSpriteFrameName(picture);
        if (!markSprite_) {
            zen::logWarn(kLogTag, std::string("no mark picture ") + picture);
            return;
        }
        addChild(markSprite_);
    } else if (!markSprite_->setSpriteFrame(picture)) {
        zen::logWarn(kLogTag, std::string("no mark picture ") + picture);
        return;
    }
    // Recorded only once the picture is really in place, because hideMark compares against it to
    // decide whether the mark is its own to hide.
    markPicture_ = picture;
    markSprite_->setScale(scale);
    markSprite_->setVisible(true);
    recentreChildren();
}

void Star::hideMark(const char* picture) {
    // Only the mark this flag put up: the other flag may be showing its own.
    if (markSprite_ && markPicture_ == picture) markSprite_->setVisible(false);
}

// If a chest mark is set after the coin mark, clearing the coin flag leaves the chest picture
// showing.
void Star::setIsCoin(bool coin) {
    isCoin_ = coin;
    if (coin) {
        showMark(kCoinMark, kCoinMarkScale);
    } else {
        hideMark(kCoinMark);
    }
}

void Star::setIsChest(bool chest) {
    isChest_ = chest;
    if (chest) {
        showMark(kChestMark, kChestMarkScale);
    } else {
        hideMark(kChestMark);
    }
}

// ---------------------------------------------------------------- selection and hint

void Star::onSelect() {
    // A second selection restarts the bounce from the cell instead of stacking on the first.
    stopActionByTag(kSelectTag);
    setPosition(cellPosition(showRow_, showCol_));
    const zen::Vec2 rise(0.0f, kSelectRise);
    // The two moves cancel out, so the star ends on its cell. The tag lets the bounce be stopped
    // alone, leaving a hint pulse running.
    runAction(zen::tagged(
        zen::easeBackOut(zen::seq(zen::moveBy(kSelectHalf, rise), zen::moveBy(kSelectHalf, -rise))),
        kSelectTag));
    if (selectFrame_) selectFrame_->setVisible(true);
}

void Star::onUnSelect() {
    stopActionByTag(kSelectTag);
    if (selectFrame_) selectFrame_->setVisible(false);
    // The bounce may have been cut off in mid-air, so the star is put back on its cell.
    setPosition(cellPosition(showRow_, showCol_));
}

void Star::runHintAct() {
    stopActionByTag(kHintTag);
    runAction(zen::tagged(zen::forever(zen::seq(zen::scaleTo(kHintShrink, kHintScale),
                                                zen::easeBackOut(zen::scaleTo(kHintGrow, 1.0f)),
                                                zen::delay(kHintRest))),
                          kHintTag));
}

void Star::stopHintAct() {
    stopActionByTag(kHintTag);
    // The pulse can be stopped while the star is shrunk, so its full size is restored by hand.
    setScale(1.0f);
}

// ---------------------------------------------------------------- the end callback

void Star::runCarrying(std::vector<zen::ActionPtr> steps, float waitBeforeCallback) {
    // Runs the steps as one sequence and hangs the waiting end callback, if there is one, on the
    // end. The extra wait is added only for that callback; a star carrying none simply finishes.
    if (actionEndCallback_) {
        if (waitBeforeCallback > 0.0f) steps.emplace_back(zen::delay(waitBeforeCallback));
        // Moved into the animation: the node's own copy is gone before anything can run it twice.
        steps.emplace_back(zen::call(std::exchange(actionEndCallback_, nullptr)));
        if (!isRunning()) {
            // Actions advance only inside the running scene: the board would wait until it joins.
            zen::logWarn(kLogTag, "a star off the scene carries the board's next step");
        }
    }
    runAction(zen::seq(std::move(steps)));
}

// ---------------------------------------------------------------- pops

void Star::onDestory(int order) {
    if (popping_) {
        zen::logWarn(kLogTag, "a star told to pop twice pops once");
        return;
    }
    popping_ = true;
    // The record is let go at once, so onDataChange and the falls and slides ignore this star from
    // here on. The effect still works because colour and position are kept in the node itself.
    starData_ = nullptr;
    // Pops follow one another by order: star 0 bursts at once and star 3 after three staggers. The
    // star lingers a little after its burst before it is removed.
    runCarrying({zen::delay(kPopStagger * static_cast<float>(order < 0 ? 0 : order)),
                 zen::call([this, order] { destoryEffect(order); }), zen::delay(kPopLinger),
                 zen::removeSelf()});
}

void Star::onDestory(Callback then) {
    if (popping_) {
        zen::logWarn(kLogTag, "a star told to pop twice pops once");
        return;
    }
    popping_ = true;
    starData_ = nullptr;
    // The order of -1 makes this pop silent, as destoryEffect plays its sound only from 0 upward.
    std::vector<zen::ActionPtr> steps{zen::call([this] { destoryEffect(-1); }),
                                      zen::delay(kBonusPopLinger), zen::removeSelf()};
    // Placed before runCarrying adds the end callback, so `then` runs first when both are present.
    if (then) steps.emplace_back(zen::call(std::move(then)));
    runCarrying(std::move(steps));
}

void Star::destoryEffect(int order) {
    zen::Node* board = getParent();
    zen::Node* stage = board ? board->getParent() : nullptr;
    // Turns the star's place on the board into stage coordinates: a star at (50, 50) on a board at
    // (0, 100) bursts at (50, 150). Plain addition is enough only while the board is neither
    // scaled nor turned.
    const zen::Vec2 at = getPosition() + (board ? board->getPosition() : zen::Vec2::ZERO);

    if (stage) {
        const int theme = MYGAMESAPCE::getCurrentTheme();
        const zen::ValueMap& desc = ResourcePath::getInstance()->getParticleDesc(theme, showColor_);
        // Without the preloaded descriptions (a screen opened on its own) the file still serves.
        zen::ParticleSystem* burst =
            desc.empty()
                ? zen::ParticleSystem::create(MYGAMESAPCE::getStarParticleFile(theme, showColor_))
                : zen::ParticleSystem::createWithDictionary(desc);
        if (burst) {
            burst->setPosition(at);
            // Added to the stage and not to the star, which is removed shortly and would take its
            // children with it.
            stage->addChild(burst, kParticleZOrder);
            burst->runAction(zen::seq(zen::delay(kParticleLife), zen::removeSelf()));
        }
    } else {
        zen::logWarn(kLogTag, "a star popped outside a board shows no burst");
    }

    if (order >= 0) {
        MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(kPopSound), false, popPitch(order),
                                 0.0f, 1.0f);
    }

    if (isCoin_ && !isEndPop_) {
        // Payment and flight are separate: with paysCoin_ off the coin still flies but adds no
        // gems. RunKeeper credits a move's coins under the same source, so a coin paid in both
        // places would count twice.
        if (paysCoin_) MYGAMESAPCE::gemsAdd(1, kCoinGemSource);
        if (stage) {
            const zen::Vec2 to = stage->convertToNodeSpace(MYGAMESAPCE::CoinEndPos);
            MYGAMESAPCE::getCoinsEff(at, to, 1, stage, getCoinTarget());
        }
    }
}

// ---------------------------------------------------------------- moves

void Star::takeRecordCell() {
    showRow_ = starData_->row;
    showCol_ = starData_->col;
}

// A star whose row and column both changed makes one move only: moveToDown takes over the whole
// new cell and heads straight for it.
void Star::onDataChange() {
    if (!starData_) return;
    if (showRow_ != starData_->row) {
        moveToDown();
    } else if (showCol_ != starData_->col) {
        moveToLeft();
    }
}

void Star::moveToDown() {
    if (!starData_) return;
    // Measured before takeRecordCell overwrites the shown row. A star shown in row 7 whose record
    // says 4 falls 3 rows and takes three times kFallPerRow, so longer falls last longer. A record
    // above the shown row gives 0 and an immediate move.
    const int rows = std::max(0, showRow_ - starData_->row);
    takeRecordCell();
    runCarrying({zen::jumpBy(kFallHop, zen::Vec2::ZERO, kFallHopHeight, 1),
                 zen::easeBounceOut(zen::moveTo(kFallPerRow * static_cast<float>(rows),
                                                cellPosition(showRow_, showCol_)))},
                kFallSettle);
}

void Star::moveToLeft() {
    if (!starData_) return;
    // The same order matters here: from column 6 to 4 the distance is 2, and it would be 0 if read
    // after the update.
    const int columns = std::max(0, showCol_ - starData_->col);
    takeRecordCell();
    runCarrying({zen::easeBackOut(zen::moveTo(kSlidePerColumn * static_cast<float>(columns),
                                              cellPosition(showRow_, showCol_)))});
}

void Star::moveToNewPos() {
    // Without a record the star glides back to the cell it last showed. The glide takes the same
    // time over any distance.
    if (starData_) takeRecordCell();
    runCarrying({zen::moveTo(kGlide, cellPosition(showRow_, showCol_))}, kGlideSettle);
}

// Rows still to fall. It drops to 0 as soon as a fall starts, not when it lands, because the shown
// cell is updated first.
int Star::getMoveDownDistance() const { return starData_ ? showRow_ - starData_->row : 0; }

void Star::changeColor(Callback then) {
    // The new colour appears only after the blinking, and `then` runs after that, when the star
    // already shows it. The end callback is not used up here, as this bypasses runCarrying.
    std::vector<zen::ActionPtr> steps{zen::blink(kColourBlink, kColourBlinks),
                                      zen::call([this] { updateColorIdx(); })};
    if (then) steps.emplace_back(zen::call(std::move(then)));
    runAction(zen::seq(std::move(steps)));
}

void Star::runEndBlink(Callback then) {
    if (then) {
        runAction(zen::seq(zen::blink(kEndBlink, kEndBlinks), zen::call(std::move(then))));
    } else {
        runAction(zen::blink(kEndBlink, kEndBlinks));
    }
}
