// The one error type of the MS-NRBF reader and of the save-file decoders built on it.
//
// what() reads "expected X, found Y at byte offset N"; offset() is N, the position in the
// stream where the fault was seen (the start of the offending field or record). Control bytes
// in the message (names read from the file) are escaped as "\x00", "\x1b", ...
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace fd {

class NrbfError : public std::runtime_error {
  public:
    NrbfError(std::size_t offset, const std::string& message);
    std::size_t offset() const { return offset_; }

  private:
    std::size_t offset_;
};

}  // namespace fd
