/*
 * Drives a TimelineDirector frame by frame and compares the calls its clips receive with an
 * expected list of text lines. A JournalClip makes a JournalBehaviour when the director builds its
 * graph, and the behaviour appends a line to the fixture's journal for each call, including its
 * own destruction. Tests build a timeline, call Play, advance time with Step and read the journal
 * through Take, which also empties it, so each comparison covers what happened since the last one.
 * The order of the lines is part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ExposedReference.h"
#include "engine/anim/TimelineDirector.h"
#include "engine/anim/tests/AnimTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/testsupport/LogCapture.h"

using namespace Engine;

namespace {

// Writes every call it gets into a journal: "<tag> <call> t=<local> w=<weight> b=<binding>".
class JournalBehaviour : public TimelineClipBehaviour {
public:
    JournalBehaviour(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    // The destructor writes too, so the journal has to outlive the graphs that own these
    // behaviours.
    ~JournalBehaviour() override { journal_->push_back(tag_ + " destroyed"); }

    void OnGraphStart(const ClipFrame&) override { journal_->push_back(tag_ + " graph-start"); }
    void OnGraphStop(const ClipFrame&) override { journal_->push_back(tag_ + " graph-stop"); }
    void OnBehaviourPlay(const ClipFrame& f) override { Note("play", f, nullptr, false); }
    void OnBehaviourPause(const ClipFrame& f) override { Note("pause", f, nullptr, false); }
    void ProcessFrame(const ClipFrame& f, Object* binding) override {
        Note("frame", f, binding, true);
        // The line is written before the hook runs, so if the hook stops the director, the frame
        // still comes ahead of the pause and graph-stop lines it causes.
        if (onFrame) onFrame(f);
    }
    // Extra work per frame, empty unless a clip's configure sets it.
    std::function<void(const ClipFrame&)> onFrame;

private:
    void Note(const char* what, const ClipFrame& f, Object* binding, bool full) {
        char text[128];
        if (full) {
            // A null binding, or one that is not a GameObject, casts to null and is written as
            // "-".
            const auto* object = dynamic_cast<GameObject*>(binding);
            std::snprintf(text, sizeof text, "%s %s t=%.2f w=%.2f b=%s", tag_.c_str(), what, f.time, f.weight,
                          object ? object->name.c_str() : "-");
        } else {
            // Play and pause lines leave out weight and binding; OnBehaviourPlay and
            // OnBehaviourPause receive no binding at all.
            std::snprintf(text, sizeof text, "%s %s t=%.2f", tag_.c_str(), what, f.time);
        }
        journal_->push_back(text);
    }
    std::vector<std::string>* journal_;
    std::string tag_;
};

// A clip whose behaviour journals; `configure` may give the behaviour extra work per frame.
class JournalClip : public TimelineClipAsset {
public:
    JournalClip(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    // Runs inside CreateBehaviour, so it must be set before Play builds the graph; setting it
    // later has no effect on a behaviour already made.
    std::function<void(JournalBehaviour&, TimelineDirector&)> configure;
    std::unique_ptr<TimelineClipBehaviour> CreateBehaviour(TimelineDirector& director) override {
        auto b = std::make_unique<JournalBehaviour>(journal_, tag_);
        if (configure) configure(*b, director);
        return b;
    }

private:
    std::vector<std::string>* journal_;
    std::string tag_;
};

// Adds nothing to the base; it gives AddTrack<T> a derived track type to create.
class MoveTrack : public TimelineTrack {};

struct TimelineFixture : AnimTest::RuntimeFixture {
    std::vector<std::string> journal;
    GameObject* host = GameObject::Create("director");
    TimelineDirector* director = host->AddComponent<TimelineDirector>();
    std::shared_ptr<TimelineAsset> timeline = std::make_shared<TimelineAsset>();
    // The frame loop goes first: destroying it tears down graphs that still write to the journal.
    ~TimelineFixture() override { runtime.reset(); }

    // Returns the asset so that a test can set configure on it; the tag serves both as the journal
    // prefix and as the clip's name.
    std::shared_ptr<JournalClip> Clip(TimelineTrack& track, const std::string& tag, double start, double duration) {
        auto asset = std::make_shared<JournalClip>(&journal, tag);
        track.AddClip(asset, start, duration, tag);
        return asset;
    }
    std::vector<std::string> Take() {
        auto out = std::move(journal);
        // A moved-from vector is valid but its contents are unspecified, so it is cleared
        // explicitly before the next lines arrive.
        journal.clear();
        return out;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(TimelineFixture, ClipsGetPlayFramesWithLocalTimeAndWeightPauseAndGraphCallsInOrder) {
    GameObject* target = GameObject::Create("target");
    auto& a = timeline->AddTrack<MoveTrack>("Move Track");
    Clip(a, "A", 0.0, 0.5);
    auto& b = timeline->AddTrack("Other Track");
    Clip(b, "B", 0.25, 0.75);
    // B ramps up over its first 0.5 s: local time 0 has weight 0, 0.25 has 0.5, and 0.50 has 1.
    b.clips.back().easeInDuration = 0.5;
    // Bindings are keyed by track, so A's frames see the target while B's show "-".
    director->SetGenericBinding(&a, target);
    int stopped = 0;
    director->AddStoppedListener([&](TimelineDirector& d) {
        ++stopped;
        EXPECT_EQ(&d, director);
    });
    EXPECT_DOUBLE_EQ(timeline->Duration(), 1.0);

    // Play evaluates time 0 at once: A has its first frame before any Step, while B has had its
    // graph-start but no play call.
    director->Play(timeline);
    EXPECT_DOUBLE_EQ(director->duration(), 1.0);
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_EQ(Take(), (Lines{"A graph-start", "B graph-start", "A play t=0.00", "A frame t=0.00 w=1.00 b=target"}));
    Step(0.25);
    EXPECT_EQ(Take(), (Lines{"A frame t=0.25 w=1.00 b=target", "B play t=0.00", "B frame t=0.00 w=0.00 b=-"}));
    Step(0.25);
    // At 0.5 A has reached its end and gets no frame there. Its pause reports 0.25, the local time
    // of its last frame.
    EXPECT_EQ(Take(), (Lines{"A pause t=0.25", "B frame t=0.25 w=0.50 b=-"}));
    Step(0.25);
    EXPECT_EQ(Take(), (Lines{"B frame t=0.50 w=1.00 b=-"}));
    EXPECT_DOUBLE_EQ(director->time(), 0.75);
    // The end: the clip ending with the timeline gets a last frame at its end, then the graph stops.
    Step(0.5);
    // The playhead would go from 0.75 to 1.25 but is held at the end, 1.0, so B's last frame is at
    // 1.0 - 0.25 = 0.75. Graph-stops follow track order, destruction the reverse.
    EXPECT_EQ(Take(), (Lines{"B frame t=0.75 w=1.00 b=-", "B pause t=0.75", "A graph-stop", "B graph-stop",
                             "B destroyed", "A destroyed"}));
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_FALSE(director->IsGraphValid());
    EXPECT_EQ(stopped, 1);
    // The stopped director must not write anything more, even though the frame loop goes on.
    Step(0.25);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TimelineFixture, PauseAndResumeTellTheActiveClipsAndStopTellsListenersOnce) {
    auto& track = timeline->AddTrack("Track");
    Clip(track, "A", 0.0, 2.0);
    int stopped = 0;
    const int token = director->AddStoppedListener([&](TimelineDirector&) { ++stopped; });
    director->playableAsset = timeline;
    director->Play();
    Step(0.5);
    director->Pause();
    Step(0.5);  // paused: time stands still
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    // Resuming evaluates the current time immediately, which is why the journal has a second frame
    // at 0.50 before the step to 1.00.
    director->Play();
    Step(0.5);
    EXPECT_EQ(Take(),
              (Lines{"A graph-start", "A play t=0.00", "A frame t=0.00 w=1.00 b=-", "A frame t=0.50 w=1.00 b=-",
                     "A pause t=0.50", "A play t=0.50", "A frame t=0.50 w=1.00 b=-", "A frame t=1.00 w=1.00 b=-"}));
    director->Stop();
    // With the graph already gone, a second Stop adds no lines and does not call the listener
    // again.
    director->Stop();
    EXPECT_EQ(Take(), (Lines{"A pause t=1.00", "A graph-stop", "A destroyed"}));
    EXPECT_EQ(stopped, 1);
    director->RemoveStoppedListener(token);
    // After the token is removed, another full play and stop leaves the count at 1.
    director->Play();
    director->Stop();
    EXPECT_EQ(stopped, 1);
}

TEST_F(TimelineFixture, AJumpFromAClipSkipsTheRestOfItAndTheClipsInBetween) {
    auto& jumps = timeline->AddTrack("Skip Track");
    auto& other = timeline->AddTrack("Other");
    auto jump = Clip(jumps, "Jump", 1.0, 1.0);
    Clip(other, "Skipped", 1.5, 0.25);
    Clip(other, "After", 2.0, 1.0);
    bool triggered = false;
    jump->configure = [&](JournalBehaviour& b, TimelineDirector& d) {
        // This hook is stored in the behaviour and runs long after configure has returned, so it
        // refers to the flag and the director, which outlive it, and not to configure's own
        // locals.
        b.onFrame = [&triggered, &d](const ClipFrame& f) {
            if (triggered) return;
            triggered = true;
            // Moves the playhead to the end of this clip: 1.0 + 1.0 - 0.0 = 2.0. The flag keeps
            // the jump from being made twice.
            d.SetTime(d.time() + f.duration - f.time);
        };
    };
    director->Play(timeline);
    Step(0.5, 2);  // t = 1.0: the jump clip's first frame moves the playhead to 2.0
    EXPECT_DOUBLE_EQ(director->time(), 2.0);
    Step(0.25);
    EXPECT_DOUBLE_EQ(director->time(), 2.25);
    const auto lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Jump pause t=0.00"), 1);
    // The jump moves the time but does not start the clip at 2.0 in the same frame. After begins
    // on the next step, at 2.25, so its first local time is 0.25.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "After play t=0.25"), 1);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("Skipped play"), std::string::npos) << line;
        EXPECT_EQ(line.find("Skipped frame"), std::string::npos) << line;
    }
}

TEST_F(TimelineFixture, StoppingFromInsideAClipIsSafe) {
    auto& track = timeline->AddTrack("Track");
    auto first = Clip(track, "A", 0.0, 1.0);
    Clip(track, "B", 0.0, 1.0);
    first->configure = [](JournalBehaviour& b, TimelineDirector& d) {
        b.onFrame = [&d](const ClipFrame& f) {
            // Play already runs a frame at local time 0; the test on f.time leaves that one alone,
            // so the stop happens during the later Step.
            if (f.time > 0.0) d.Stop();  // tears down this behaviour's graph while it runs
        };
    };
    int stopped = 0;
    director->AddStoppedListener([&](TimelineDirector&) { ++stopped; });
    director->Play(timeline);
    Take();
    Step(0.5);
    // A stops the director before B's turn, so B gets no frame at 0.50 and its pause still reports
    // 0.00 from the frame made by Play.
    EXPECT_EQ(Take(), (Lines{"A frame t=0.50 w=1.00 b=-", "A pause t=0.50", "B pause t=0.00", "A graph-stop",
                             "B graph-stop", "B destroyed", "A destroyed"}));
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_EQ(stopped, 1);
}

TEST_F(TimelineFixture, DestroyingTheDirectorTearsItsGraphDownWithoutTellingListeners) {
    auto& track = timeline->AddTrack("Track");
    Clip(track, "A", 0.0, 1.0);
    int stopped = 0;
    director->AddStoppedListener([&](TimelineDirector&) { ++stopped; });
    director->Play(timeline);
    Take();
    Destroy(host);
    Step(0.1);
    // Destroy takes effect at the end of the frame, so the clip still gets a frame at 0.10 before
    // the teardown.
    EXPECT_EQ(Take(), (Lines{"A frame t=0.10 w=1.00 b=-", "A pause t=0.10", "A graph-stop", "A destroyed"}));
    EXPECT_EQ(stopped, 0);
}

TEST_F(TimelineFixture, HoldKeepsTheLastFrameAndLoopStartsAgain) {
    auto& track = timeline->AddTrack("Track");
    Clip(track, "A", 0.0, 1.0);
    director->extrapolationMode = DirectorWrapMode::Hold;
    director->Play(timeline);
    // Two steps of 0.75 s run past the 1 s timeline, so the playhead is already held at the end
    // when the journal is emptied.
    Step(0.75, 2);
    Take();
    Step(0.5);
    // Hold does not pause: the last frame is evaluated again on later steps and the state stays
    // Playing.
    EXPECT_EQ(Take(), (Lines{"A frame t=1.00 w=1.00 b=-"}));
    EXPECT_EQ(director->state(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(director->time(), 1.0);

    director->Stop();
    Take();
    director->extrapolationMode = DirectorWrapMode::Loop;
    director->Play();
    Step(0.75);
    Step(0.5);
    // 0.75 + 0.5 = 1.25 wraps round the 1 s duration to 0.25.
    EXPECT_NEAR(director->time(), 0.25, 1e-9);
    EXPECT_EQ(Take().back(), "A frame t=0.25 w=1.00 b=-");
}

TEST_F(TimelineFixture, BindingsAndReferencesResolveToLiveObjectsOnly) {
    GameObject* bound = GameObject::Create("bound");
    GameObject* referenced = GameObject::Create("referenced");
    auto& track = timeline->AddTrack("Track");
    auto clip = Clip(track, "A", 0.0, 5.0);
    GameObject* resolved = nullptr;
    clip->configure = [&](JournalBehaviour&, TimelineDirector& d) {
        // Resolving happens while Play builds the graph, so the reference value has to be set on
        // the director beforehand.
        resolved = ExposedReference<GameObject>{"TargetPosition"}.Resolve(d);
    };
    director->SetGenericBinding(&track, bound);
    director->SetReferenceValue("TargetPosition", referenced);
    director->Play(timeline);
    EXPECT_EQ(resolved, referenced);
    EXPECT_EQ(ExposedReference<TimelineDirector>{"TargetPosition"}.Resolve(*director), nullptr);  // wrong type
    Destroy(bound);
    Destroy(referenced);
    // The objects still exist during the frame they are destroyed in, so this step's lines are
    // dropped; the next one shows the binding as "-".
    Step(0.1);
    Take();
    Step(0.1);
    EXPECT_EQ(Take(), (Lines{"A frame t=0.20 w=1.00 b=-"}));
    EXPECT_EQ(director->GetReferenceValue("TargetPosition"), nullptr);
}

TEST_F(TimelineFixture, UnscaledDirectorsPlayWhileTimeIsStopped) {
    auto& track = timeline->AddTrack("Track");
    Clip(track, "A", 0.0, 1.0);
    // A second director on the same asset, left in its default update mode, serves as the control:
    // it must stand still while the unscaled one advances.
    auto* scaled = GameObject::Create("scaled")->AddComponent<TimelineDirector>();
    director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    director->Play(timeline);
    scaled->Play(timeline);
    Time::timeScale = 0.0f;
    Step(0.25, 2);
    EXPECT_DOUBLE_EQ(director->time(), 0.5);
    EXPECT_DOUBLE_EQ(scaled->time(), 0.0);
}

TEST_F(TimelineFixture, PlayWithoutATimelineIsLoggedAndDoesNothing) {
    // Has to exist before Play is called in order to catch the warning.
    Engine::Testing::LogCapture log;
    director->Play();
    EXPECT_EQ(director->state(), PlayState::Paused);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no timeline"));
}

}  // namespace
