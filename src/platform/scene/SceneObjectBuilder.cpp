/*
 * Turns checked descriptions into engine objects in three passes over the same tree. Create makes
 * objects and behaviours and notes each object in its description's `built`; the second pass finds
 * them there to apply settings and wire buttons, when the whole tree already exists; the last
 * hides what is not shown.
 */
#include "platform/scene/SceneObjectBuilder.h"

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/scene/SceneLibrary.h"

namespace fd {

std::vector<GameObject*> SceneObjectBuilder::Make(std::vector<ObjectDesc>& roots,
                                                  GameObject* parent) {
    std::vector<GameObject*> made;
    engine_.BeginAwakeBatch();
    try {
        for (ObjectDesc& r : roots) made.push_back(&Create(r, parent));
        WalkAll(roots, [&](ObjectDesc& d) {
            for (std::size_t i = 0; i < d.behaviours.size(); ++i) {
                const BehaviourDesc& b = d.behaviours[i];
                // Create adds the behaviours in the order of their descriptions, so index i means
                // the same one in both lists.
                Behaviour& instance = *d.built->behaviours()[i];
                for (const SettingDesc& s : b.settings) resolver_.Apply(d, b, s, &instance);
                for (const ClickDesc& c : b.clicks) Wire(d, c, instance);
            }
        });
        WalkAll(roots, [](ObjectDesc& d) {
            if (!d.shown) d.built->SetActive(false);
        });
    } catch (...) {
        for (GameObject* o : made) engine_.Destroy(*o);
        // The batch is closed on this path too, so that BeginAwakeBatch stays paired.
        engine_.EndAwakeBatch();
        throw;
    }
    engine_.EndAwakeBatch();
    return made;
}

GameObject& SceneObjectBuilder::Create(ObjectDesc& d, GameObject* parent) {
    GameObject& o = engine_.CreateObject(d.name, parent);
    d.built = &o;
    if (d.position) o.transform.position = *d.position;
    if (d.size) o.transform.size = *d.size;
    if (d.scale) o.transform.localScale = *d.scale;
    const SceneContext context{engine_, o, library_.framework(), &library_};
    for (const BehaviourDesc& b : d.behaviours) {
        std::unique_ptr<Behaviour> behaviour;
        try {
            behaviour = b.type->Create(context);
        } catch (const std::exception& e) {
            Refuse(*b.file, b.line, b.type->name() + " could not be made: " + e.what());
        }
        if (!behaviour) Refuse(*b.file, b.line, b.type->name() + " could not be made");
        o.AddBehaviour(std::move(behaviour));
    }
    for (ObjectDesc& c : d.children) Create(c, &o);
    return o;
}

void SceneObjectBuilder::Wire(const ObjectDesc& d, const ClickDesc& c, Behaviour& button) {
    Behaviour* target = resolver_.Target(d, c, true);
    std::function<void(Behaviour&)> call = (*c.bind)(c.arg, NoReferences());
    const ObjectRef alive = target->gameObject().ref();
    // The listener may outlast its target, so it asks the object's ref first and does nothing once
    // the object is gone. The cast holds because SceneReader fills `clicks` only for types that
    // are a Button.
    static_cast<Button&>(button).AddListener([alive, target, call = std::move(call)] {
        if (alive.Alive()) call(*target);
    });
}

}  // namespace fd
