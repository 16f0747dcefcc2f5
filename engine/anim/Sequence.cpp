/*
 * Plays a sorted list of tweens and callbacks as one tween. Building gives each item a start time
 * and stretches the duration to hold it, and is refused once playback has begun. During playback
 * Render bends the position by the ease, cuts the move at the callbacks it passes and has
 * RenderParts bring the tweens to each cut. shown_ links one call to the next: the stretch from it
 * to the new position decides what is played. A callback may kill the sequence, so killed_ is
 * tested after each one.
 */
#include "engine/anim/Sequence.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"

namespace Engine {

namespace {
// Lies below every position, so the first move also passes a callback at 0; starting from 0 would
// miss it, as the test is previous < item.at.
constexpr float kNotShown = -std::numeric_limits<float>::infinity();
}

Sequence::Sequence() : Tween(0.0f, Ease::Linear), shown_(kNotShown) {}

bool Sequence::CanAdd(const std::shared_ptr<Tween>& tween) const {
    if (begun_ || killed_) {
        Debug::LogError("[Sequence] Parts can only be added before the sequence starts.");
        return false;
    }
    if (!tween) {
        Debug::LogError("[Sequence] Cannot add a null tween.");
        return false;
    }
    if (tween.get() == this || tween->parent_ != nullptr || tween->begun_ || tween->killed_) {
        Debug::LogError("[Sequence] Only a tween that has not started and belongs to no sequence can be added.");
        return false;
    }
    return true;
}

// The span includes the part's delay and loops: a 1 s tween with a 0.5 s delay and 2 loops, placed
// at 3, ends at 5.5.
void Sequence::Add(Item item) {
    if (item.tween) item.tween->parent_ = this;
    const float end = item.at + (item.tween ? item.tween->SpanInParent() : 0.0f);
    duration_ = std::max(duration_, end);
    lastStart_ = item.at;
    // upper_bound lands behind items with the same start, which keeps them in insertion order.
    auto it = std::upper_bound(items_.begin(), items_.end(), item.at,
                               [](float at, const Item& other) { return at < other.at; });
    items_.insert(it, std::move(item));
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) {
    if (CanAdd(tween)) Add({duration_, tween, nullptr});
    return *this;
}

Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween) {
    if (CanAdd(tween)) Add({lastStart_, tween, nullptr});
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const std::shared_ptr<Tween>& tween) {
    if (CanAdd(tween)) Add({std::max(0.0f, atPosition), tween, nullptr});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (begun_ || killed_) {
        Debug::LogError("[Sequence] Parts can only be added before the sequence starts.");
        return *this;
    }
    // Only the duration grows. After a first tween of 1 s, an interval of 0.5 makes the next
    // Append start at 1.5, while Join still uses that tween's start, 0.
    if (seconds > 0.0f) duration_ += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) { return InsertCallback(duration_, std::move(callback)); }

Sequence& Sequence::InsertCallback(float atPosition, Callback callback) {
    if (begun_ || killed_) {
        Debug::LogError("[Sequence] Parts can only be added before the sequence starts.");
        return *this;
    }
    if (callback) Add({std::max(0.0f, atPosition), nullptr, std::move(callback)});
    return *this;
}

void Sequence::Render(float position, bool jump) {
    const float shown = duration_ > 0.0f ? duration_ * Easing::Evaluate(ease_, position / duration_) : position;
    const float previous = shown_;
    float from = previous;
    // Each callback passed runs with the parts shown at its own position: the way is cut at it.
    if (shown >= previous) {
        for (std::size_t i = 0; i < items_.size() && !jump; ++i) {
            const Item& item = items_[i];
            // The position left is excluded and the one reached included: a callback at 2 runs on
            // a move from 1.9 to 2, but not again from 2 to 2.1.
            if (item.tween || !(previous < item.at && item.at <= shown)) continue;
            if (item.at > from) {
                RenderParts(from, item.at, false);
                from = item.at;
                if (killed_) return;
            }
            Run(item.callback);
            if (killed_) return;
        }
    } else {
        for (std::size_t i = items_.size(); i-- > 0 && !jump;) {
            const Item& item = items_[i];
            if (item.tween || !(shown <= item.at && item.at < previous)) continue;
            if (item.at < from) {
                RenderParts(from, item.at, false);
                from = item.at;
                if (killed_) return;
            }
            Run(item.callback);
            if (killed_) return;
        }
    }
    RenderParts(from, shown, jump);
    shown_ = shown;
}

void Sequence::RenderParts(float from, float to, bool jump) {
    // Parts are played in order going forwards and in reverse order going backwards, so that
    // parts on the same property leave the value the timeline shows at that time.
    if (to >= from) {
        for (std::size_t i = 0; i < items_.size() && !killed_; ++i) {
            const Item& item = items_[i];
            if (!item.tween) continue;
            const float span = item.tween->SpanInParent();
            // A part at 1 with span 2 is still played on a move from 2.9 to 3.2, which puts it
            // exactly at its end; the next move starts past 3 and skips it.
            if (from < item.at + span && to >= item.at) {
                const auto tween = item.tween;  // its callbacks may kill the sequence
                tween->GotoFromParent(std::min(to - item.at, span), jump);
            }
        }
    } else {
        for (std::size_t i = items_.size(); i-- > 0 && !killed_;) {
            const Item& item = items_[i];
            if (!item.tween) continue;
            const float span = item.tween->SpanInParent();
            // The mirror case: a part whose start is passed going back is put at its own 0 once,
            // then left alone.
            if (to < item.at + span && from > item.at) {
                const auto tween = item.tween;
                tween->GotoFromParent(std::max(to - item.at, 0.0f), jump);
            }
        }
    }
}

void Sequence::Restarted() {
    // A new loop passes its callbacks again, those at its very start included.
    shown_ = kNotShown;
}

bool Sequence::TargetsAlive() const {
    if (!Tween::TargetsAlive()) return false;
    for (const Item& item : items_)
        if (item.tween && !item.tween->TargetsAlive()) return false;
    return true;
}

void Sequence::Release() {
    Tween::Release();
    for (Item& item : items_) {
        if (!item.tween) continue;
        // Set first, so a part whose callback is still running stops when that callback returns.
        item.tween->killed_ = true;
        item.tween->Release();
    }
}

}  // namespace Engine
