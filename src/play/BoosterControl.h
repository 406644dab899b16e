// The play screen's three boosters: pressing, buying, aiming, the colour picker, the wand and
// hammer animations, the stock on their buttons and the out-of-reach tip that offers a shuffle.
#pragma once

#include <array>

#include "data/SettingOption.h"
#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/core/WeakPtr.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"

class GameEngine;
class Item1Pop;
class RunKeeper;
struct StarData;
namespace zen {
class Node;
class Text;
}  // namespace zen

// The wand recolours one star, the shuffle rearranges the board at once, the hammer removes one
// star. A booster out of stock is offered for a video first; the wand and the hammer are paid
// when they take effect, so one given back costs nothing. Main thread only.
class BoosterControl {
public:
    static constexpr int kWandIndex = 0;
    static constexpr int kShuffleIndex = 1;
    static constexpr int kHammerIndex = 2;

    static constexpr int kDimOpacity = 180;
    // The hammer, the wand and the colour picker draw above the raised board and boosters.
    static constexpr int kItemZOrder = 8;
    static constexpr int kAimedBoardZOrder = 7;
    static constexpr int kIdleZOrder = 0;
    static constexpr int kRaisedBoosterZOrder = 8;
    static constexpr int kHighlightParticleTag = 1;
    static constexpr const char* kHighlightParticle = "Particle/effect_hammer.plist";
    // From this column on the wand and the hammer come from the right, mirrored, so they stay
    // over the board.
    static constexpr int kMirrorFromColumn = 6;
    static constexpr const char* kHammerName = "hammer";
    static constexpr int kHammerFrames = 13;
    static constexpr float kHammerFrameTime = 0.07f;
    static constexpr float kHammerSoundAt = 0.5f;
    static constexpr float kHammerBelowStar = 10.0f;
    static constexpr const char* kWandName = "wand";
    static constexpr const char* kWandSparkName = "wandSpark";
    static constexpr const char* kWandSpark = "Particle/magicwand.plist";
    static constexpr int kWandFrames = 11;
    static constexpr float kWandFrameTime = 0.08f;
    static constexpr float kWandScale = 0.8f;
    static constexpr float kWandSparkAt = 0.64f;
    static constexpr float kWandSparkLife = 0.5f;
    static constexpr int kEndTipZOrder = 9999999;

    // What the boosters ask of the play session.
    class Session {
    public:
        virtual bool isTouchLocked() const = 0;
        virtual void setTouchLocked(bool locked) = 0;
        virtual bool isGuiding() const = 0;
        // Drops the board's marks and the first tap of the two-tap mode.
        virtual void clearSelection() = 0;
        virtual void hint() = 0;
        virtual void stopHint() = 0;
        // The marked stars go the way a tapped group goes: counted, removed and scored.
        virtual void removeSelected() = 0;

    protected:
        ~Session() = default;
    };

    // The layout's controls of the booster bar; any may be missing.
    struct Controls {
        zen::Node* root = nullptr;       // the layout root: the dim layer, picker, wand, hammer
        zen::Node* blockNode = nullptr;  // the board, raised above the dim layer while aiming
        zen::Node* itemPanel = nullptr;
        zen::Sprite* itemSprite = nullptr;
        zen::Sprite* itemLight = nullptr;
        zen::Text* itemText = nullptr;
        zen::Text* itemTipText = nullptr;
        std::array<zen::Sprite*, 3> frames{};
        std::array<zen::Sprite*, 3> highlights{};
        std::array<zen::Text*, 3> countTexts{};
        std::array<zen::Text*, 3> priceTexts{};
    };

    // `owner` is the screen: answers that come later do nothing once it is gone. `boardOrigin`
    // is the board's corner in the layout root's space.
    BoosterControl(const Controls& controls, GameEngine& engine, RunKeeper& run, zen::Node& owner,
                   zen::Vec2 boardOrigin, Session& session);

    // The prices and the stock on the buttons.
    void showPrices();
    void updateStock();
    // The screen appears: the dim layer and the picker made once, the buttons bobbing, nothing
    // aimed.
    void onEnter();

    // A booster button: takes an aimed booster back, or offers one out of stock, or starts it.
    void press(int index);
    // Enters aiming (wand, hammer) or shuffles, without asking for stock: the stock is checked,
    // or bought, by the button press before this.
    void start(int index);
    // Aims at `target`: the picker over it (wand) or the hammer's swing (hammer).
    void aimAt(StarData* target);
    // A tap on a star while aiming; false when it takes the booster back.
    bool takeAimedTap(StarData* star);
    // Applies the aimed booster: the wand turns its target to `colour`; the hammer removes it.
    void apply(int colour);
    // Leaves aiming: nothing marked, the board and buttons back in their places, the hint on.
    void end();
    // A new board: nothing aimed any more, as the board it was aimed at is gone.
    void dropAim() { aiming_ = false; }
    // Once a board: when the stars left cannot reach the target, the tip that offers a shuffle.
    void offerShuffleIfOutOfReach();
    // A new board may show the tip again.
    void resetEndTip() { endTipShown_ = false; }

    void raise(int index);
    void loadPicker();
    void loadMagicWand(StarData* target);
    void loadHammerAnim();

    bool isAiming() const { return aiming_; }
    SettingOption aimed() const { return aimed_; }
    bool isEndTipShown() const { return endTipShown_; }
    Item1Pop* picker() const { return picker_; }
    zen::LayerColor* dimLayer() const { return dimLayer_.get(); }

private:
    void offer(int index);
    void startShuffle();
    void onHammerStruck();
    void onColourChanged();
    void showEndTip();

    Controls c_;
    GameEngine& engine_;
    RunKeeper& run_;
    zen::WeakPtr<zen::Node> owner_;
    zen::Vec2 boardOrigin_;
    Session& session_;

    SettingOption aimed_ = SettingOption::numItem_1;
    bool aiming_ = false;
    bool endTipShown_ = false;
    Item1Pop* picker_ = nullptr;  // owned by the layout root
    zen::WeakPtr<zen::Sprite> hammer_;
    zen::RefPtr<zen::LayerColor> dimLayer_;
};
