#include "match/Other.h"
#include "menu/MainMenu.h"
#include "widgets/SwipeControl.h"
