// The script a headless run plays when it is given none: a short walk through the main
// screens, with a screenshot of each in the folder fightdeck-demo of the current directory.
#pragma once

#include <string_view>

namespace fd {

std::string_view DemoScript();

}  // namespace fd
