/*
 * Hands the engine one delayed destroy request at start and keeps no countdown of its own.
 */
#include "widgets/DestroyScript.h"

#include "platform/engine/Engine.h"

namespace fd {

void DestroyScript::Start() {
    engine().Destroy(gameObject(), static_cast<double>(destroyTime));
}

}  // namespace fd
