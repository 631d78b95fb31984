#include "platform/engine/Engine.h"
#include "platform/scene/SceneLibrary.h"
