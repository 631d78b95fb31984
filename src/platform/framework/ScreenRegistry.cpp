/*
 * Collects screens and their extensions before the start, then hands them to the screen flow in
 * one step. Register and Extend only fill two lists; Install checks them against each other,
 * closes them and gives the flow two callbacks per screen. The flow later runs CheckScreen to have
 * the files read and BuildScreen to make the objects and apply the extensions in order. Both work
 * from the stored entries, so the registry must outlive the flow's use of those callbacks.
 */
#include "platform/framework/ScreenRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/Framework.h"
#include "platform/scene/SceneLibrary.h"

namespace fd {

ScreenRegistry::ScreenRegistry(Framework& framework) : framework_(framework) {}

void ScreenRegistry::Add(const std::string& name, Source source, std::optional<ScreenRole> role,
                         bool framework) {
    // After Install the flow's callbacks hold references to the entries, and another push_back
    // could move them.
    if (installed_) throw std::logic_error("screen \"" + name + "\" registered after the start");
    if (name.empty()) throw std::logic_error("a screen needs a name");
    for (const Entry& e : screens_) {
        if (e.name == name) {
            // The remark about the framework is added only when the existing entry is the
            // framework's and the new one is the game's.
            throw std::logic_error(
                "screen \"" + name + "\" is registered twice" +
                (e.framework && !framework ? " (the framework shows its own)" : ""));
        }
        // The role is tested for presence first because two empty optionals compare equal, which
        // would make any second screen without a role a duplicate.
        if (role && e.role == role) {
            throw std::logic_error("screen \"" + name + "\" is registered as the " +
                                   ScreenRoleName(*role) + " screen, which \"" + e.name +
                                   "\" is already");
        }
    }
    screens_.push_back({name, std::move(source), role, framework});
}

void ScreenRegistry::Register(const std::string& name, std::string sceneFile,
                              std::optional<ScreenRole> role) {
    Add(name, std::move(sceneFile), role, false);
}

void ScreenRegistry::Register(const std::string& name, ScreenBuilder build,
                              std::optional<ScreenRole> role) {
    Add(name, std::move(build), role, false);
}

void ScreenRegistry::RegisterFrameworkScreen(const std::string& name, std::string sceneFile,
                                             ScreenRole role) {
    Add(name, std::move(sceneFile), role, true);
}

void ScreenRegistry::Extend(const std::string& name, std::string fragmentFile) {
    if (installed_) throw std::logic_error("screen \"" + name + "\" extended after the start");
    // The screen's name is not checked here, so an extension may be added before its screen is
    // registered; Install catches a name that never turns up.
    extensions_.push_back({name, std::move(fragmentFile)});
}

void ScreenRegistry::Extend(const std::string& name, ScreenExtension extend) {
    if (installed_) throw std::logic_error("screen \"" + name + "\" extended after the start");
    extensions_.push_back({name, std::move(extend)});
}

bool ScreenRegistry::IsRegistered(std::string_view name) const {
    return std::any_of(screens_.begin(), screens_.end(),
                       [&](const Entry& e) { return e.name == name; });
}

bool ScreenRegistry::Fills(ScreenRole role) const {
    // An entry without a role never equals a plain role, so it needs no separate test.
    return std::any_of(screens_.begin(), screens_.end(),
                       [&](const Entry& e) { return e.role == role; });
}

const std::string& ScreenRegistry::NameOf(ScreenRole role) const {
    for (const Entry& e : screens_) {
        // The reference points into screens_, so it holds only until the next registration, which
        // may move the entries.
        if (e.role == role) return e.name;
    }
    throw std::logic_error(std::string("no screen is registered as the ") + ScreenRoleName(role) +
                           " screen");
}

std::vector<std::string> ScreenRegistry::names() const {
    std::vector<std::string> out;
    for (const Entry& e : screens_) out.push_back(e.name);
    return out;
}

std::string ScreenRegistry::sceneFileOf(std::string_view name) const {
    for (const Entry& e : screens_) {
        if (e.name != name) continue;
        const auto* file = std::get_if<std::string>(&e.source);
        // A builder's screen and an unknown name both give an empty string; IsRegistered tells
        // them apart.
        return file != nullptr ? *file : std::string();
    }
    return {};
}

void ScreenRegistry::Install() {
    if (installed_) throw std::logic_error("the screens are installed once");
    // This runs before anything reaches the flow, so a bad extension leaves the registry open and
    // the flow unchanged.
    for (const Extension& x : extensions_) {
        if (!IsRegistered(x.name)) {
            throw std::logic_error("an extension of screen \"" + x.name +
                                   "\", which nobody registered");
        }
    }
    installed_ = true;
    ScreenFlow& flow = framework_.screenFlow();
    for (const Entry& e : screens_) {
        // The callbacks keep the address of the entry, which stays valid because installed_ now
        // blocks every change to screens_.
        flow.RegisterScreen(
            e.name, [this, &e](Engine& engine) { BuildScreen(e, engine); },
            [this, &e] { CheckScreen(e); });
        if (e.role) flow.SetRole(*e.role, e.name);
    }
    std::string unfilled;
    // The loop casts 0 to 15 to roles, so the enum must stay contiguous and kScreenRoleCount must
    // match it. With only Store and Victory unfilled the warning ends in "store, victory".
    for (std::size_t r = 0; r < kScreenRoleCount; ++r) {
        const auto role = static_cast<ScreenRole>(r);
        if (!Fills(role))
            unfilled += (unfilled.empty() ? "" : ", ") + std::string(ScreenRoleName(role));
    }
    if (!unfilled.empty()) Log::Warning("no screen for the roles: " + unfilled);
}

void ScreenRegistry::CheckScreen(std::string_view name) const {
    for (const Entry& e : screens_) {
        if (e.name == name) return CheckScreen(e);
    }
    throw std::logic_error("no screen \"" + std::string(name) + "\" is registered");
}

void ScreenRegistry::CheckScreen(const Entry& entry) const {
    SceneLibrary& scenes = framework_.scenes();
    // A screen made by a builder has no file to check, but its fragment files are still checked
    // below.
    if (const auto* file = std::get_if<std::string>(&entry.source)) scenes.Check(*file);
    for (const Extension& x : extensions_) {
        if (x.name != entry.name) continue;
        if (const auto* file = std::get_if<std::string>(&x.source)) scenes.Check(*file, true);
    }
}

void ScreenRegistry::BuildScreen(const Entry& entry, Engine& engine) const {
    SceneLibrary& scenes = framework_.scenes();
    // The build refers to the entry's name rather than copying it.
    ScreenBuild build{framework_, engine, scenes, entry.name};
    if (const auto* file = std::get_if<std::string>(&entry.source)) {
        for (GameObject* root : scenes.Build(engine, *file)) {
            // If several roots carry the screen's name, the last one is taken.
            if (root->name() == entry.name) build.root = root;
        }
    } else {
        std::get<ScreenBuilder>(entry.source)(build);
    }
    // A builder returns nothing, so its root is looked up by name among the engine's roots. The
    // search runs from the end of the list and passes over destroyed and persistent objects, so a
    // dying root with the same name is not mistaken for the new one.
    if (build.root == nullptr) {
        const auto& roots = engine.Roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
            if (!(*it)->destroyed() && !(*it)->persistent() && (*it)->name() == entry.name) {
                build.root = *it;
                break;
            }
        }
    }
    if (build.root == nullptr) {
        Log::Error("screen \"" + entry.name + "\" has no root object named after it");
        // Without a root the extensions have nothing to attach to, so none of them run.
        return;
    }
    for (const Extension& x : extensions_) {
        if (x.name != entry.name) continue;
        // Each extension gets its own guard, named after the screen, and sees the objects made by
        // the ones before it.
        engine.Guard("extension of screen \"" + entry.name + "\"", nullptr, [&] {
            if (const auto* file = std::get_if<std::string>(&x.source)) {
                scenes.BuildInto(*build.root, *file);
            } else {
                std::get<ScreenExtension>(x.source)(build);
            }
        });
    }
}

}  // namespace fd
