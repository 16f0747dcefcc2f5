#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/testsupport/LogCapture.h"

namespace CoreTest {

// A behaviour that writes "<tag>:<Callback>" into a shared journal for every callback.
class Recorder : public Engine::Behaviour {
public:
    Recorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

    void Note(const std::string& what) { journal_->push_back(tag_ + ":" + what); }

private:
    std::vector<std::string>* journal_;
    std::string tag_;
};

// A behaviour with nothing of its own: a host for routines.
class Host : public Engine::Behaviour {};

}  // namespace CoreTest
