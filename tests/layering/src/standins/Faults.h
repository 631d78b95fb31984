#include "core/GameManager.h"
#include "platform/framework/Framework.h"
