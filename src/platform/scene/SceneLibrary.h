// Scene files: one JSON file per screen under data/scenes/, templates under
// data/scenes/templates/, screen extensions beside the screens they extend. The format is in
// docs/scenes.md.
//
// The library reads a file once, checks it whole (every key, behaviour, setting, operation,
// value and reference) and only then builds it; a refused file throws SceneError
// ("file:line: why") and leaves nothing of itself in the engine. Settings are applied after
// every object and behaviour of the file exists and before any of its behaviours' Awake runs.
//
//   SceneLibrary scenes(assets + "/data/scenes", catalog, &framework);
//   scenes.Build(engine, "MainMenuScreen.json");                    // a screen's objects
//   scenes.BuildInto(screenRoot, "menu/MainMenuExtension.json");    // a fragment, added
//   GameObject& card = scenes.Instantiate("templates/FighterCard.json", gallery, "Zahak");
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/BehaviourCatalog.h"
#include "platform/scene/SceneValue.h"

namespace fd {

class Engine;
class Framework;
class GameObject;
struct ObjectDesc;
struct TemplateCopy;

// The scene files of one directory as a run has read and checked them. Libraries on the same
// directory and the same registrations (the start-up check's, then each game's) share one, so
// that a file is read, parsed and checked once per run.
class SceneFiles {
  public:
    explicit SceneFiles(std::string directory) : directory_(std::move(directory)) {}
    const std::string& directory() const { return directory_; }

  private:
    friend class SceneLibrary;
    std::string directory_;
    std::map<std::string, SceneDocument, std::less<>> read_;
    // (file, checked as a fragment) for every check that passed.
    std::set<std::pair<std::string, bool>, std::less<>> checked_;
};

// What one build may make, templates' copies included: objects nested at most this deep, and
// at most this many objects in all. Templates used inside templates multiply; these bound
// what a file can ask for, and keep every walk over the objects shallow.
inline constexpr int kMaxObjectDepth = 64;
inline constexpr std::size_t kMaxObjects = 100'000;

class SceneLibrary {
  public:
    // `directory` holds the scene files (without a trailing separator); names given to the
    // functions below are relative to it (empty: there are none, and every file is refused).
    // `framework` is handed to the behaviours' factories.
    SceneLibrary(std::string directory, const BehaviourCatalog& catalog,
                 Framework* framework = nullptr);
    ~SceneLibrary();
    SceneLibrary(const SceneLibrary&) = delete;
    SceneLibrary& operator=(const SceneLibrary&) = delete;

    const std::string& directory() const { return directory_; }
    const BehaviourCatalog& catalog() const { return catalog_; }
    Framework* framework() const { return framework_; }

    // Builds the objects of a scene file ("objects": [...]) as root objects; returns them.
    std::vector<GameObject*> Build(Engine& engine, std::string_view file);
    // Builds the objects of a fragment file under `parent` (under the fragment's "parent"
    // path below it, when given). References may also name objects that `parent`'s tree
    // already has. Returns the new objects.
    std::vector<GameObject*> BuildInto(GameObject& parent, std::string_view file);
    // Builds a template file's one object ("object": {...}) under `parent` (a root object
    // when parent is nullptr, then in `engine`), renamed `name` unless empty.
    GameObject& Instantiate(std::string_view templateFile, GameObject& parent,
                            std::string name = {});
    GameObject& Instantiate(std::string_view templateFile, Engine& engine, std::string name = {});

    // Reads and checks a scene, fragment or template file without building it. A fragment's
    // references to objects of the screen it extends are left for the build. Throws
    // SceneError.
    void Check(std::string_view file, bool fragment = false);

    // The file read and cached (for tools such as the layout test).
    const SceneValue& Read(std::string_view file);

    // What this library has read and checked, to hand to another library on the same
    // directory whose catalog was registered the same way.
    const std::shared_ptr<SceneFiles>& files() const { return files_; }
    // Uses `files` instead of what this library read so far (std::invalid_argument when they
    // are another directory's).
    void UseFiles(std::shared_ptr<SceneFiles> files);

  private:
    friend class SceneReader;
    // The name of a file read, as the library keeps it for as long as it keeps the file.
    const std::string& StoredName(std::string_view file);
    // Checks and makes what was read of one build.
    std::vector<GameObject*> Make(Engine& engine, std::vector<ObjectDesc>& roots, GameObject* into);
    // Instantiate under `parent`, or as a root object of `engine` when parent is nullptr.
    GameObject& InstantiateUnder(std::string_view templateFile, Engine& engine, GameObject* parent,
                                 std::string name);
    std::string directory_;
    const BehaviourCatalog& catalog_;
    Framework* framework_;
    std::shared_ptr<SceneFiles> files_;
    // The objects of a build from `file`: what Check read of it, when it was checked and not
    // built since (a screen is checked as it is first shown, then built at once), else read
    // now.
    void ReadFor(const std::string& file, const SceneValue& top, std::vector<ObjectDesc>& roots);
    // Each template as read from files_, for its next copies.
    std::map<std::string, std::unique_ptr<TemplateCopy>, std::less<>> templates_;
    // What Check read of each scene and fragment file, until a build takes it.
    std::map<std::string, std::vector<ObjectDesc>, std::less<>> checkedRoots_;
};

}  // namespace fd
