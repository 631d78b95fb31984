// The stages fights are fought on, as the game's data lists them (data/stages.json):
//
//   {"stages": [
//     {"name": "Dojo", "color": [0.12, 0.1, 0.07], "art": "dojo"},
//     {"name": "Harbour", "color": "#0f1f33", "art": "harbour"}
//   ]}
//
// Each stage has a display name (unique, not empty), the colour its fight is drawn on and the
// drawn style of its background (one of StageArt::Styles(); left out, the plain room). Stages
// are numbered from 1 in the order listed. Adding a stage is an entry here and a button
// "StageN" on the stage-selection screen's scene file.
#pragma once

#include <string>
#include <vector>

#include "platform/render/Geometry.h"

namespace fd {

struct Stage {
    std::string name;
    Color color{0.12f, 0.1f, 0.07f, 1.0f};
    std::string art;
};

class Stages {
  public:
    Stages() = default;
    explicit Stages(std::vector<Stage> stages) : stages_(std::move(stages)) {}

    // Reads and checks a stage file; `file` names it in messages. Throws SceneError
    // ("file:line: why") for a file that does not check.
    static Stages Read(const std::string& path, const std::string& file);
    static Stages Parse(std::string_view text, const std::string& file);

    int count() const { return static_cast<int>(stages_.size()); }
    bool Has(int stage) const { return stage >= 1 && stage <= count(); }
    // Stage n; a number outside 1..count() reads as stage 1, and with no stages at all a
    // plain unnamed one.
    const Stage& Get(int stage) const;

  private:
    std::vector<Stage> stages_;
};

}  // namespace fd
