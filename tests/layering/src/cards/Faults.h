#include <SDL.h>

#include <vector>

#include "core/GameManager.h"
#include "match/VersusPanel.h"
#include "platform/engine/Engine.h"
