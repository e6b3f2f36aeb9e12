/*
 * Keeps the loaded scenes and a queue of requests to load or unload them. A request only joins the
 * queue; processRequests() later takes the whole batch, finds a builder by scene name and builds
 * or unloads. Background loads stay queued from call to call while their preparation steps run,
 * and are built once activation is allowed. Building in Single mode first unloads the other
 * scenes, while the persistent scene is held apart and is not touched.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <charconv>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {
constexpr float kPreparedProgress = 0.9f; // the rest is the build, on activation
} // namespace

// Entries are searched in order of registration, so for a repeated name the first one wins.
void SceneManager::registerBuilder(std::string sceneName, SceneBuilder builder) {
    named_.emplace_back(std::move(sceneName), std::move(builder));
}

void SceneManager::registerNumbered(std::string prefix, SceneBuilder builder) {
    numbered_.emplace_back(std::move(prefix), std::move(builder));
}

// Exact names come before numbered ones. With the prefix "Level ", "Level 12" gives 12 and "Level
// 007" gives 7, while "Level " alone has no digits and does not match. The result points into the
// builder lists, so it holds only until the next registration.
SceneManager::Match SceneManager::match(std::string_view sceneName) const {
    for (const auto& [name, builder] : named_) {
        if (name == sceneName) return {&builder, -1};
    }
    for (const auto& [prefix, builder] : numbered_) {
        if (sceneName.size() <= prefix.size() || sceneName.substr(0, prefix.size()) != prefix) continue;
        std::string_view digits = sceneName.substr(prefix.size());
        // from_chars would accept a leading minus sign, so only plain digits are let through.
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        int number = 0;
        auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // A number too large for int sets err, and the search goes on to the next prefix.
        if (err == std::errc() && end == digits.data() + digits.size()) return {&builder, number};
    }
    return {};
}

bool SceneManager::hasBuilder(std::string_view sceneName) const { return match(sceneName).builder != nullptr; }

void SceneManager::load(std::string sceneName, LoadMode mode) {
    requests_.push_back({Request::Load, std::move(sceneName), mode, nullptr});
}

std::shared_ptr<SceneLoad> SceneManager::loadInBackground(std::string sceneName, LoadMode mode) {
    auto handle = std::make_shared<SceneLoad>();
    // Copied here, because the name is moved into the request below. The caller and the request
    // share this handle: the caller sets allowActivation and reads the progress.
    handle->sceneName = sceneName;
    handle->mode = mode;
    requests_.push_back({Request::Load, std::move(sceneName), mode, handle});
    return handle;
}

void SceneManager::unload(std::string sceneName) {
    // The mode is only a filler; unloading does not read it.
    requests_.push_back({Request::Unload, std::move(sceneName), LoadMode::Additive, nullptr});
}

const std::string& SceneManager::activeSceneName() const {
    // Gives the returned reference something lasting to refer to when no scene is active.
    static const std::string none;
    return active_ ? active_->name_ : none;
}

// Returns the first match in load order, or null. The persistent scene is not in this list, so it
// is not found by name.
Scene* SceneManager::find(std::string_view sceneName) const {
    for (const auto& s : scenes_) {
        if (s->name_ == sceneName) return s.get();
    }
    return nullptr;
}

Scene& SceneManager::persistent() {
    // Made on first use. Scene's constructor is private to its friends, so make_unique could not
    // call it.
    if (!persistent_) persistent_.reset(new Scene(engine_, "DontDestroyOnLoad"));
    return *persistent_;
}

void SceneManager::unloadNow(Scene& scene) {
    // Copy: destroying roots edits the list.
    std::vector<Object*> roots = scene.roots_;
    for (Object* root : roots) engine_.destroyNow(*root);
    // Runs while the scene still exists; the Scene itself is erased only afterwards.
    engine_.collectGraveyard();
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    bool wasActive = active_ == &scene;
    if (it != scenes_.end()) scenes_.erase(it);
    // The oldest scene still loaded takes over, or none if the list is empty.
    if (wasActive) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneManager::build(std::string_view sceneName, LoadMode mode) {
    Match m = match(sceneName);
    // Checked before anything is unloaded, so an unknown name leaves the current scenes in place.
    if (!m.builder) {
        engine_.error("no scene is called \"" + std::string(sceneName) + "\"");
        return;
    }
    if (mode == LoadMode::Single) {
        while (!scenes_.empty()) unloadNow(*scenes_.back());
        // The layers the scenes before set are theirs; a panel loaded on top keeps them.
        engine_.physics().resetLayers();
    }
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(engine_, std::string(sceneName))));
    Scene* scene = scenes_.back().get();
    // An additive scene becomes active only when there is no active scene.
    if (mode == LoadMode::Single || !active_) active_ = scene;

    // Saved and put back after the build, so a build started inside another one returns to the
    // outer scene.
    Scene* outer = engine_.buildScene_;
    engine_.buildScene_ = scene;
    {
        Engine::BuildScope scope(engine_);
        m.builder->build(*scene, m.number);
        engine_.buildScene_ = outer;
        // With 10 roots and 30 pooled copies, room is made for 40.
        scene->roots_.reserve(scene->roots_.size() + scene->pooledCopies_);
    }
}

void SceneManager::loadNow(std::string_view sceneName, LoadMode mode) { build(sceneName, mode); }

bool SceneManager::processRequests() {
    if (requests_.empty()) return false;
    bool changed = false;
    // Requests made by the builders themselves wait for the next frame.
    std::vector<Request> batch;
    // Swapping leaves requests_ empty, so a builder can add requests while the batch is walked
    // without disturbing the loop.
    batch.swap(requests_);
    std::vector<Request> keep;
    for (auto& r : batch) {
        if (r.kind == Request::Unload) {
            if (Scene* s = find(r.sceneName)) {
                unloadNow(*s);
                changed = true;
            } else {
                engine_.error("cannot unload \"" + r.sceneName + "\": it is not loaded");
            }
            continue;
        }
        if (!r.background) {
            build(r.sceneName, r.mode);
            changed = true;
            continue;
        }
        if (!r.prepared) {
            if (!r.listed) {
                Match m = match(r.sceneName);
                // Asked for once, on the first call that meets this request; the list is then kept
                // with it.
                if (m.builder && m.builder->prepare) r.steps = m.builder->prepare(m.number);
                r.listed = true;
            }
            // One step per call. With four steps the progress goes 0.225, 0.45, 0.675, 0.9. With
            // none it is 0.9 straight away, but the build still waits for a later call.
            if (r.stepsDone < r.steps.size()) r.steps[r.stepsDone++]();
            r.prepared = r.stepsDone == r.steps.size();
            const float done = r.steps.empty() ? 1.f : float(r.stepsDone) / float(r.steps.size());
            r.background->progress = kPreparedProgress * done;
            // Releases whatever the steps captured, since they will not run again.
            if (r.prepared) r.steps.clear();
            keep.push_back(std::move(r));
            continue;
        }
        if (!r.background->allowActivation) {
            // Stays queued at full preparation and is looked at again on each call until
            // activation is allowed.
            keep.push_back(std::move(r));
            continue;
        }
        build(r.sceneName, r.mode);
        r.background->progress = 1.f;
        r.background->isDone = true;
        changed = true;
    }
    // Held-back loads go before anything requested meanwhile, in their order.
    keep.insert(keep.end(), std::make_move_iterator(requests_.begin()), std::make_move_iterator(requests_.end()));
    requests_ = std::move(keep);
    return changed;
}

} // namespace eng
