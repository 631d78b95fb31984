#include "core/GameManager.h"
#include "menu/StoreScreen.h"
