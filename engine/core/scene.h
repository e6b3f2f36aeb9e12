// Scenes: named sets of root objects, made by builders registered by scene name.
// Loads and unloads are requested at any time and carried out at the end of the frame.
//
//   engine.scenes().registerBuilder("Level", buildLobby);
//   engine.scenes().registerNumbered("Level ", buildLevel);   // "Level 12" -> number 12
//   engine.scenes().load("Level 12");
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;
class Object;

class Scene {
public:
    const std::string& name() const { return name_; }
    const std::vector<Object*>& roots() const { return roots_; }
    // Objects made here go straight into this scene (also during its build).
    Object* createObject(std::string objectName, Object* parent = nullptr);

private:
    friend class Engine;
    friend class SceneManager;
    friend class Object;
    Scene(Engine& engine, std::string sceneName) : engine_(&engine), name_(std::move(sceneName)) {}

    Engine* engine_;
    std::string name_;
    std::vector<Object*> roots_;
    // Copies in this scene's object pools: each may become a root when taken, so the
    // root list keeps room for them all and taking one allocates nothing.
    size_t pooledCopies_ = 0;
};

enum class LoadMode { Single, Additive };

// A load in the background: progress climbs with the builder's preparation steps to
// 0.9 when the scene is ready and waits there while allowActivation is false; it is 1
// once the scene is built.
struct SceneLoad {
    std::string sceneName;
    LoadMode mode = LoadMode::Single;
    bool allowActivation = true;
    float progress = 0.f;
    bool isDone = false;
};

struct SceneBuilder {
    // Makes the scene's objects; `number` is the N of a numbered scene, else -1.
    std::function<void(Scene& scene, int number)> build;
    // Optional work before activation (reading files, making meshes and pictures) while
    // the load is in the background: the steps it lists run one a frame, in order.
    std::function<std::vector<std::function<void()>>(int number)> prepare;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void registerBuilder(std::string sceneName, SceneBuilder builder);
    void registerBuilder(std::string sceneName, std::function<void(Scene&, int)> build) {
        registerBuilder(std::move(sceneName), SceneBuilder{std::move(build), {}});
    }
    // One builder for "<prefix><N>" with N a non-negative whole number.
    void registerNumbered(std::string prefix, SceneBuilder builder);
    void registerNumbered(std::string prefix, std::function<void(Scene&, int)> build) {
        registerNumbered(std::move(prefix), SceneBuilder{std::move(build), {}});
    }
    bool hasBuilder(std::string_view sceneName) const;

    // Requests, carried out at the end of the frame.
    void load(std::string sceneName, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoad> loadInBackground(std::string sceneName, LoadMode mode = LoadMode::Single);
    void unload(std::string sceneName);

    // Carries out a load now; for tests and start-up, never while the frame runs.
    void loadNow(std::string_view sceneName, LoadMode mode = LoadMode::Single);

    const std::string& activeSceneName() const;
    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene* scene) { active_ = scene; }
    Scene* find(std::string_view sceneName) const;
    const std::vector<std::unique_ptr<Scene>>& loaded() const { return scenes_; }
    // Holds the objects that survive scene loads.
    Scene& persistent();

    // Called by the frame loop at its flush point; true when a scene was built or unloaded.
    bool processRequests();

private:
    friend class Engine;
    struct Match {
        const SceneBuilder* builder = nullptr;
        int number = -1;
    };
    Match match(std::string_view sceneName) const;
    void build(std::string_view sceneName, LoadMode mode);
    void unloadNow(Scene& scene);

    Engine& engine_;
    std::vector<std::pair<std::string, SceneBuilder>> named_;
    std::vector<std::pair<std::string, SceneBuilder>> numbered_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;

    struct Request {
        enum Kind { Load, Unload } kind;
        std::string sceneName;
        LoadMode mode;
        std::shared_ptr<SceneLoad> background;
        bool prepared = false;
        bool listed = false; // the preparation steps have been asked for
        std::vector<std::function<void()>> steps;
        size_t stepsDone = 0;
    };
    std::vector<Request> requests_;
};

} // namespace eng
