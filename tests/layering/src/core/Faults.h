#include "cards/CardStatsPanel.h"
#include "platform/io/File.h"
