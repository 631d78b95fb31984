#include "platform/framework/ScreenRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/Framework.h"
#include "platform/scene/SceneLibrary.h"

namespace fd {

ScreenRegistry::ScreenRegistry(Framework& framework) : framework_(framework) {}

void ScreenRegistry::Add(std::vector<Entry>& list, const std::string& name, Source source,
                         bool framework) {
    if (installed_) throw std::logic_error("screen \"" + name + "\" registered after the start");
    if (name.empty()) throw std::logic_error("a screen needs a name");
    for (const Entry& e : list) {
        if (e.name == name) {
            throw std::logic_error(
                "screen \"" + name + "\" is registered twice" +
                (e.framework && !framework ? " (the framework shows its own)" : ""));
        }
    }
    list.push_back({name, std::move(source), framework});
}

void ScreenRegistry::Register(const std::string& name, std::string sceneFile) {
    Add(screens_, name, std::move(sceneFile), false);
}

void ScreenRegistry::Register(const std::string& name, ScreenBuilder build) {
    Add(screens_, name, std::move(build), false);
}

void ScreenRegistry::RegisterFrameworkScreen(const std::string& name, std::string sceneFile) {
    Add(screens_, name, std::move(sceneFile), true);
}

void ScreenRegistry::RegisterFrameworkScreen(const std::string& name, ScreenBuilder build) {
    Add(screens_, name, std::move(build), true);
}

void ScreenRegistry::RegisterStandIn(const std::string& name, ScreenBuilder build) {
    Add(standIns_, name, std::move(build), true);
}

void ScreenRegistry::RegisterStandIn(const std::string& name, std::string sceneFile) {
    Add(standIns_, name, std::move(sceneFile), true);
}

void ScreenRegistry::Extend(const std::string& name, std::string fragmentFile) {
    if (installed_) throw std::logic_error("screen \"" + name + "\" extended after the start");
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

std::vector<std::string> ScreenRegistry::names() const {
    std::vector<std::string> out;
    for (const Entry& e : screens_) out.push_back(e.name);
    return out;
}

std::string ScreenRegistry::sceneFileOf(std::string_view name) const {
    for (const auto* list : {&screens_, &standIns_}) {
        for (const Entry& e : *list) {
            if (e.name != name) continue;
            const auto* file = std::get_if<std::string>(&e.source);
            return file != nullptr ? *file : std::string();
        }
    }
    return {};
}

std::vector<std::string> ScreenRegistry::Install() {
    if (installed_) throw std::logic_error("the screens are installed once");
    SceneLibrary& scenes = framework_.scenes();
    std::vector<const Entry*> shown;
    std::vector<std::string> standIns;
    for (const Entry& e : screens_) shown.push_back(&e);
    for (const Entry& e : standIns_) {
        if (!IsRegistered(e.name)) {
            shown.push_back(&e);
            standIns.push_back(e.name);
        }
    }
    for (const Extension& x : extensions_) {
        if (std::none_of(shown.begin(), shown.end(),
                         [&](const Entry* e) { return e->name == x.name; })) {
            throw std::logic_error("an extension of screen \"" + x.name +
                                   "\", which nobody registered");
        }
        if (const auto* file = std::get_if<std::string>(&x.source)) scenes.Check(*file, true);
    }
    for (const Entry* e : shown) {
        if (const auto* file = std::get_if<std::string>(&e->source)) scenes.Check(*file);
    }
    installed_ = true;
    standInsInUse_ = standIns;
    for (const Entry* e : shown) {
        framework_.RegisterScreen(e->name, [this, e](Engine& engine) { BuildScreen(*e, engine); });
    }
    if (!standIns.empty()) {
        std::string list;
        for (const std::string& n : standIns) list += (list.empty() ? "" : ", ") + n;
        Log::Warning("stand-in screens in use: " + list);
    }
    return standIns;
}

void ScreenRegistry::BuildScreen(const Entry& entry, Engine& engine) const {
    SceneLibrary& scenes = framework_.scenes();
    ScreenBuild build{framework_, engine, scenes, entry.name};
    if (const auto* file = std::get_if<std::string>(&entry.source)) {
        for (GameObject* root : scenes.Build(engine, *file)) {
            if (root->name() == entry.name) build.root = root;
        }
    } else {
        std::get<ScreenBuilder>(entry.source)(build);
    }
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
        return;
    }
    for (const Extension& x : extensions_) {
        if (x.name != entry.name) continue;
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
