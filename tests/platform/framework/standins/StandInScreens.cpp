/*
 * Fills gaps in a screen registry with plain screens, so that flows have somewhere to lead.
 * RegisterStandIns offers a builder for each role to Add, which decides whether it is registered.
 * Screens registered beforehand win, so the call belongs after the registrations that should take
 * precedence.
 */
#include "platform/framework/standins/StandInScreens.h"

#include "platform/framework/Framework.h"
#include "platform/framework/standins/PlaceholderStoryLoadingScreen.h"
#include "platform/framework/standins/PlaceholderStoryResultScreen.h"
#include "platform/framework/standins/PlaceholderVersusSelectionScreen.h"

namespace fd {

namespace {
void Add(ScreenRegistry& registry, ScreenRole role, const std::string& name, ScreenBuilder build) {
    // Both tests are needed: a role may be filled under another name, and a name may be taken for
    // another role. In either case nothing is registered.
    if (!registry.Fills(role) && !registry.IsRegistered(name))
        registry.Register(name, std::move(build), role);
}
}  // namespace

void RegisterStandIns(ScreenRegistry& registry) {
    // The card collection and the store: a bare root is enough to be led to.
    for (const auto& [role, name] : {std::pair{ScreenRole::CharacterSelection, "CharacterPool"},
                                     std::pair{ScreenRole::Store, "DefaultStoreManager"}}) {
        // Captures nothing and takes the name from the ScreenBuild, so the builder holds no
        // reference to the loop's variables.
        Add(registry, role, name, [](ScreenBuild& b) { b.engine.CreateObject(b.name); });
    }
    Add(registry, ScreenRole::VersusModeSelection, "DefaultVSModeCharacterSelectionGUI",
        [](ScreenBuild& b) {
            PlaceholderVersusSelectionScreen::Build(b.framework, b.engine, b.name);
        });
    Add(registry, ScreenRole::StoryModeLoading, "StoryModeLoadingScreen", [](ScreenBuild& b) {
        PlaceholderStoryLoadingScreen::Build(b.framework, b.engine, b.name);
    });
    Add(registry, ScreenRole::Victory, "DefaultVictoryScreen", [](ScreenBuild& b) {
        PlaceholderStoryResultScreen::Build(b.framework, b.engine, b.name, "Victory");
    });
    Add(registry, ScreenRole::Congratulations, "DefaultCongratulationsScreen", [](ScreenBuild& b) {
        PlaceholderStoryResultScreen::Build(b.framework, b.engine, b.name, "Story complete");
    });
}

}  // namespace fd
