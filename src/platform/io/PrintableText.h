// Outside text made safe to print: every message that quotes a file's bytes, a path, a
// script line or a command-line word passes it through here before it reaches a terminal or
// the log, so that no escape sequence, newline or stray byte of it is ever acted upon.
//
//   err << PrintableText(path) << ": " << PrintableText(e.what()) << '\n';
//
// Valid UTF-8 other than control characters passes unchanged. A newline, carriage return and
// tab become \n, \r and \t; any other control character (C0, DEL, C1) and every byte that is
// not part of valid UTF-8 becomes \xNN.
#pragma once

#include <string>
#include <string_view>

namespace fd {

std::string PrintableText(std::string_view text);

}  // namespace fd
