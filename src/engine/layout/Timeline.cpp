// Playing layout animations: frame stepping, loops, pause and end callbacks.
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"

namespace zen {

namespace {

// Float steps of 1/60 s add up to a hair under or over whole frames; an end that close counts.
constexpr double kFrameSlack = 1e-4;

Node* firstNamed(Node* root, const std::string& name) {
    if (root->getName() == name) return root;
    return root->findDescendantByName(name);
}

}  // namespace

RefPtr<Timeline> Timeline::create(TimelineDesc desc, Node* root) {
    if (!root) return nullptr;
    return RefPtr<Timeline>(new Timeline(std::move(desc), root));
}

Timeline::Timeline(TimelineDesc desc, Node* root) : desc_(std::move(desc)), root_(root) {
    for (const TimelineTrack& track : desc_.tracks) {
        Node* target = firstNamed(root, track.node);
        if (!target) logWarn("layout", "timeline track for '" + track.node + "' has no node");
        targets_.emplace_back(target);
    }
    for (const TimelineAnimation& a : desc_.animations) {
        std::vector<size_t>& keyed = tracksByAnimation_[a.name];
        for (size_t i = 0; i < desc_.tracks.size(); ++i) {
            const auto& keys = desc_.tracks[i].keys;
            const bool inside = std::any_of(keys.begin(), keys.end(), [&](const TimelineKey& k) {
                return k.frame >= a.start && k.frame <= a.end;
            });
            if (inside) keyed.push_back(i);
        }
    }
}

Timeline::~Timeline() {
    if (root_) root_->unschedule(scheduleKey());
}

std::string Timeline::scheduleKey() const {
    char key[48];
    std::snprintf(key, sizeof key, "zen.timeline.%p", static_cast<const void*>(this));
    return key;
}

void Timeline::start() {
    const std::string key = scheduleKey();
    // Removal with cleanup drops the root's schedules, so look rather than remember.
    if (root_->isScheduled(key)) return;
    root_->schedule([this](float dt) { advance(dt); }, 0.0f, key);
}

bool Timeline::play(const std::string& name, bool loop) {
    const TimelineAnimation* a = desc_.animation(name);
    if (!a) {
        logWarn("layout", "timeline has no animation '" + name + "'");
        return false;
    }
    ++generation_;
    current_ = name;
    animation_ = a;
    loop_ = loop;
    playing_ = true;
    paused_ = false;
    frame_ = a->start;
    applyFrame(frame_);
    start();
    return true;
}

void Timeline::pause() { paused_ = true; }

void Timeline::resume() { paused_ = false; }

void Timeline::setAnimationEndCallback(const std::string& name, Callback fn) {
    if (fn)
        endCallbacks_[name] = std::move(fn);
    else
        endCallbacks_.erase(name);
}

void Timeline::setLastFrameCallFunc(Callback fn) { lastFrameCallback_ = std::move(fn); }

void Timeline::advance(float dt) {
    if (!playing_ || paused_ || !animation_ || dt <= 0) return;
    // An end callback may drop the last outside hold on this timeline (the banner removes its
    // own view); stay alive until this step is over.
    RefPtr<Timeline> self(this);
    frame_ += static_cast<double>(dt) * desc_.frameRate;
    const double start = animation_->start;
    const double end = animation_->end;
    const double length = end - start;

    while (frame_ >= end - kFrameSlack) {
        const double over = std::max(0.0, frame_ - end);
        frame_ = end;
        applyFrame(end);
        if (!loop_) playing_ = false;
        if (!announceEnd() || !loop_) return;
        // A zero-length loop ends once per step instead of spinning.
        if (length <= 0) return;
        frame_ = start + over;
    }
    applyFrame(frame_);
}

bool Timeline::announceEnd() {
    const unsigned generation = generation_;
    // Copies: a callback may replace itself while it runs.
    if (auto it = endCallbacks_.find(current_); it != endCallbacks_.end()) {
        Callback fn = it->second;
        fn();
        // A callback that played something else has taken over; this end is no longer news.
        if (generation != generation_) return false;
    }
    if (lastFrameCallback_) {
        Callback fn = lastFrameCallback_;
        fn();
        if (generation != generation_) return false;
    }
    return playing_ && !paused_;
}

void Timeline::applyFrame(double frame) {
    if (!animation_) return;
    for (size_t i : tracksByAnimation_[animation_->name]) {
        Node* node = targets_[i].get();
        if (!node) continue;
        const TimelineTrack& track = desc_.tracks[i];
        const auto v = track.valueAt(frame);
        switch (track.property) {
            case TimelineProperty::Position: node->setPosition(v[0], v[1]); break;
            case TimelineProperty::Scale: node->setScale(v[0], v[1]); break;
            case TimelineProperty::Rotation: node->setRotation(v[0]); break;
            case TimelineProperty::Opacity:
                // Back easings overshoot; opacity stops at its ends.
                node->setOpacity(static_cast<uint8_t>(std::lround(clampf(v[0], 0.0f, 255.0f))));
                break;
            case TimelineProperty::Visible: node->setVisible(v[0] > 0.5f); break;
        }
    }
}

}  // namespace zen
