#include "platform/framework/standins/StandInScreens.h"

#include "platform/framework/Framework.h"
#include "platform/framework/standins/PlaceholderStoryLoadingScreen.h"
#include "platform/framework/standins/PlaceholderStoryResultScreen.h"
#include "platform/framework/standins/PlaceholderVersusSelectionScreen.h"

namespace fd {

namespace {
template <class Screen>
void Add(ScreenRegistry& registry, const std::string& name) {
    registry.RegisterStandIn(name, [](ScreenBuild& b) { Screen::Build(b.framework, b.engine); });
}
}  // namespace

void RegisterStandIns(Framework& framework) {
    ScreenRegistry& registry = framework.screenRegistry();
    const ScreenNames& n = framework.screens;
    Add<PlaceholderVersusSelectionScreen>(registry, n.versusModeSelection);
    Add<PlaceholderStoryLoadingScreen>(registry, n.storyModeLoading);
    registry.RegisterStandIn(n.victory, [name = n.victory](ScreenBuild& b) {
        PlaceholderStoryResultScreen::Build(b.framework, b.engine, name, "Victory");
    });
    registry.RegisterStandIn(n.congratulations, [name = n.congratulations](ScreenBuild& b) {
        PlaceholderStoryResultScreen::Build(b.framework, b.engine, name, "Story complete");
    });
}

}  // namespace fd
