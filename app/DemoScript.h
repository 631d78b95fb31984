// The script a headless run plays when it is given none: a short walk through the main
// screens, with a screenshot of each in the folder `shots` (a path without blanks: script
// arguments are separated by them).
#pragma once

#include <string>
#include <string_view>

namespace fd {

std::string DemoScript(std::string_view shots);

}  // namespace fd
