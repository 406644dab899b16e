// The play screen's three boosters: pressing, buying, aiming and applying them, and their stock.
#include "play/BoosterControl.h"

#include <string>
#include <vector>

#include "board/GameEngine.h"
#include "board/StarData.h"
#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "platform/MobClickCpp.h"
#include "play/CheckGameEndTipView.h"
#include "play/Item1Pop.h"
#include "play/RunKeeper.h"
#include "play/Star.h"
#include "rewards/BuyPropView.h"
#include "ui/PopViewManage.h"
#include "ui/ScreenFit.h"

namespace {

// Drives the three boosters from a button press to their effect. A press either opens the purchase
// popup or starts the booster: the shuffle acts at once, while the wand and the hammer enter an
// aiming state in which the next star tapped becomes the target. The target travels as the
// isSelected mark on its star record, set when aiming and collected again when the booster is
// applied. A colour chosen in the picker applies the wand; the end of the swing applies the
// hammer. Stock is kept in the settings, the touch lock in the session, and end() brings the
// controls back to idle.
constexpr const char* kLogTag = "fight";
// Among the layout root's children, which the play screen all puts at this z-order.
constexpr int kDimZOrder = 1;
// Each repeat adds 90 degrees in 2 units of time, so a full turn takes four repeats, 8 units.
constexpr float kItemLightTurn = 2.0f;
constexpr float kItemLightDegrees = 90.0f;

// Booster bobbing: up to (0, 12), then down to (0, 7) at its own pace.
const zen::Vec2 kBobHigh{0, 12};
const zen::Vec2 kBobLow{0, 7};
constexpr float kBobUp = 1.1f;
// With the shared rise of 1.1 the full cycles last 2.1, 2.2 and 2.3, so the three boosters drift
// out of step instead of bobbing as one.
constexpr std::array<float, 3> kBobDown = {1.0f, 1.1f, 1.2f};

// The position here is the booster index used throughout: kBoosters, the control arrays, kBobDown
// and press() must keep this same order.
constexpr std::array<SettingOption, 3> kItemOptions = {
    SettingOption::numItem_1, SettingOption::numItem_2, SettingOption::numItem_3};

// What the purchase popup shows for each booster, and the name its use is reported under.
struct BoosterInfo {
    // Looked up through LocalLanguage when the popup opens, so the English sentence itself is the
    // key and must match the language data.
    const char* offer;
    const char* rewardName;
    const char* icon;
    const char* itemName;
    // This key and the next are read by start() after the shuffle has already returned, so they
    // matter for the aimed boosters alone.
    const char* tipKey;
    const char* nameKey;
};
constexpr std::array<BoosterInfo, 3> kBoosters = {{
    {"Change the color of a block.", "magicTool", "resource/main_ui_prop_wand.png", "item_1",
     "item_1", "item_name_1"},
    {"Re arrange all squares.", "refreshTool", "resource/main_ui_prop_refresh.png", "item_2", "",
     ""},
    {"Eliminate any block.", "hammerTool", "resource/main_ui_prop_hammer.png", "item_3", "item_3",
     "item_name_3"},
}};

// Turns a setting back into its booster index, for example numItem_3 into 2. Any other setting
// gives -1, which apply() must test before it indexes kBoosters.
int boosterIndex(SettingOption option) {
    for (size_t k = 0; k < kItemOptions.size(); ++k)
        if (kItemOptions[k] == option) return static_cast<int>(k);
    return -1;
}

void playSound(const char* name) { MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(name)); }

}  // namespace

// boardOrigin is added to a star's cell position to get the point where the picker, wand and
// hammer are placed: origin (20, 100) and cell position (30, 40) give (50, 140).
BoosterControl::BoosterControl(const Controls& controls, GameEngine& engine, RunKeeper& run,
                               zen::Node& owner, zen::Vec2 boardOrigin, Session& session)
    : c_(controls),
      engine_(engine),
      run_(run),
      owner_(&owner),
      boardOrigin_(boardOrigin),
      session_(session) {}

// Fills in the price labels, skipping those the layout lacks. updateStock() hides the parents of
// these same labels, so the text may be set without being seen.
void BoosterControl::showPrices() {
    for (size_t k = 0; k < c_.priceTexts.size(); ++k)
        if (c_.priceTexts[k])
            c_.priceTexts[k]->setString(std::to_string(MYGAMESAPCE::getItemPrice(kItemOptions[k])));
}

void BoosterControl::updateStock() {
    for (size_t k = 0; k < c_.countTexts.size(); ++k) {
        if (c_.countTexts[k]) {
            const int owned = MYGAMESAPCE::getSettingOptionInt(kItemOptions[k]);
            // A count below one reads as the translated "Free" rather than a number: 0 shows
            // "Free", 3 shows "3".
            c_.countTexts[k]->setString(owned < 1 ? LocalLanguage::get("Free")
                                                  : std::to_string(owned));
            c_.countTexts[k]->setVisible(true);
        }
        if (c_.priceTexts[k] && c_.priceTexts[k]->getParent())
            c_.priceTexts[k]->getParent()->setVisible(false);
    }
}

// May run more than once for the same screen: the dim layer and the picker are created if still
// absent, and the endless actions start only on nodes with none running, so a second entry does
// not stack a second bobbing or rotation.
void BoosterControl::onEnter() {
    if (!dimLayer_ && c_.root) {
        dimLayer_ = zen::LayerColor::create(zen::Color4B{0, 0, 0, kDimOpacity});
        // Shown only while a booster is aimed, over everything but what that booster raises.
        dimLayer_->setVisible(false);
        c_.root->addChild(dimLayer_.get(), kDimZOrder);
        // Twice the window's size no longer covers it on a wide window, where the layout is small.
        ScreenFit::coverVisibleArea(dimLayer_.get());
    }
    loadPicker();
    for (size_t k = 0; k < c_.frames.size(); ++k) {
        if (!c_.frames[k] || c_.frames[k]->getNumberOfRunningActions() > 0) continue;
        c_.frames[k]->runAction(zen::forever(
            zen::seq(zen::moveTo(kBobUp, kBobHigh), zen::moveTo(kBobDown[k], kBobLow))));
    }
    if (c_.itemLight && c_.itemLight->getNumberOfRunningActions() == 0)
        c_.itemLight->runAction(zen::forever(zen::rotateBy(kItemLightTurn, kItemLightDegrees)));
    // Puts the controls into their idle state, and drops any aim left over from an earlier stay on
    // the screen.
    end();
}

// Ignored while the guide runs or the board is locked, so a booster cannot start in the middle of
// a glide, a recolouring or a hammer swing. index must be 0 to 2, as it is used unchecked.
void BoosterControl::press(int index) {
    if (session_.isGuiding() || session_.isTouchLocked()) return;
    if (aiming_) {
        // Any booster button takes the aimed one back, at no cost.
        end();
        return;
    }
    // Boosters find their target by the selected mark, so an ordinary selection must be gone
    // before one starts; otherwise its stars would be counted as targets too.
    session_.clearSelection();
    if (MYGAMESAPCE::getSettingOptionInt(kItemOptions[static_cast<size_t>(index)]) < 1) {
        offer(index);
        return;
    }
    start(index);
}

void BoosterControl::offer(int index) {
    const BoosterInfo& info = kBoosters[static_cast<size_t>(index)];
    BuyPropView* offer = BuyPropView::create();
    if (!offer) {
        zen::logError(kLogTag, std::string("purchase popup did not load; ") + info.rewardName +
                                   " stays out of stock");
        return;
    }
    offer->setContent(LocalLanguage::get(info.offer));
    offer->setRewardName(info.rewardName);
    offer->setIcon(info.icon);
    // The popup may answer after the screen has gone, hence the test of the owner first. The
    // lambda holds a plain this, so this object must last as long as the owner node does.
    offer->set([owner = owner_, this, index](bool obtained) {
        if (!obtained || !owner.get()) return;
        if (index != kShuffleIndex) {
            // Aimed boosters are paid when they take effect, so the bought one goes to the stock.
            const SettingOption option = kItemOptions[static_cast<size_t>(index)];
            MYGAMESAPCE::setSettingOptionInt(option, MYGAMESAPCE::getSettingOptionInt(option) + 1);
            updateStock();
        }
        // A bought shuffle runs without passing through the stock: the count stays 0 and
        // startShuffle() takes nothing off. A bought wand raises 0 to 1, and apply() takes it back
        // to 0.
        start(index);
    });
    PopViewManage::getInstance()->pushView(offer);
}

// The shuffle needs no target and leaves here at once. The others only enter the aiming state,
// with nothing spent until apply(), which is why press() can cancel them at no cost.
void BoosterControl::start(int index) {
    if (index == kShuffleIndex) {
        startShuffle();
        return;
    }
    const auto k = static_cast<size_t>(index);
    const BoosterInfo& info = kBoosters[k];
    playSound("select.mp3");
    if (c_.itemTipText) c_.itemTipText->setString(LocalLanguage::get(info.tipKey));
    if (c_.itemText) c_.itemText->setString(LocalLanguage::get(info.nameKey));
    if (c_.itemSprite && c_.frames[k])
        c_.itemSprite->setSpriteFrame(c_.frames[k]->getSpriteFrame());
    if (c_.itemPanel) c_.itemPanel->setVisible(true);
    aiming_ = true;
    raise(index);
    if (dimLayer_) dimLayer_->setVisible(true);
    // Lifts the board over the dim layer, so that the stars to choose from stay bright; end()
    // lowers it again.
    if (c_.blockNode) c_.blockNode->setLocalZOrder(kAimedBoardZOrder);
    // end() leaves this value in place, so aiming_, not aimed_, tells whether a booster is active.
    aimed_ = kItemOptions[k];
    session_.stopHint();
}

void BoosterControl::startShuffle() {
    playSound("shuffle.mp3");
    const SettingOption option = SettingOption::numItem_2;
    umeng::MobClickCpp::use(kBoosters[kShuffleIndex].itemName, 1,
                            MYGAMESAPCE::getItemPrice(option));
    const int owned = MYGAMESAPCE::getSettingOptionInt(option);
    // A shuffle just bought arrives here with 0 in stock; the test keeps the count from falling to
    // -1.
    if (owned > 0) MYGAMESAPCE::setSettingOptionInt(option, owned - 1);
    updateStock();
    session_.setTouchLocked(true);
    // A hint pulse would mark a group of the old places while the stars glide.
    session_.stopHint();
    // The board check after the glide unlocks the board, or ends it.
    engine_.shuffleData();
    // The records have their new cells already; the stars only glide there.
    run_.commitBoard();
}

// Handles a tap on a star while a booster is aimed; true means the tap was used up here. A star
// not yet marked becomes the new target, and the old mark is cleared first so that two targets
// never stand together.
bool BoosterControl::takeAimedTap(StarData* star) {
    if (!star->isSelected) {
        engine_.clearSelected();
        aimAt(star);
        return true;
    }
    if (aimed_ == SettingOption::numItem_1) {
        // The target again: the player looks at the star without the picker; still aiming.
        engine_.clearSelected();
        if (picker_) picker_->setVisible(false);
        return true;
    }
    // The hammer strikes as soon as it is aimed, with the board locked, so a second tap on its
    // target never gets here; anything else cancels.
    return false;
}

void BoosterControl::aimAt(StarData* target) {
    if (!target) return;
    session_.stopHint();
    // Must come before loadHammerAnim(): without a hammer picture the strike happens inside that
    // call, and apply() finds its target by this mark.
    target->isSelected = true;
    const zen::Vec2 p = boardOrigin_ + Star::cellPosition(target->row, target->col);
    if (aimed_ == SettingOption::numItem_1) {
        if (!picker_) return;
        picker_->setVisible(true);
        picker_->setProperty(static_cast<int>(target->color), p.x, p.y);
    } else if (aimed_ == SettingOption::numItem_3) {
        loadHammerAnim();
        // Empty when the picture was missing. The strike is then already over and the star may
        // have been removed, so target is read only when a hammer exists.
        if (zen::Sprite* hammer = hammer_.get()) {
            hammer->setPosition(p.x, p.y - kHammerBelowStar);
            // From this column on the swing is mirrored by a negative horizontal scale, so that it
            // comes from the other side.
            if (target->col >= kMirrorFromColumn) hammer->setScaleX(-hammer->getScaleX());
        }
    }
}

// Spends the aimed booster and carries out its effect on the marked stars. The picker calls it
// with the chosen colour; the hammer passes 0, which is not used.
void BoosterControl::apply(int colour) {
    const int index = boosterIndex(aimed_);
    std::vector<StarData*> marked;
    engine_.getSelectedStars(&marked);
    const bool wand = aimed_ == SettingOption::numItem_1;
    // The wand needs exactly its one target, the hammer at least one star; anything else would
    // spend a booster on nothing.
    if (index < 0 || (wand && marked.size() != 1) || marked.empty()) {
        zen::logWarn(kLogTag, "booster applied without a single target; nothing spent");
        end();
        return;
    }
    umeng::MobClickCpp::use(kBoosters[static_cast<size_t>(index)].itemName, 1,
                            MYGAMESAPCE::getItemPrice(aimed_));
    if (!wand) {
        // The hammer is paid for through the run keeper together with the move, not here as the
        // wand is, so its count must not be lowered a second time in this method.
        run_.spendHammerWithMove();
    } else {
        const int owned = MYGAMESAPCE::getSettingOptionInt(aimed_);
        if (owned > 0) MYGAMESAPCE::setSettingOptionInt(aimed_, owned - 1);
        updateStock();
    }

    if (wand) {
        StarData* d = marked.front();
        // Stays locked while the star changes colour; onColourChanged() decides whether to unlock.
        session_.setTouchLocked(true);
        d->color = static_cast<unsigned>(colour);
        // The mark comes off before the board is committed, so the target is not left selected in
        // the record.
        d->isSelected = false;
        run_.commitBoard();
        if (auto* star = dynamic_cast<Star*>(d->star)) {
            // The change ends later, by which time the screen may have closed, so the owner is
            // tested first. A record without a Star node has nothing to animate and goes straight
            // on to the same step.
            star->changeColor([owner = owner_, this] {
                if (owner.get()) onColourChanged();
            });
        } else {
            onColourChanged();
        }
        loadMagicWand(d);
        end();
    } else if (aimed_ == SettingOption::numItem_3) {
        session_.removeSelected();
    }
}

void BoosterControl::onColourChanged() {
    // Recolouring a star of the last pair leaves no group at all; without a check the board
    // would wait for a tap that can never remove anything.
    if (!engine_.hasRemovableGroup()) {
        // The lock is deliberately not lifted on this path: the board is left to the game-over
        // check.
        engine_.checkGameIsOver();
        return;
    }
    session_.setTouchLocked(false);
}

// Shows the wand and its spark, and plays the sound. It is decoration: the colour is already set
// and committed, so a missing picture costs nothing but the show.
void BoosterControl::loadMagicWand(StarData* target) {
    if (!target || !c_.root) return;
    const zen::Node* starNode = dynamic_cast<zen::Node*>(target->star);
    // Uses the place where the star is drawn now, which can differ from its cell while it moves;
    // without a node, the cell's own position serves.
    const zen::Vec2 at = boardOrigin_ + (starNode ? starNode->getPosition()
                                                  : Star::cellPosition(target->row, target->col));
    const float scaleX = target->col >= kMirrorFromColumn ? -kWandScale : kWandScale;
    const std::vector<std::string> frames =
        ResourcePath::makeFramePaths("resource/main_atn_wand_", kWandFrames);
    if (zen::Sprite* wand = zen::Sprite::create(frames.front())) {
        wand->setName(kWandName);
        // The wand's tip is at this point of its picture; it touches the star.
        wand->setAnchorPoint({0, 0.55f});
        // The anchor lies on the picture's left edge, so the wand extends to the right of the
        // star; the negative scale flips it about that point, to the left, with the tip still on
        // the star.
        wand->setPosition(at);
        wand->setScale(scaleX, kWandScale);
        c_.root->addChild(wand, kItemZOrder);
        wand->runAction(zen::seq(zen::animate(frames, kWandFrameTime), zen::removeSelf()));
    } else {
        zen::logWarn(kLogTag, "wand picture missing; the colour changes without it");
    }
    playSound("magic.mp3");
    zen::Node* root = c_.root;
    // Timed on the root rather than on the wand, so the spark also appears when the wand picture
    // could not be loaded.
    c_.root->runAction(
        zen::seq(zen::delay(kWandSparkAt), zen::call([root, at] {
                     zen::ParticleSystem* spark = zen::ParticleSystem::create(kWandSpark);
                     if (!spark) return;
                     spark->setName(kWandSparkName);
                     spark->setPosition(at);
                     root->addChild(spark, kItemZOrder);
                     spark->runAction(zen::seq(zen::delay(kWandSparkLife), zen::removeSelf()));
                 })));
}

// Locks the board and starts the swing, whose last step is the strike. The target must already be
// marked. Position and mirroring are set by aimAt() after this returns.
void BoosterControl::loadHammerAnim() {
    session_.setTouchLocked(true);
    const std::vector<std::string> frames =
        ResourcePath::makeFramePaths("resource/main_atn_hammer_", kHammerFrames);
    zen::Sprite* hammer = c_.root ? zen::Sprite::create(frames.front()) : nullptr;
    if (!hammer) {
        zen::logWarn(kLogTag, "hammer picture missing; it strikes without its swing");
        hammer_ = nullptr;
        // Strikes immediately, so the booster still works without its picture; the caller then
        // finds hammer_ empty.
        onHammerStruck();
        return;
    }
    hammer->setName(kHammerName);
    c_.root->addChild(hammer, kItemZOrder);
    hammer_ = zen::WeakPtr<zen::Sprite>(hammer);
    hammer->runAction(zen::seq(zen::spawn(zen::animate(frames, kHammerFrameTime),
                                          zen::seq(zen::delay(kHammerSoundAt),
                                                   zen::call([] { playSound("hammer.mp3"); }))),
                               zen::call([owner = owner_, this] {
                                   if (owner.get()) onHammerStruck();
                               })));
}

void BoosterControl::onHammerStruck() {
    // The hammer goes first, so that it no longer covers the board when the stars are removed.
    if (zen::Sprite* hammer = hammer_.get()) hammer->removeFromParent();
    hammer_ = nullptr;
    apply(0);
    // Needed after apply(), whose hammer branch removes the stars but does not leave the aiming
    // state.
    end();
}

// Lifts the booster's button over the dim layer and lights it up. An index out of range is
// ignored.
void BoosterControl::raise(int index) {
    if (index < 0 || index >= static_cast<int>(c_.frames.size())) return;
    const auto k = static_cast<size_t>(index);
    zen::Sprite* frame = c_.frames[k];
    if (frame && frame->getParent()) frame->getParent()->setLocalZOrder(kRaisedBoosterZOrder);
    if (c_.highlights[k]) c_.highlights[k]->setVisible(true);
    // The tag marks sparks already there, so raising the same booster twice adds no second set.
    if (!frame || frame->getChildByTag(kHighlightParticleTag)) return;
    if (zen::ParticleSystem* sparks = zen::ParticleSystem::create(kHighlightParticle)) {
        const zen::Size size = frame->getContentSize();
        // Half the frame's size puts the sparks at its centre: a frame of 80 by 60 gives (40, 30).
        sparks->setPosition(size.width / 2, size.height / 2);
        sparks->setTag(kHighlightParticleTag);
        frame->addChild(sparks, 0);
    }
}

void BoosterControl::loadPicker() {
    // One picker is kept and reused, hidden between uses. If loading failed, the next onEnter()
    // tries again.
    if (picker_ || !c_.root) return;
    picker_ = Item1Pop::create();
    if (!picker_) {
        zen::logError(kLogTag, "colour picker did not load; the wand cannot choose a colour");
        return;
    }
    picker_->setVisible(false);
    picker_->set([owner = owner_, this](int colour) {
        if (owner.get()) apply(colour);
    });
    c_.root->addChild(picker_, kItemZOrder);
}

// Returns everything start() and raise() changed to idle, and may be called when nothing is aimed.
// It does not touch the board lock, since a wand's colour change can still be running when it is
// called.
void BoosterControl::end() {
    // A target left marked would be taken for a selection by whatever comes next.
    if (aiming_) engine_.clearSelected();
    aiming_ = false;
    if (dimLayer_) dimLayer_->setVisible(false);
    if (c_.blockNode) c_.blockNode->setLocalZOrder(kIdleZOrder);
    if (picker_) picker_->setVisible(false);
    if (c_.itemPanel) c_.itemPanel->setVisible(false);
    for (size_t k = 0; k < c_.frames.size(); ++k) {
        if (zen::Sprite* frame = c_.frames[k]) {
            if (frame->getParent()) frame->getParent()->setLocalZOrder(kIdleZOrder);
            if (zen::Node* sparks = frame->getChildByTag(kHighlightParticleTag))
                sparks->removeFromParent();
        }
        if (c_.highlights[k]) c_.highlights[k]->setVisible(false);
    }
    // Hints were stopped when the booster started, and are asked for again here.
    session_.hint();
}

void BoosterControl::offerShuffleIfOutOfReach() {
    if (endTipShown_ || !engine_.checkGameAlmostOver()) return;
    // Set before the tip is shown, so a tip that fails to load is not tried again on the next
    // call.
    endTipShown_ = true;
    showEndTip();
}

void BoosterControl::showEndTip() {
    zen::Node* stackRoot = PopViewManage::getInstance()->getPopRootNode();
    if (!stackRoot) {
        zen::logWarn(kLogTag, "no view stack to show the out-of-reach tip on; play goes on");
        return;
    }
    CheckGameEndTipView* tip = CheckGameEndTipView::create();
    if (!tip) {
        zen::logError(kLogTag, "out-of-reach tip did not load; play goes on");
        return;
    }
    tip->set([owner = owner_, this](bool shuffle) {
        // Goes through press(), not startShuffle(), so the usual rules hold: a locked board
        // ignores it, and an empty stock opens the purchase popup.
        if (shuffle && owner.get()) press(kShuffleIndex);
    });
    stackRoot->addChild(tip, kEndTipZOrder);
}
