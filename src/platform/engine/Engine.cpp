/*
 * Owns the game objects and drives them frame by frame. Objects live in numbered slots whose
 * generation tells an old reference from a new occupant. Destroying only marks an object;
 * FreeDestroyed later runs OnDestroy and releases the slot, so pointers held during a frame stay
 * usable until its end. Frame fixes the order: time, pointer input, Start, Update, routines,
 * hooks, drawing, then destruction and any scene change. Behaviour hooks can create objects,
 * behaviours and routines while the lists are being walked, so those loops go by index and read
 * the size again at each turn.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Ui.h"
#include "platform/engine/UiSystem.h"

namespace fd {

namespace {
// Waits end when the clock reaches their deadline; the tolerance absorbs the rounding of
// adding many frame times together.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

GameObject* ObjectRef::Get() const {
    return engine_ != nullptr ? engine_->Resolve(index_, generation_) : nullptr;
}

Engine::Engine(const Clock& clock)
    : clock_(clock), gui_(nullptr), ui_(std::make_unique<UiSystem>(*this)) {
    // Both start from the same reading, so the first frame's step is the time since the engine was
    // built.
    startReal_ = lastReal_ = clock_.Now();
    slots_.reserve(1024);
    behaviours_.reserve(1024);
    routines_.reserve(256);
    pendingFree_.reserve(256);
}

Engine::~Engine() {
    // Routine frames go first, while the objects their locals may refer to still exist.
    for (ActiveRoutine& r : routines_) {
        if (r.handle) r.handle.destroy();
    }
    routines_.clear();
    // OnDestroy runs for every object still alive, so nothing keeps a reference into a
    // dead engine.
    for (std::size_t i = 0; i < roots_.size(); ++i) MarkDestroyed(*roots_[i]);
    FreeDestroyed();
}

void Engine::SetRenderer(Renderer* renderer) {
    renderer_ = renderer;
    gui_.SetRenderer(renderer);
}

// --- objects ---

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    // Freed slots are reused before the table grows. The slot keeps the generation FreeDestroyed
    // raised, so references to its former object do not resolve to this one.
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object.reset(new GameObject(this, std::move(name), index, slot.generation));
    GameObject& o = *slot.object;
    // Under a parent already marked destroyed the new object becomes a root instead, since the
    // parent's subtree has been marked and would not take it along.
    if (parent != nullptr && !parent->destroyed_) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.activeInHierarchy_ = parent->activeInHierarchy_;
    } else {
        roots_.push_back(&o);
    }
    ++liveObjects_;
    return o;
}

// An object counts as gone from the moment it is marked, even though its memory lasts until
// FreeDestroyed. The generation check catches a slot that has since been given to another object.
GameObject* Engine::Resolve(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    if (s.generation != generation || !s.object || s.object->destroyed_) return nullptr;
    return s.object.get();
}

void Engine::Destroy(GameObject& object, double delaySeconds) {
    if (object.destroyed_) return;
    if (delaySeconds > 0.0) {
        // The deadline is in game time, so it stands still while the time scale is 0. A reference
        // is stored rather than a pointer because the object may be destroyed earlier by other
        // means.
        delayedDestroys_.push_back({object.ref(), time_.time_ + delaySeconds});
        return;
    }
    MarkDestroyed(object);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_ != nullptr) root = root->parent_;
    // The flag goes on the root because BuildScene looks only at roots: keeping a child means
    // keeping the whole tree it belongs to.
    root->persistent_ = true;
}

// Marks a whole subtree, each parent entering pendingFree_ ahead of its children; FreeDestroyed
// relies on that order. The flag is set before any hook runs, so a hook that destroys the same
// object again returns at once.
void Engine::MarkDestroyed(GameObject& object) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    for (const auto& b : object.behaviours_) UpdateActiveState(*b);
    for (GameObject* c : object.children_) MarkDestroyed(*c);
    pendingFree_.push_back(&object);
    anyDestroyed_ = true;
}

void Engine::FreeDestroyed() {
    while (anyDestroyed_) {
        anyDestroyed_ = false;
        // OnDestroy may destroy more objects; they are picked up by the next pass.
        const std::size_t n = pendingFree_.size();
        for (std::size_t i = 0; i < n; ++i) {
            GameObject* o = pendingFree_[i];
            for (std::size_t k = 0; k < o->behaviours_.size(); ++k) {
                Behaviour* b = o->behaviours_[k].get();
                if (b->awoken_) Guard("OnDestroy", b, [b] { b->OnDestroy(); });
            }
        }
        // These lists must be cleaned before the slots are reset, as the tests read the objects
        // about to be freed.
        std::erase_if(behaviours_, [](const Behaviour* b) { return b->object_->destroyed_; });
        for (ActiveRoutine& r : routines_) {
            if (!r.done && !r.owner.Alive()) {
                r.handle.destroy();
                r.handle = {};
                r.done = true;
            }
        }
        std::erase_if(routines_, [](const ActiveRoutine& r) { return r.done; });
        std::erase_if(roots_, [](const GameObject* o) { return o->destroyed_; });
        for (std::size_t i = 0; i < n; ++i) {
            GameObject* o = pendingFree_[i];
            // Only a surviving parent needs its list of children corrected; one that is destroyed
            // too goes away with its list.
            if (o->parent_ != nullptr && !o->parent_->destroyed_) {
                std::erase(o->parent_->children_, o);
            }
        }
        // Free children before parents: they were marked after them.
        for (std::size_t i = n; i-- > 0;) {
            const std::uint32_t index = pendingFree_[i]->index_;
            Slot& slot = slots_[index];
            slot.object.reset();
            // A reference made with generation 3 stops resolving here, as the slot now says 4.
            ++slot.generation;
            freeSlots_.push_back(index);
            --liveObjects_;
        }
        pendingFree_.erase(pendingFree_.begin(),
                           pendingFree_.begin() + static_cast<std::ptrdiff_t>(n));
        if (!pendingFree_.empty()) anyDestroyed_ = true;
    }
}

// Matches a path by its end: "Panel/Title" finds every Title whose parent is named Panel, however
// deep that Panel sits. Names are compared from the last part upward, and an object with too few
// ancestors does not match. An empty path is one empty part, so it finds only objects with an
// empty name.
std::vector<GameObject*> Engine::FindAll(std::string_view path) const {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    std::vector<GameObject*> found;
    ForEachObject([&](GameObject& o) {
        const GameObject* at = &o;
        for (std::size_t i = parts.size(); i-- > 0;) {
            if (at == nullptr || at->name() != parts[i]) return;
            at = at->parent();
        }
        found.push_back(&o);
    });
    return found;
}

// Visits parents before their children and skips destroyed subtrees whole. The walk iterates over
// roots_ directly, so f must not create root objects.
void Engine::ForEachObject(const std::function<void(GameObject&)>& f) const {
    struct Walk {
        static void Visit(GameObject& o, const std::function<void(GameObject&)>& f) {
            if (o.destroyed()) return;
            f(o);
            for (GameObject* c : o.children()) Visit(*c, f);
        }
    };
    for (GameObject* r : roots_) Walk::Visit(*r, f);
}

// --- behaviours ---

void Engine::RegisterBehaviour(Behaviour& b) {
    behaviours_.push_back(&b);
    // While a scene is built or a batch is open, Awake waits, so that it can find behaviours added
    // later in the same build.
    if (buildingScene_ || awakeBatch_ > 0) {
        pendingAwake_.push_back(&b);
    } else {
        Awaken(b);
    }
}

void Engine::Awaken(Behaviour& b) {
    // Set before the hook runs: UpdateActiveState ignores behaviours that are not awoken, and
    // AwakenPending uses the flag to avoid a second Awake.
    b.awoken_ = true;
    Guard("Awake", &b, [&b] { b.Awake(); });
    UpdateActiveState(b);
}

// Calls OnEnable or OnDisable only when the state differs from the last one reported. wasActive_
// is updated before the hook, so a hook that switches its own object off gets a matching nested
// OnDisable rather than a repeated OnEnable.
void Engine::UpdateActiveState(Behaviour& b) {
    if (!b.awoken_) return;
    const bool now = b.IsActive();
    if (now == b.wasActive_) return;
    b.wasActive_ = now;
    if (now) {
        Guard("OnEnable", &b, [&b] { b.OnEnable(); });
    } else {
        Guard("OnDisable", &b, [&b] { b.OnDisable(); });
    }
}

void Engine::NotifyActiveChanged(GameObject& object) {
    for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
        UpdateActiveState(*object.behaviours_[i]);
    }
}

// --- scenes ---

void Engine::RegisterScene(std::string name, SceneBuilder build) {
    scenes_[std::move(name)] = std::move(build);
}

bool Engine::HasScene(std::string_view name) const {
    return scenes_.count(std::string(name)) != 0;
}

void Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("LoadScene: no scene named \"" + std::string(name) + "\"");
        return;
    }
    // Only the latest request is kept: two calls in one frame load the second scene. Within a
    // frame the change waits for the end of Frame; outside one it is applied before this call
    // returns.
    pendingScene_ = std::string(name);
    sceneChangePending_ = true;
    // A change asked for while another is applied (from an Awake, say) is picked up by the
    // running change once it is done.
    if (!inFrame_ && !applyingScene_) ApplySceneChange();
}

void Engine::ApplySceneChange() {
    if (applyingScene_) return;
    applyingScene_ = true;
    // Each scene's creation hooks may ask for the next one; a chain that does not settle is
    // cut here and carries on at the end of the next frame.
    for (int chained = 0; sceneChangePending_; ++chained) {
        // The pending flag is still set at this point, which is what makes the next Frame take the
        // chain up again.
        if (chained == kMaxChainedSceneChanges) {
            Log::Error("LoadScene: more than " + std::to_string(kMaxChainedSceneChanges) +
                       " scene changes in a row; \"" + pendingScene_ +
                       "\" waits for the next frame");
            break;
        }
        // Cleared before the build, so a request made during it sets the flag again and the loop
        // goes round once more.
        sceneChangePending_ = false;
        const std::string name = pendingScene_;  // a copy: the build may ask for another
        BuildScene(name);
    }
    applyingScene_ = false;
}

void Engine::BuildScene(const std::string& name) {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (!roots_[i]->persistent_) MarkDestroyed(*roots_[i]);
    }
    // The old scene is fully gone, its OnDestroy hooks included, before the first object of the
    // new one is created.
    FreeDestroyed();
    activeScene_ = name;
    curtain_ = kSceneFadeSeconds;
    // The picture on screen now is the old one the new scene cross-fades from; it is kept
    // only by the renderer that drew it, and only if it was drawn at all.
    keptFrame_ = drewLastFrame_ != nullptr && drewLastFrame_ == renderer_ && renderer_->KeepFrame()
                     ? renderer_
                     : nullptr;
    buildingScene_ = true;
    // A copy, so that a builder registering a scene under its own name does not replace the
    // function while it runs.
    const SceneBuilder build = scenes_[name];
    Guard("building scene \"" + name + "\"", nullptr, [&] { build(*this); });
    buildingScene_ = false;
    // Every behaviour of the scene exists now; only then do the creation hooks run.
    AwakenPending();
    if (sceneLoaded_) sceneLoaded_(name);
}

void Engine::EndAwakeBatch() {
    // Batches nest; only the end of the outermost one releases the waiting Awakes, and during a
    // scene build BuildScene does that itself.
    if (awakeBatch_ > 0) --awakeBatch_;
    if (awakeBatch_ > 0 || buildingScene_) return;
    AwakenPending();
}

void Engine::AwakenPending() {
    std::vector<Behaviour*> awake;
    // The list is taken away first, because an Awake may open a batch of its own and add to
    // pendingAwake_ during this loop.
    awake.swap(pendingAwake_);
    for (Behaviour* b : awake) {
        if (!b->awoken_ && !b->object_->destroyed_) Awaken(*b);
    }
}

// --- messages ---

bool Engine::SendMessage(GameObject& object, std::string_view message, const std::any& arg,
                         SendMessageOptions options) {
    bool answered = false;
    if (!object.destroyed_) {
        for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
            // The call stands left of ||, so every behaviour gets the message even after one has
            // answered.
            answered = object.behaviours_[i]->ReceiveMessage(message, arg) || answered;
        }
    }
    if (!answered && options == SendMessageOptions::RequireReceiver) {
        Log::Error("SendMessage \"" + std::string(message) + "\" has no receiver on object \"" +
                   object.Path() + "\"");
    }
    return answered;
}

// --- routines ---

void Engine::StartRoutine(Behaviour& owner, Routine routine) {
    // Release hands over the coroutine frame, so from here each path must either store the handle
    // or destroy it. The routine runs up to its first wait before this call returns.
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (owner.object_ == nullptr || owner.object_->destroyed_) {
        h.destroy();
        return;
    }
    routines_.push_back({h, owner.objectRef(), &owner, 0.0, 0, WaitKind::None, false});
    if (!Step(routines_.back())) {
        // The step may have started other routines behind this one: drop this record by its
        // handle, not by its place in the list.
        const auto it = std::find_if(routines_.begin(), routines_.end(),
                                     [h](const ActiveRoutine& r) { return r.handle == h; });
        if (it != routines_.end()) routines_.erase(it);
        h.destroy();
    }
}

// Resumes the routine once and returns false when it has finished or thrown; the caller then
// destroys the handle. The wait is cleared first so that an earlier request is not scheduled
// again.
bool Engine::Step(ActiveRoutine& r) {
    Routine::Handle h = r.handle;
    Behaviour* b = r.behaviour;
    h.promise().wait = {};
    h.resume();
    // `r` may have moved if the step started another routine: find it again by handle.
    if (h.promise().error) {
        const std::exception_ptr e = h.promise().error;
        h.promise().error = nullptr;
        Guard("routine step", b, [&] { std::rethrow_exception(e); });
        return false;
    }
    if (h.done()) return false;
    for (auto it = routines_.rbegin(); it != routines_.rend(); ++it) {
        if (it->handle == h) {
            Schedule(*it);
            break;
        }
    }
    return true;
}

// Turns the wait just asked for into a deadline: 2 game seconds asked for at time 10 end in the
// first frame whose time reaches 12. Real seconds ignore the time scale. The other kinds resume on
// the next frame.
void Engine::Schedule(ActiveRoutine& r) {
    const WaitRequest w = r.handle.promise().wait;
    r.kind = w.kind;
    switch (w.kind) {
        case WaitKind::GameSeconds:
            r.resumeAt = time_.time_ + w.amount;
            break;
        case WaitKind::RealSeconds:
            r.resumeAt = time_.realtime_ + w.amount;
            break;
        case WaitKind::Frames:
        case WaitKind::None:
            r.kind = WaitKind::Frames;
            r.resumeFrame = time_.frameCount_ + 1;
            break;
    }
}

// Finished records are only flagged inside the loop and erased after it, so indices hold while
// steps append new routines.
void Engine::RunRoutines() {
    bool anyDone = false;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        ActiveRoutine& r = routines_[i];
        if (r.done) continue;
        if (!r.owner.Alive()) {
            r.handle.destroy();
            r.handle = {};
            r.done = anyDone = true;
            continue;
        }
        bool due = false;
        switch (r.kind) {
            case WaitKind::GameSeconds:
                due = time_.time_ + kTimeEpsilon >= r.resumeAt;
                break;
            case WaitKind::RealSeconds:
                due = time_.realtime_ + kTimeEpsilon >= r.resumeAt;
                break;
            case WaitKind::Frames:
            case WaitKind::None:
                due = time_.frameCount_ >= r.resumeFrame;
                break;
        }
        if (!due) continue;
        if (!Step(r)) {
            // Looked up again by index, since a routine started during the step may have moved the
            // records and left r dangling.
            ActiveRoutine& again = routines_[i];
            again.handle.destroy();
            again.handle = {};
            again.done = anyDone = true;
        }
    }
    if (anyDone) std::erase_if(routines_, [](const ActiveRoutine& r) { return r.done; });
}

void Engine::AddFrameHook(FrameHook* hook) {
    hooks_.push_back(hook);
}
void Engine::RemoveFrameHook(FrameHook* hook) {
    std::erase(hooks_, hook);
}

// --- the frame ---

void Engine::Frame() {
    inFrame_ = true;
    const double now = clock_.Now();
    const double dt = std::max(0.0, now - lastReal_);
    lastReal_ = now;
    time_.unscaledDeltaTime_ = dt;
    // After a long stall game time advances by the capped step only, while the unscaled step and
    // realtime_ take in the whole gap.
    time_.deltaTime_ = std::min(dt, Time::kMaximumDeltaTime) * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    time_.realtime_ = now - startReal_;
    ++time_.frameCount_;

    ui_->ProcessPointer();

    // Every Start due runs before the first Update of the frame. A behaviour created during an
    // Update has not started yet, so it is passed over until the next frame.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ && b->awoken_ && b->IsActive()) {
            b->started_ = true;
            Guard("Start", b, [b] { b->Start(); });
        }
    }
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->IsActive()) Guard("Update", b, [b] { b->Update(); });
    }

    RunRoutines();

    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        FrameHook* h = hooks_[i];
        Guard("frame hook", nullptr, [h] { h->OnFrame(); });
    }

    DrawUi();

    if (!delayedDestroys_.empty()) {
        // Runs after drawing, so an object is still shown in the frame its delay ends. Emptying
        // the reference marks the entry for removal, whether or not the object was still there.
        for (DelayedDestroy& d : delayedDestroys_) {
            if (time_.time_ + kTimeEpsilon < d.at) continue;
            if (GameObject* o = d.object.Get()) MarkDestroyed(*o);
            d.object = {};
        }
        std::erase_if(delayedDestroys_,
                      [](const DelayedDestroy& d) { return d.object == ObjectRef{}; });
    }
    FreeDestroyed();
    if (sceneChangePending_) ApplySceneChange();
    input_.EndFrame();
    inFrame_ = false;
}

void Engine::DrawUi() {
    if (renderer_ != nullptr) {
        renderer_->BeginFrame(clearColor);
        ui_->Draw(*renderer_, false);
    }
    // OnGUI comes between the two interface passes, so the second is drawn over it. It runs
    // without a renderer as well.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->started_ || !b->IsActive()) continue;
        gui_.Reset();
        Guard("OnGUI", b, [this, b] { b->OnGUI(gui_); });
    }
    if (renderer_ != nullptr) {
        ui_->Draw(*renderer_, true);
        // A new scene comes up over the first frames it is shown, the old picture fading out
        // over it (or black, where there is none). Drawing only: the scene runs, and takes
        // taps, from its first frame.
        if (curtain_ > 0.0) {
            const auto t = static_cast<float>(std::min(curtain_ / kSceneFadeSeconds, 1.0));
            // Smoothstep: opaque at t = 1, about 0.16 at t = 0.25, and level at both ends, so the
            // fade starts and stops gently.
            const float a = t * t * (3.0f - 2.0f * t);
            const bool crossFaded = keptFrame_ == renderer_ && renderer_->DrawKeptFrame(a);
            if (!crossFaded) {
                renderer_->FillRect({0.0f, 0.0f, kCanvasWidth, kCanvasHeight},
                                    {0.0f, 0.0f, 0.0f, a});
            }
        }
        renderer_->EndFrame();
    }
    drewLastFrame_ = renderer_;
    // Lowered after drawing, so a new scene's first frame is fully covered. Unscaled time lets the
    // fade finish even when the game is paused.
    curtain_ = std::max(0.0, curtain_ - time_.unscaledDeltaTime());
}

void Engine::Quit() {
    // All quit hooks run before anything is marked, so each still finds the other objects. After
    // that even persistent roots are destroyed.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->awoken_ && !b->object_->destroyed_) {
            Guard("OnApplicationQuit", b, [b] { b->OnApplicationQuit(); });
        }
    }
    for (std::size_t i = 0; i < roots_.size(); ++i) MarkDestroyed(*roots_[i]);
    FreeDestroyed();
    delayedDestroys_.clear();
}

// Builds a line such as: Update of Door on "Hall": bad index. Scene builders and frame hooks pass
// no behaviour, which leaves just the place and the message.
void Engine::LogFailure(std::string_view where, const Behaviour* who, std::string_view what) {
    std::string line(where);
    if (who != nullptr) {
        line += " of " + who->TypeName();
        if (who->object_ != nullptr) line += " on \"" + who->object_->Path() + "\"";
    }
    line += ": ";
    line += what;
    Log::Error(line);
}

}  // namespace fd
