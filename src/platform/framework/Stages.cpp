/*
 * Turns the text of a stage file into a checked list and looks its stages up by number. Read and
 * Parse differ in where the text comes from; both hand the parsed root to FromValue, which returns
 * a complete list or throws at the first thing that does not check, so a half-read list never gets
 * out. A list read this way holds at least one stage, while a default-constructed one is empty,
 * which Get allows for.
 */
#include "platform/framework/Stages.h"

#include <string_view>

#include "platform/framework/StageArt.h"
#include "platform/scene/SceneValue.h"
#include "platform/scene/SettingCodec.h"

namespace fd {

namespace {

std::string UnknownArt(const std::string& art) {
    std::string why = "no stage art is called \"" + art + "\" (";
    for (std::string_view style : StageArt::Styles()) {
        // The comma goes before each style but the first. The test compares the text, not the
        // position, so it relies on the first name not coming again.
        if (style != StageArt::Styles().front()) why += ", ";
        why += style;
    }
    return why + ")";
}

Stages FromValue(const SceneValue& top, const std::string& file) {
    if (!top.isObject()) throw SceneError(file, top.line(), "a stage file holds one JSON object");
    const SceneValue* list = nullptr;
    for (const auto& [key, value] : top.members()) {
        if (key != "stages")
            throw SceneError(file, value.line(), "unknown key \"" + std::string(key) + "\"");
        list = &value;
    }
    if (list == nullptr || !list->isArray() || list->items().empty())
        throw SceneError(file, top.line(), "\"stages\" lists at least one stage");
    std::vector<Stage> stages;
    for (const SceneValue& entry : list->items()) {
        if (!entry.isObject()) throw SceneError(file, entry.line(), "a stage is a JSON object");
        Stage stage;
        bool named = false;
        bool coloured = false;
        for (const auto& [key, value] : entry.members()) {
            try {
                if (key == "name") {
                    stage.name = SettingCodec<std::string>::Read(value, NoReferences());
                    // An empty name counts as missing and is reported at the entry's line.
                    named = !stage.name.empty();
                } else if (key == "color") {
                    stage.color = SettingCodec<Color>::Read(value, NoReferences());
                    coloured = true;
                } else if (key == "art") {
                    stage.art = SettingCodec<std::string>::Read(value, NoReferences());
                    // Checked just when the key is there: left out, the art stays empty and
                    // passes.
                    if (!StageArt::Has(stage.art)) throw SettingError(UnknownArt(stage.art));
                } else {
                    throw SettingError("unknown key \"" + std::string(key) +
                                       "\" (name, color, art)");
                }
            } catch (const SettingError& e) {
                throw SceneError(file, e.line() != 0 ? e.line() : value.line(), e.what());
            }
        }
        if (!named) throw SceneError(file, entry.line(), "a stage needs a \"name\"");
        if (!coloured) throw SceneError(file, entry.line(), "a stage needs a \"color\"");
        // Looks at the stages accepted so far, so the later of two equal names is the one
        // reported. The match is exact: "Dojo" and "dojo" are two stages.
        for (const Stage& other : stages) {
            if (other.name == stage.name)
                throw SceneError(file, entry.line(),
                                 "stage \"" + stage.name + "\" is listed twice");
        }
        stages.push_back(std::move(stage));
    }
    return Stages(std::move(stages));
}

}  // namespace

Stages Stages::Read(const std::string& path, const std::string& file) {
    return FromValue(ReadSceneFile(path, file).root(), file);
}

Stages Stages::Parse(std::string_view text, const std::string& file) {
    return FromValue(ParseSceneText(std::string(text), file).root(), file);
}

const Stage& Stages::Get(int stage) const {
    // Static, because the caller gets a reference that must outlast this call.
    static const Stage kPlain;
    if (stages_.empty()) return kPlain;
    // With three stages, 2 reads index 1, while 0 and 4 both read index 0.
    return stages_[Has(stage) ? static_cast<std::size_t>(stage - 1) : 0U];
}

}  // namespace fd
