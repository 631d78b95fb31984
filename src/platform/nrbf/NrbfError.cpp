#include "platform/nrbf/NrbfError.h"

namespace fd {

NrbfError::NrbfError(std::size_t offset, const std::string& message)
    : std::runtime_error(message + " at byte offset " + std::to_string(offset)), offset_(offset) {}

}  // namespace fd
