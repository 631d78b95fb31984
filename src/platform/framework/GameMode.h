// The framework's game modes.
#pragma once

namespace fd {

enum class GameMode { None, StoryMode, VersusMode, TrainingRoom, NetworkGame };

const char* GameModeName(GameMode mode);

}  // namespace fd
