/*
 * Takes a scene, fragment or template file from its name to finished objects. Read parses a file
 * into the shared SceneFiles cache, SceneReader turns its values into descriptions, and Make
 * checks these before SceneObjectBuilder makes anything, so a file refused by then has created no
 * objects. Check stops before building and leaves scene and fragment descriptions in
 * checkedRoots_, where the next build of that name takes them. The descriptions point into the
 * cached files, so whatever replaces files_ must also drop them.
 */
#include "platform/scene/SceneLibrary.h"

#include <filesystem>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObjectBuilder.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/SceneResolver.h"

namespace fd {

SceneLibrary::SceneLibrary(std::string directory, const BehaviourCatalog& catalog,
                           Framework* framework)
    : directory_(std::move(directory)),
      catalog_(catalog),
      framework_(framework),
      files_(std::make_shared<SceneFiles>(directory_)) {}

SceneLibrary::~SceneLibrary() = default;

// The returned reference stays good while the cache holds the file, since a std::map does not move
// its entries when others are added. A throw from ReadSceneFile comes before the emplace, so
// nothing is cached for that file and a later call tries again.
const SceneValue& SceneLibrary::Read(std::string_view file) {
    const auto it = files_->read_.find(file);
    if (it != files_->read_.end()) return it->second.root();
    const std::string name(file);
    // Scene files name each other; none reaches outside the scene directory.
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute())
        throw SceneError(name, 0, "a scene file is named relative to the scene directory");
    // Whole path parts are compared, so "menu/../A.json" is refused while "A..B.json" passes.
    for (const auto& part : relative) {
        if (part == "..")
            throw SceneError(name, 0, "a scene file name stays inside the scene directory");
    }
    // Without this, an empty directory would turn "A.json" into "/A.json", at the root of the file
    // system.
    if (directory_.empty()) throw SceneError(name, 0, "this game has no scene directory");
    SceneDocument read = ReadSceneFile(directory_ + "/" + name, name);
    return files_->read_.emplace(name, std::move(read)).first->second.root();
}

const std::string& SceneLibrary::StoredName(std::string_view file) {
    Read(file);
    return files_->read_.find(file)->first;
}

namespace {
// The top of a scene or fragment file: its keys checked, and a fragment's "parent" path.
const SceneValue* TopOf(const SceneValue& top, const std::string& name, bool fragment) {
    if (!top.isObject()) throw SceneError(name, top.line(), "a scene file holds one JSON object");
    const SceneValue* parent = nullptr;
    for (const auto& [key, value] : top.members()) {
        if (fragment && key == "parent") {
            if (!value.isString() || value.string().empty()) {
                throw SceneError(name, value.line(),
                                 "\"parent\" is a path below the screen's root");
            }
            parent = &value;
        } else if (key != "objects" && key != "comment") {
            throw SceneError(name, value.line(),
                             "unknown key \"" + std::string(key) + "\" (known: objects" +
                                 (fragment ? ", parent" : "") + ", comment)");
        }
    }
    return parent;
}
}  // namespace

// Reads, checks and makes `roots` under `into` (root objects when nullptr).
std::vector<GameObject*> SceneLibrary::Make(Engine& engine, std::vector<ObjectDesc>& roots,
                                            GameObject* into) {
    SceneResolver resolver(roots, catalog_, into, false);
    resolver.Check();
    return SceneObjectBuilder(*this, engine, resolver).Make(roots, into);
}

void SceneLibrary::ReadFor(const std::string& file, const SceneValue& top,
                           std::vector<ObjectDesc>& roots) {
    // The descriptions are moved out and the entry erased, so one Check serves one build; a second
    // build of the file reads its values again.
    if (const auto checked = checkedRoots_.find(file); checked != checkedRoots_.end()) {
        roots = std::move(checked->second);
        checkedRoots_.erase(checked);
        return;
    }
    SceneReader(*this).ReadObjects(file, top, "objects", roots);
}

std::vector<GameObject*> SceneLibrary::Build(Engine& engine, std::string_view file) {
    const std::string name(file);
    const SceneValue& top = Read(name);
    TopOf(top, name, false);
    std::vector<ObjectDesc> roots;
    ReadFor(name, top, roots);
    return Make(engine, roots, nullptr);
}

std::vector<GameObject*> SceneLibrary::BuildInto(GameObject& parent, std::string_view file) {
    const std::string name(file);
    const SceneValue& top = Read(name);
    GameObject* into = &parent;
    if (const SceneValue* path = TopOf(top, name, true)) {
        into = parent.Find(path->string());
        if (into == nullptr) {
            throw SceneError(
                name, path->line(),
                "no object \"" + std::string(path->string()) + "\" below " + parent.name());
        }
    }
    std::vector<ObjectDesc> roots;
    ReadFor(name, top, roots);
    return Make(parent.engine(), roots, into);
}

GameObject& SceneLibrary::Instantiate(std::string_view templateFile, GameObject& parent,
                                      std::string name) {
    return InstantiateUnder(templateFile, parent.engine(), &parent, std::move(name));
}

GameObject& SceneLibrary::Instantiate(std::string_view templateFile, Engine& engine,
                                      std::string name) {
    return InstantiateUnder(templateFile, engine, nullptr, std::move(name));
}

GameObject& SceneLibrary::InstantiateUnder(std::string_view templateFile, Engine& engine,
                                           GameObject* parent, std::string name) {
    std::vector<ObjectDesc> roots;
    roots.push_back(SceneReader(*this).ReadTemplate(std::string(templateFile), 0, 0));
    // Renamed before Make, so that the check and the created object both see the new name.
    if (!name.empty()) roots.back().name = std::move(name);
    return *Make(engine, roots, parent).front();
}

void SceneLibrary::UseFiles(std::shared_ptr<SceneFiles> files) {
    if (files == nullptr || files->directory() != directory_)
        throw std::invalid_argument("the scene files of another directory");
    files_ = std::move(files);
    // Both maps hold pointers to values and names inside the old files, which may be gone once
    // files_ lets go of them.
    templates_.clear();
    checkedRoots_.clear();
}

void SceneLibrary::Check(std::string_view file, bool fragment) {
    // A pass as a scene says nothing about the same file as a fragment, so the two are recorded
    // apart.
    std::pair<std::string, bool> key(file, fragment);
    if (files_->checked_.count(key) != 0) return;
    const std::string& name = key.first;
    const SceneValue& top = Read(name);
    std::vector<ObjectDesc> roots;
    SceneReader reader(*this);
    // A top that is not an object falls through to TopOf, which refuses it.
    const bool isTemplate = top.isObject() && top.Find("object") != nullptr;
    if (isTemplate) {
        roots.push_back(reader.ReadTemplate(name, 0, 0));
    } else {
        TopOf(top, name, fragment);
        reader.ReadObjects(name, top, "objects", roots);
    }
    SceneResolver(roots, catalog_, nullptr, fragment && !isTemplate).Check();
    if (!isTemplate) checkedRoots_[name] = std::move(roots);
    // Recorded last, so a file that throws is checked again next time. `name` refers into `key`,
    // so it must not be used after this move.
    files_->checked_.insert(std::move(key));
}

}  // namespace fd
