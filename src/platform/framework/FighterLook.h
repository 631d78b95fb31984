// How a fighter looks and moves on screen, as the game's data gives it: the build, head,
// hair, headgear and costume of each fighter (FighterLook, its "figure" in the stock data) and
// the joint angles of every pose (FighterPoses, the stock data's "poses"), shared by all.
//
//   "figure": {"height": 1.0, "build": 1.4, "shoulders": 1.3, "head": 0.95,
//              "skin": "#b07850", "hair": "none", "hairColor": "#222222",
//              "headgear": "headband", "top": "bare", "legs": "wide",
//              "pattern": "sash", "trim": "#f0d9a0"}
//
//   "poses": {"Idle": {"keys": [{"at": 0, "lean": 6, ...every joint...}],
//                      "wave": {"joint": "drop", "size": 0.006, "speed": 4}},
//             "Attack": [{"keys": [...]}, {"keys": [...]}, ...], ...}
//
// A pose is one variant or a list of them (the move picks one: move % count). Its keys give
// joint angles at times (seconds into the pose, rising); between two keys the angles ease
// from one to the next, after the last they hold. A key leaves out the joints that stay as
// they were at the key before (the first key: as Idle's first key, which names them all). A
// wave adds size * sin(t * speed) to one joint (its magnitude with "abs": true).
//
// Angles are degrees from straight down, positive toward the way the fighter faces; "drop"
// lowers the hips by that part of the figure's height. Readers throw FigureDataError naming
// the field ("poses.Attack[1].keys[0].lean: expected a number").
#pragma once

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/Fight.h"
#include "platform/render/Geometry.h"
#include "platform/scene/SceneValue.h"

namespace fd {

class FigureDataError : public std::runtime_error {
  public:
    FigureDataError(std::string field, std::string why)
        : std::runtime_error(field + ": " + why), field_(std::move(field)), why_(std::move(why)) {}
    const std::string& field() const { return field_; }
    const std::string& why() const { return why_; }

  private:
    std::string field_;
    std::string why_;
};

enum class Joint {
    Lean,
    BackUpper,
    BackFore,
    FrontUpper,
    FrontFore,
    BackThigh,
    BackShin,
    FrontThigh,
    FrontShin,
    Drop
};
inline constexpr std::size_t kJointCount = 10;
inline constexpr std::array<std::string_view, kJointCount> kJointNames = {
    "lean",      "backUpper", "backFore",   "frontUpper", "frontFore",
    "backThigh", "backShin",  "frontThigh", "frontShin",  "drop"};

inline constexpr std::size_t kPoseCount = 9;
// FighterPose's values by name, in its order.
inline constexpr std::array<std::string_view, kPoseCount> kPoseNames = {
    "Idle", "StepForward", "StepBack", "Attack", "Special", "Block", "Hit", "KnockedOut", "Win"};

struct JointAngles {
    std::array<float, kJointCount> value{};
    float& operator[](Joint j) { return value[static_cast<std::size_t>(j)]; }
    float operator[](Joint j) const { return value[static_cast<std::size_t>(j)]; }
};

class FighterPoses {
  public:
    struct Key {
        double at = 0.0;
        JointAngles angles;
    };
    struct Variant {
        std::vector<Key> keys;
        int waveJoint = -1;  // -1: none
        float waveSize = 0.0f;
        float waveSpeed = 0.0f;
        bool waveAbs = false;
    };

    // The angles `t` seconds into `pose`; `move` picks the variant (negative: the first).
    JointAngles At(FighterPose pose, double t, int move) const;

    // Reads the "poses" object; every pose must be there.
    static FighterPoses Parse(const SceneValue& poses);

  private:
    std::array<std::vector<Variant>, kPoseCount> poses_;
};

struct FighterLook {
    enum class Hair { None, Short, Spiky, Long, Ponytail, Bun, Mohawk, Afro, Topknot };
    enum class Headgear { None, Headband, Cap, Hat, Goggles };
    enum class Top { Bare, Tank, Gi, Jacket, Suit };
    enum class Legs { Pants, Shorts, Wide, Tights };
    enum class Pattern { Plain, Stripes, Dots, Sash, Chevron, Flames, Tattoo };

    // Parts of the standard figure: height of the whole, thickness of limbs and body, width
    // of the shoulders against the body, size of the head.
    float height = 1.0f;
    float build = 1.0f;
    float shoulders = 1.0f;
    float head = 1.0f;
    // The main colour is the fighter's card colour.
    Color main{0.6f, 0.6f, 0.6f, 1.0f};
    Color trim{0.95f, 0.95f, 0.95f, 1.0f};
    Color skin{0.93f, 0.76f, 0.62f, 1.0f};
    Color hairColor{0.15f, 0.1f, 0.08f, 1.0f};
    Hair hair = Hair::Short;
    Headgear headgear = Headgear::None;
    Top top = Top::Gi;
    Legs legs = Legs::Pants;
    Pattern pattern = Pattern::Plain;
    // Who this is (the fighter's name), for the pictures drawn from it.
    std::string name;
    // How every figure moves; null stands still in a plain stance.
    std::shared_ptr<const FighterPoses> poses;

    // Reads a "figure" object; fields left out keep the values above.
    static FighterLook Parse(const SceneValue& figure, std::string name, Color main);
};

// "#RRGGBB" or "#RRGGBBAA" as a colour; throws FigureDataError for `field` otherwise.
Color ParseHexColor(const std::string& field, const SceneValue& value);

}  // namespace fd
