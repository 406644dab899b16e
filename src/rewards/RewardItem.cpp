// The item reward: its lights, its texts and the delayed tap.
#include "rewards/RewardItem.h"

#include "data/LocalLanguage.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Text.h"

// Shows a counted item and passes taps to the opener's callback once a delay has run out. Loading
// the layout fills the pointers registered here, so set() must come after it; set() then leaves
// the callback and flag that getTouchCloseNode() reads.
RewardItem::RewardItem() {
    registerCtrl("Text_1", &tapText);
    registerCtrl("Text_2", &countText);
    registerCtrl("item", &itemIcon);
}

void RewardItem::set(int count, const std::string& iconFrame, std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    if (zen::Node* outer = getNodeByName("Sprite_1"))
        outer->runAction(zen::forever(zen::rotateBy(kOuterLightTurnTime, -360.0f)));
    if (zen::Node* inner = getNodeByName("Sprite_2"))
        inner->runAction(zen::forever(zen::rotateBy(kInnerLightTurnTime, 360.0f)));
    MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(kSound));
    countText->setString("X" + std::to_string(count));
    tapText->setString(LocalLanguage::get(kTapTextKey));
    // One blink lasts two seconds: one down to opacity 125, one back to full.
    tapText->runAction(zen::forever(
        zen::seq(zen::fadeTo(kBlinkHalfTime, kBlinkOpacity), zen::fadeIn(kBlinkHalfTime))));
    if (!itemIcon->setSpriteFrame(iconFrame))
        zen::logWarn("reward", "item picture '" + iconFrame + "' not found; icon left as it was");
    ready_ = false;
    // The action runs on this node, so the captured pointer stays valid; a tap at 1.0 s is
    // dropped, one at 2.0 s counts.
    runAction(zen::seq(zen::delay(kReadyDelay), zen::call([this] { ready_ = true; })));
}

zen::Node* RewardItem::getTouchCloseNode() {
    // A copy: the callback usually closes this popup, which may release it.
    if (ready_) {
        if (auto onTap = onTap_) onTap();
    }
    return nullptr;
}
