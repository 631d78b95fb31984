/*
 * Turns raw record and primitive codes into readable names and byte sizes with two stateless
 * switches. Both take the plain byte as read from a stream, so a code outside the format gets a
 * fallback answer and no error.
 */
#include "platform/nrbf/NrbfTypes.h"

namespace fd {

// The returned view points at a string literal, so it stays valid for the whole program and nobody
// owns it. Codes 18 to 20 are gaps in the numbering and get the default text, as does everything
// above 22.
std::string_view NrbfRecordTypeName(std::uint8_t code) {
    switch (code) {
        case 0:
            return "serialization header";
        case 1:
            return "class with id";
        case 2:
            return "system class with members";
        case 3:
            return "class with members";
        case 4:
            return "system class with members and types";
        case 5:
            return "class with members and types";
        case 6:
            return "object string";
        case 7:
            return "binary array";
        case 8:
            return "member primitive typed";
        case 9:
            return "member reference";
        case 10:
            return "object null";
        case 11:
            return "message end";
        case 12:
            return "library";
        case 13:
            return "short null run";
        case 14:
            return "null run";
        case 15:
            return "single primitive array";
        case 16:
            return "single object array";
        case 17:
            return "single string array";
        case 21:
            return "method call";
        case 22:
            return "method return";
        default:
            return "unknown record";
    }
}

std::size_t NrbfPrimitiveSize(std::uint8_t code) {
    // NrbfPrimitive has a fixed underlying type, so casting any byte value to it is well defined
    // and an unlisted code simply reaches the default.
    switch (static_cast<NrbfPrimitive>(code)) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte:
            return 1;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16:
            return 2;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single:
            return 4;
        case NrbfPrimitive::Double:
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::TimeSpan:
        case NrbfPrimitive::DateTime:
            return 8;
        // Zero means "no fixed size", not "empty": test for it before dividing by the result or
        // multiplying a count with it.
        default:
            return 0;
    }
}

}  // namespace fd
