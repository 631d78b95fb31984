#include "platform/engine/Engine.h"
#include "platform/scene/SceneLibrary.h"
#include "standins/StandInScreens.h"
