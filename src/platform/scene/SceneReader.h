// Reads a scene file's values into descriptions (SceneDescription.h): every key, behaviour,
// setting and button call is checked against the file format and the catalog as it is read,
// templates are copied in and their "set" changes applied. References are left for
// SceneResolver. Internal to the scene library; throws SceneError.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/SceneDescription.h"

namespace fd {

class SceneLibrary;

// A template's object as read, with what a copy of it adds to a build: its objects, how many
// levels of objects it nests and how many levels of templates.
struct TemplateCopy {
    ObjectDesc object;
    std::size_t objects = 0;
    int height = 0;
    int depth = 0;
};

class SceneReader {
  public:
    explicit SceneReader(SceneLibrary& library) : library_(library) {}

    // Reads the list `key` ("objects") of a scene or fragment file into `roots`.
    void ReadObjects(const std::string& file, const SceneValue& top, const char* key,
                     std::vector<ObjectDesc>& roots);
    // Reads the one "object" of a template file, as a copy nested in `level` objects
    // (`depth` templates deep).
    ObjectDesc ReadTemplate(const std::string& name, int depth, int level);

    // What an object may hold, in the order it is read: each key reads its value into the
    // object's description, on an object of the file and in a "set" alike.
    struct ObjectKey;

  private:
    ObjectDesc ReadObject(const std::string& file, const SceneValue& v, int depth, int level);
    BehaviourDesc ReadBehaviour(const std::string& file, const SceneValue& v);
    void ReadSettings(const std::string& file, BehaviourDesc& b, const SceneValue& v);
    void ReadClicks(const std::string& file, BehaviourDesc& b, const SceneValue& v);
    // Applies one object key's value to `d`.
    void ReadKey(const ObjectKey& key, const std::string& file, const SceneValue& value,
                 ObjectDesc& d, int depth, int level, bool inCopy);
    // "set": {"path/in/template": {changes}} on an instance nested in `level` objects.
    void Override(const std::string& file, ObjectDesc& instance, const SceneValue& set, int depth,
                  int level);

    SceneLibrary& library_;
    std::size_t objects_ = 0;
    // The deepest object level and template depth read so far.
    int deepestLevel_ = 0;
    int deepestDepth_ = 0;
};

}  // namespace fd
