/*
 * Builds a mixer from its JSON description, converts between decibels and linear gain, and moves
 * group volumes over time. Parse reads groups, then exposed parameters, then snapshots, because
 * the later parts look up groups by name. Each group holds two volumes: transitions write
 * snapshotDb_, SetFloat writes overrideDb_, and the override wins while it is set.
 * TransitionToSnapshot records one step per group and Update advances them. Exposed parameters and
 * steps hold plain pointers into groups_, which only Parse adds to.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace Engine {

// Each 20 dB is a factor of ten: -20 gives 0.1 and 20 gives 10. At -80 the result is exactly 0,
// not the 0.0001 the formula would give.
float AudioMixerGroup::DecibelsToLinear(float db) {
    // Written as a negated comparison so that NaN is silent too.
    if (!(db > kSilenceDb)) return 0.0f;
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float AudioMixerGroup::LinearToDecibels(float linear) {
    // Catches zero, negative values and NaN before the logarithm, which would give minus infinity
    // or NaN.
    if (!(linear > 0.0f)) return kSilenceDb;
    return std::clamp(20.0f * std::log10(linear), kSilenceDb, kMaxDb);
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
    if (mixer_) mixer_->TransitionToSnapshot(*this, seconds);
}

namespace {

float ReadDb(const nlohmann::json& value, const std::string& what) {
    if (!value.is_number()) throw std::runtime_error(what + " is not a number");
    const double db = value.get<double>();
    if (!std::isfinite(db)) throw std::runtime_error(what + " is not finite");
    // Clamps while still a double, so a huge number such as 1e300 becomes 20 before it is narrowed
    // to float.
    return float(std::clamp(db, double(AudioMixerGroup::kSilenceDb), double(AudioMixerGroup::kMaxDb)));
}

}  // namespace

std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string name, std::string_view json) {
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    mixer->name_ = std::move(name);
    try {
        // Malformed text, a missing key and a value of the wrong type all throw here or below, and
        // end in the one catch with the checks' own errors.
        const auto doc = nlohmann::json::parse(json);
        const auto& groups = doc.at("groups");
        if (!groups.is_array() || groups.empty()) throw std::runtime_error("no groups");
        for (const auto& g : groups) {
            const std::string groupName = g.at("name").get<std::string>();
            // "/" joins the names in a group's path, so a name containing it would make paths
            // ambiguous.
            if (groupName.empty() || groupName.find('/') != std::string::npos)
                throw std::runtime_error("bad group name \"" + groupName + "\"");
            if (mixer->FindGroup(groupName)) throw std::runtime_error("group \"" + groupName + "\" twice");
            std::shared_ptr<AudioMixerGroup> parent;
            if (g.contains("parent")) {
                const std::string parentName = g.at("parent").get<std::string>();
                // Searches the list itself rather than calling FindGroup because the child needs
                // shared ownership of its parent. Only groups already added can be found, so the
                // tree has no cycles and the recursion in Gain() ends.
                auto it = std::find_if(mixer->groups_.begin(), mixer->groups_.end(),
                                       [&](const auto& p) { return p->name() == parentName; });
                if (it == mixer->groups_.end())
                    throw std::runtime_error("group \"" + groupName + "\": unknown parent \"" + parentName + "\"");
                parent = *it;
            } else if (!mixer->groups_.empty()) {
                // Only the first group may go without a parent, which leaves exactly one root.
                throw std::runtime_error("group \"" + groupName + "\" has no parent");
            }
            const float db = g.contains("volume") ? ReadDb(g.at("volume"), "volume of " + groupName) : 0.0f;
            mixer->groups_.push_back(std::make_shared<AudioMixerGroup>(groupName, parent, db));
        }
        if (doc.contains("exposed")) {
            for (const auto& [parameter, target] : doc.at("exposed").items()) {
                AudioMixerGroup* group = mixer->FindGroup(target.get<std::string>());
                if (!group) throw std::runtime_error("exposed \"" + parameter + "\": unknown group");
                // Two parameters may name the same group; they then share its one override, and
                // clearing either clears it for both.
                mixer->exposed_.emplace(parameter, group);
            }
        }
        if (doc.contains("snapshots")) {
            for (const auto& s : doc.at("snapshots")) {
                const std::string snapshotName = s.at("name").get<std::string>();
                if (mixer->FindSnapshot(snapshotName))
                    throw std::runtime_error("snapshot \"" + snapshotName + "\" twice");
                std::map<std::string, float> volumes;
                if (s.contains("volumes")) {
                    for (const auto& [groupName, db] : s.at("volumes").items()) {
                        if (!mixer->FindGroup(groupName))
                            throw std::runtime_error("snapshot \"" + snapshotName + "\": unknown group \"" + groupName +
                                                     "\"");
                        volumes[groupName] = ReadDb(db, "snapshot \"" + snapshotName + "\" volume");
                    }
                }
                // The snapshot keeps a plain pointer to the mixer that owns it, so it must not be
                // used after the mixer is gone.
                mixer->snapshots_.push_back(
                    std::make_unique<AudioMixerSnapshot>(mixer.get(), snapshotName, std::move(volumes)));
            }
        }
    } catch (const std::exception& e) {
        Debug::LogError("AudioMixer " + mixer->name_ + ": " + e.what());
        return nullptr;
    }
    // The first snapshot replaces the "volume" of the groups it names: a group declared at -10
    // with 0 in that snapshot starts at 0.
    if (!mixer->snapshots_.empty()) mixer->TransitionToSnapshot(*mixer->snapshots_.front(), 0.0f);
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::LoadFromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("AudioMixer: cannot open " + path.string());
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(path.stem().string(), text.str());
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view groupName) const {
    for (const auto& g : groups_)
        if (g->name() == groupName) return g.get();
    return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    if (subPath.empty()) return found;
    for (const auto& g : groups_) {
        const std::string_view path = g->path();
        // The match must begin at a name boundary: "BGM" finds "Master/BGM", where index 10 - 3 -
        // 1 = 6 is the "/", but not "Master/XBGM". The size test comes first so that this index
        // cannot wrap below zero.
        if (path == subPath ||
            (path.size() > subPath.size() && path.ends_with(subPath) && path[path.size() - subPath.size() - 1] == '/'))
            found.push_back(g);
    }
    return found;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view snapshotName) const {
    for (const auto& s : snapshots_)
        if (s->name() == snapshotName) return s.get();
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto it = exposed_.find(parameter);
    // NaN is refused because clamping would let it through; infinities simply clamp to a limit.
    if (it == exposed_.end() || std::isnan(decibels)) return false;
    // Transitions keep moving snapshotDb_ underneath, so ClearFloat returns the group to where the
    // snapshots have it by then, not to its volume before the override.
    it->second->overrideDb_ = std::clamp(decibels, AudioMixerGroup::kSilenceDb, AudioMixerGroup::kMaxDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    decibels = it->second->volumeDb();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    it->second->overrideDb_.reset();
    return true;
}

std::vector<std::string> AudioMixer::ExposedParameters() const {
    std::vector<std::string> names;
    for (const auto& [parameter, group] : exposed_) names.push_back(parameter);
    return names;
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds) {
    // Group names could match in another mixer, so ownership is compared by address.
    if (snapshot.audioMixer() != this) return;
    // Groups that only the replaced transition was moving stay at the volume they had reached.
    transition_.clear();
    for (const auto& [groupName, db] : snapshot.volumes())
        if (AudioMixerGroup* g = FindGroup(groupName)) transition_.push_back(Step{g, g->snapshotDb_, db});
    elapsed_ = 0;
    // Negative, NaN and infinite times all become 0, an immediate change.
    duration_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    // With a duration of 0 this applies the targets and ends the transition at once; otherwise it
    // leaves the volumes at their start.
    Update(0.0);
    // Its first step comes in the next frame, not at the resting loop's next tick.
    if (IsTransitioning())
        if (Runtime* runtime = Runtime::Current()) runtime->RequestFrame();
}

void AudioMixer::Update(double deltaSeconds) {
    if (transition_.empty()) return;
    // A negative or NaN step is ignored, so a transition cannot run backwards.
    if (deltaSeconds > 0) elapsed_ += deltaSeconds;
    const double t = duration_ > 0 ? std::min(1.0, elapsed_ / duration_) : 1.0;
    // Computed from the stored start each time, so rounding does not build up: from 0 to -20 dB,
    // half the time gives -10.
    for (const Step& s : transition_) s.group->snapshotDb_ = float(s.from + (s.to - s.from) * t);
    if (t >= 1.0) transition_.clear();
}

}  // namespace Engine
