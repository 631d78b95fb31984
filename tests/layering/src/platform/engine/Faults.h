#include "core/GameManager.h"
#include "platform/framework/Framework.h"
#include "platform/render/Geometry.h"
