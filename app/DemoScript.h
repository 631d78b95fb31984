// The script a headless run plays when it is given none: a short walk through the main
// screens.
#pragma once

#include <string_view>

namespace fd {

std::string_view DemoScript();

}  // namespace fd
