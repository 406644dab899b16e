// The question a restored run opens with on the play screen.
#include "play/ResumeQuestion.h"

#include "data/LocalLanguage.h"
#include "dialogs/TipsView.h"
#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventLog.h"
#include "ui/PopViewManage.h"

ResumeQuestion::ResumeQuestion(zen::Node& owner, Session& session)
    : owner_(&owner), session_(session) {}

// Puts the question over the play screen. The answer arrives later through the callback, so this
// returns while the popup is still open.
void ResumeQuestion::ask() {
    SceneEventLog::send(kScene, SceneStage::Shown);
    TipsView* tips = TipsView::create();
    // No popup means no answer will come, so the run carries on as if the player had kept it.
    if (!tips) {
        zen::logError("fight", "the resume question did not load; the saved board stays");
        session_.hint();
        session_.endBoardIfStuck();
        return;
    }
    tips->setContent(LocalLanguage::get(kQuestion));
    tips->setCloseBtnVB(false);
    // The weak owner is tested before `this` is used, because the lambda holds `this` only as a
    // raw pointer.
    tips->set([owner = owner_, this](bool keep) {
        if (!owner.get()) return;
        PopViewManage::getInstance()->popView();
        onAnswered(keep);
    });
    PopViewManage::getInstance()->pushView(tips);
}

void ResumeQuestion::onAnswered(bool keep) {
    // Whatever the ad says later, the board in front of the player is in play meanwhile.
    session_.hint();
    zen::Node* owner = owner_.get();
    if (keep || !owner) {
        session_.endBoardIfStuck();
        return;
    }
    SceneEventLog::send(kScene, SceneStage::VideoRequested);
    MoxuManager::showAd(
        MoxuManager::RewardVideo, kScene,
        [guard = owner_, this](bool watched) {
            if (!guard.get()) return;
            // An unwatched video ends like a "keep": the saved board stays, and only its stuck
            // check is left to do. Dropping the run waits for a watched one.
            if (!watched) {
                session_.endBoardIfStuck();
                return;
            }
            SceneEventLog::send(kScene, SceneStage::VideoSucceeded);
            session_.startOver();
        },
        owner->lifetime());
}
