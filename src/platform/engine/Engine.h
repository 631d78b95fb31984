// The engine: owns the scene objects, runs the frame, the routines, the messages and the scenes.
//
// One frame, in order:
//   1. time: read the clock once; frame time, scaled game time and real time follow from it
//   2. UI pointer: taps on buttons (press and release on the same button) run its listeners
//   3. Start for every active behaviour that has not started yet
//   4. Update for every active, started behaviour
//   5. routines whose wait is over run their next step
//   6. frame hooks (systems such as the framework's delayed actions)
//   7. drawing: the UI widgets, then every active behaviour's OnGUI, then the widgets marked
//      `overGui`
//   8. end of frame: due delayed destroys, then every object marked destroyed is freed,
//      then a queued scene change is applied, then the input's per-frame edges are cleared
// Destroying is deferred: a destroyed object is skipped at once and freed in step 8, after
// routines and hooks ran, so nothing in the same frame sees freed memory.
//
// Every hook, listener, message handler and routine step runs behind an exception boundary:
// an escaping exception is logged with the behaviour's name and ends only that call.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace fd {

class Renderer;
class UiSystem;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// A system that runs once per frame after the routines (step 6).
class FrameHook {
  public:
    virtual ~FrameHook() = default;
    virtual void OnFrame() = 0;
};

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
  public:
    explicit Engine(const Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- time, input, drawing ---
    // How long a new scene takes to come up, cross-fading from the picture of the scene
    // before it (out of black where the renderer kept none). Drawn only: no timing waits on it.
    static constexpr double kSceneFadeSeconds = 0.25;
    const Time& time() const { return time_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Gui& gui() { return gui_; }
    void SetRenderer(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }
    Color clearColor{0.05f, 0.05f, 0.08f, 1.0f};

    // --- objects ---
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Marks the object and its descendants destroyed (freed at the end of the frame).
    // With a delay, that happens at the end of the first frame at least `delaySeconds` of
    // scaled game time later.
    void Destroy(GameObject& object, double delaySeconds = 0.0);
    // Keeps the object's root alive across scene changes.
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Resolve(std::uint32_t index, std::uint32_t generation) const;
    // Root objects in creation order (persistent ones included).
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // Every live object whose path ends with the slash-separated names of `path`.
    std::vector<GameObject*> FindAll(std::string_view path) const;
    // Calls f for every live object, parents before children, in creation order.
    void ForEachObject(const std::function<void(GameObject&)>& f) const;
    std::size_t ObjectCount() const { return liveObjects_; }

    // --- scenes ---
    void RegisterScene(std::string name, SceneBuilder build);
    // Loads a registered scene: every object not kept across scene changes is destroyed, the
    // scene's objects are built, then every new behaviour's Awake runs (all of them before any
    // Start). Inside a frame the change waits for the end of the frame; asked for while
    // another change is applied (from an Awake), it follows right after that one.
    void LoadScene(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    bool HasScene(std::string_view name) const;
    // Called after a scene was built and its creation hooks ran.
    void SetSceneLoadedCallback(std::function<void(const std::string&)> callback) {
        sceneLoaded_ = std::move(callback);
    }

    // While a batch is open, behaviours added to objects wait for their Awake; closing the
    // outermost batch runs the waiting ones in the order they were added, skipping those
    // whose object was destroyed meanwhile (a scene being loaded awakens its own at the end).
    // Scene files are built in a batch, so their settings are in place before any Awake.
    void BeginAwakeBatch() { ++awakeBatch_; }
    void EndAwakeBatch();

    // --- messages ---
    // Delivers the named message to every behaviour on the object that answers it. In the
    // require-a-receiver mode, no answer logs an error naming the object and the message.
    // Returns whether some behaviour answered.
    bool SendMessage(GameObject& object, std::string_view message, const std::any& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // --- routines and hooks ---
    void StartRoutine(Behaviour& owner, Routine routine);
    std::size_t RoutineCount() const { return routines_.size(); }
    void AddFrameHook(FrameHook* hook);
    void RemoveFrameHook(FrameHook* hook);
    // Runs whenever a finger or the mouse taps a button (not for Button::Click from code),
    // before the button's listeners: the click sound.
    void SetTapHook(std::function<void()> hook) { tapHook_ = std::move(hook); }
    const std::function<void()>& tapHook() const { return tapHook_; }

    // --- the frame ---
    void Frame();
    bool inFrame() const { return inFrame_; }
    // Runs every behaviour's OnApplicationQuit, then frees every object.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Runs f behind the exception boundary; an escaping exception is logged as
    // "<where> of <behaviour>: <what>" and swallowed. Returns false if it threw.
    template <class F>
    bool Guard(std::string_view where, const Behaviour* who, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            LogFailure(where, who, e.what());
        } catch (...) {
            LogFailure(where, who, "unknown exception");
        }
        return false;
    }

  private:
    friend class GameObject;
    friend class Behaviour;
    friend class ObjectRef;

    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
    };
    struct ActiveRoutine {
        Routine::Handle handle;
        ObjectRef owner;
        Behaviour* behaviour;
        double resumeAt;
        std::uint64_t resumeFrame;
        WaitKind kind;
        bool done;
    };
    struct DelayedDestroy {
        ObjectRef object;
        double at;
    };

    void RegisterBehaviour(Behaviour& b);
    void Awaken(Behaviour& b);
    // Awakens the waiting behaviours in the order they were added, skipping those whose
    // object was destroyed meanwhile.
    void AwakenPending();
    void NotifyActiveChanged(GameObject& object);
    void UpdateActiveState(Behaviour& b);
    void MarkDestroyed(GameObject& object);
    void FreeDestroyed();
    void ApplySceneChange();
    void BuildScene(const std::string& name);
    void RunRoutines();
    // Runs the routine's step; returns false when the routine is over.
    bool Step(ActiveRoutine& r);
    void Schedule(ActiveRoutine& r);
    void DrawUi();
    void LogFailure(std::string_view where, const Behaviour* who, std::string_view what);

    const Clock& clock_;
    double startReal_ = 0.0;
    double lastReal_ = 0.0;
    Time time_;
    Input input_;
    Renderer* renderer_ = nullptr;
    // Seconds left of the fade a new scene comes up with.
    double curtain_ = 0.0;
    // The renderer that drew the last frame (none: that frame was not drawn), and the one
    // that kept it as the old picture of the fade running now.
    Renderer* drewLastFrame_ = nullptr;
    Renderer* keptFrame_ = nullptr;
    Gui gui_;
    std::unique_ptr<UiSystem> ui_;

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<GameObject*> pendingFree_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<ActiveRoutine> routines_;
    std::vector<FrameHook*> hooks_;
    std::function<void()> tapHook_;
    std::size_t liveObjects_ = 0;
    bool anyDestroyed_ = false;

    std::unordered_map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool sceneChangePending_ = false;
    bool buildingScene_ = false;
    int awakeBatch_ = 0;
    bool applyingScene_ = false;
    static constexpr int kMaxChainedSceneChanges = 16;
    std::vector<Behaviour*> pendingAwake_;
    std::function<void(const std::string&)> sceneLoaded_;

    bool inFrame_ = false;
    bool quitRequested_ = false;
};

}  // namespace fd
