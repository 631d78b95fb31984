// The SDL front-end, for programs that link it in rather than load the module:
//   UseFrontEnd(SdlFrontEndInstance());
#pragma once

#include "FrontEnd.h"

namespace fd {

const FrontEnd& SdlFrontEndInstance();

}  // namespace fd
