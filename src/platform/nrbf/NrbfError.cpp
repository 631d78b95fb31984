#include "platform/nrbf/NrbfError.h"

#include "platform/io/PrintableText.h"

namespace fd {

NrbfError::NrbfError(std::size_t offset, const std::string& message)
    // Names read from the file are part of the message: made printable here, since what() is
    // read as a C string and a NUL byte would end it.
    : std::runtime_error(PrintableText(message) + " at byte offset " + std::to_string(offset)),
      offset_(offset) {}

}  // namespace fd
