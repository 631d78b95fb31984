#include "platform/engine/Engine.h"
#include "platform/framework/Framework.h"
