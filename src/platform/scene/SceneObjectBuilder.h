// Makes the objects of checked descriptions (SceneDescription.h): every object and behaviour
// first, then every setting and button call, all inside one awake batch, so that no Awake
// runs before the whole build has its settings. On any failure it destroys what it made.
// Internal to the scene library; throws SceneError.
#pragma once

#include <vector>

#include "platform/scene/SceneResolver.h"

namespace fd {

class Engine;
class SceneLibrary;

class SceneObjectBuilder {
  public:
    SceneObjectBuilder(SceneLibrary& library, Engine& engine, SceneResolver& resolver)
        : library_(library), engine_(engine), resolver_(resolver) {}

    // Makes `roots` under `parent` (root objects when nullptr); returns the objects made for
    // them.
    std::vector<GameObject*> Make(std::vector<ObjectDesc>& roots, GameObject* parent);

  private:
    GameObject& Create(ObjectDesc& d, GameObject* parent);
    void Wire(const ObjectDesc& d, const ClickDesc& c, Behaviour& button);

    SceneLibrary& library_;
    Engine& engine_;
    SceneResolver& resolver_;
};

}  // namespace fd
