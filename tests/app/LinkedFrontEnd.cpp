// The app tests link the SDL front-end in, rather than load its module.
#include <gtest/gtest.h>

#include "FrontEnd.h"
#include "frontend/SdlFrontEnd.h"

namespace {

class LinkedFrontEnd : public ::testing::Environment {
  public:
    void SetUp() override { fd::UseFrontEnd(fd::SdlFrontEndInstance()); }
};

[[maybe_unused]] ::testing::Environment* const kLinkedFrontEnd =
    ::testing::AddGlobalTestEnvironment(new LinkedFrontEnd);

}  // namespace
