/*
 * Turns parsed scene data into a fighter's look and its keyed poses, then works out the joint
 * angles of a pose at a given time. Both parsers walk a tree of scene values and stop at the first
 * bad one by throwing FigureDataError with the path of the field. Poses are read in the order of
 * kPoseNames, because the first key of the first pose supplies the starting angles for the later
 * ones. Sampling relies on what parsing has enforced: a variant has at least one key, and key
 * times never go backwards.
 */
#include "platform/framework/FighterLook.h"

#include <algorithm>
#include <cmath>

namespace fd {

namespace {

// Both bounds are inclusive. The check runs on the double, before the narrowing to float.
float ReadNumber(const std::string& field, const SceneValue& v, float lo, float hi) {
    if (!v.isNumber())
        throw FigureDataError(field, std::string("expected a number, found ") + v.foundName());
    const double d = v.number();
    // NaN fails both range comparisons, so without the isfinite test it would pass as a valid
    // number.
    if (!std::isfinite(d) || d < lo || d > hi) {
        throw FigureDataError(
            field, "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return static_cast<float>(d);
}

// The position of the matching name is cast straight to E, so a table must list its names in the
// order of E's enumerators. A value that isn't a string ends in the same message as an unknown
// word.
template <typename E, std::size_t N>
E ReadChoice(const std::string& field, const SceneValue& v,
             const std::array<std::string_view, N>& names) {
    if (v.isString()) {
        const std::string_view s = v.string();
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == s) return static_cast<E>(i);
        }
    }
    std::string all;
    for (std::string_view n : names) all += (all.empty() ? "" : ", ") + std::string(n);
    throw FigureDataError(field, "expected one of " + all);
}

// In this table and the four below, position is meaning: "spiky" becomes the Hair of value 2.
// Inserting or moving a name without the same change to the enum would silently select other
// styles.
constexpr std::array<std::string_view, 9> kHair = {"none", "short",  "spiky", "long",   "ponytail",
                                                   "bun",  "mohawk", "afro",  "topknot"};
constexpr std::array<std::string_view, 5> kHeadgear = {"none", "headband", "cap", "hat", "goggles"};
constexpr std::array<std::string_view, 5> kTop = {"bare", "tank", "gi", "jacket", "suit"};
constexpr std::array<std::string_view, 4> kLegs = {"pants", "shorts", "wide", "tights"};
constexpr std::array<std::string_view, 7> kPattern = {"plain",   "stripes", "dots",  "sash",
                                                      "chevron", "flames",  "tattoo"};

// Eases from 0 to 1 with no slope at either end, so a joint starts and stops gently at a key. A
// quarter of the way gives 0.0625 * 2.5 = 0.156. Values outside 0..1 are clamped.
float Smooth(double k) {
    const double c = std::clamp(k, 0.0, 1.0);
    return static_cast<float>(c * c * (3.0 - 2.0 * c));
}

// A field's path, spelled only for a message: "poses.Hit.keys[2]" and "lean".
std::string Path(const std::string& field, std::size_t key, std::string_view name = {}) {
    std::string at = field + ".keys[" + std::to_string(key) + "]";
    if (!name.empty()) at += "." + std::string(name);
    return at;
}

// ReadNumber for a joint or time of a key, its path spelled only when the value is refused.
float KeyNumber(const std::string& field, std::size_t key, std::string_view name,
                const SceneValue& v, float lo, float hi) {
    // NaN fails these comparisons too and falls through to ReadNumber, which applies the same
    // bounds and throws.
    if (v.isNumber() && v.number() >= lo && v.number() <= hi) {
        return static_cast<float>(v.number());
    }
    return ReadNumber(Path(field, key, name), v, lo, hi);
}

// Reads one variant, a list of keys with an optional wave. `stance` holds the angles the first key
// starts from; null means the stance itself is being read, which has nothing to inherit.
FighterPoses::Variant ReadVariant(const std::string& field, const SceneValue& v,
                                  const JointAngles* stance) {
    if (!v.isObject()) throw FigureDataError(field, "expected an object");
    for (const auto& [key, unused] : v.members()) {
        if (key != "keys" && key != "wave") {
            throw FigureDataError(field + "." + std::string(key), "unknown");
        }
    }
    FighterPoses::Variant out;
    const SceneValue* keys = v.Find("keys");
    if (keys == nullptr) throw FigureDataError(field + ".keys", "missing");
    if (!keys->isArray() || keys->items().empty()) {
        throw FigureDataError(field + ".keys", "expected a list of at least one key");
    }
    out.keys.reserve(keys->items().size());
    JointAngles previous = stance != nullptr ? *stance : JointAngles{};
    for (std::size_t i = 0; i < keys->items().size(); ++i) {
        const SceneValue& k = keys->items()[i];
        if (!k.isObject()) throw FigureDataError(Path(field, i), "expected an object");
        FighterPoses::Key key;
        // A key starts as a copy of the one before it and names only the joints that change. If
        // key 0 sets lean to 20 and key 1 leaves it out, lean stays 20 in key 1.
        key.angles = previous;
        std::array<bool, kJointCount> given{};
        for (const auto& [name, value] : k.members()) {
            if (name == "at") {
                key.at = KeyNumber(field, i, name, value, 0.0f, 60.0f);
                continue;
            }
            const auto j = std::find(kJointNames.begin(), kJointNames.end(), name);
            if (j == kJointNames.end()) {
                throw FigureDataError(Path(field, i, name), "not a joint");
            }
            const auto index = static_cast<std::size_t>(j - kJointNames.begin());
            key.angles.value[index] = KeyNumber(field, i, name, value, -720.0f, 720.0f);
            given[index] = true;
        }
        // This applies to each variant of the stance, since they are all read without a base.
        // Later keys may still leave joints out.
        if (stance == nullptr && i == 0) {
            for (std::size_t j = 0; j < kJointCount; ++j) {
                if (!given[j]) {
                    throw FigureDataError(Path(field, i, kJointNames[j]),
                                          "missing: the stance names every joint");
                }
            }
        }
        // Equal times are accepted and make a jump: once t reaches the shared time, At goes on
        // from the later key, unless that time is the variant's first.
        if (!out.keys.empty() && key.at < out.keys.back().at) {
            throw FigureDataError(Path(field, i, "at"), "earlier than the key before it");
        }
        previous = key.angles;
        out.keys.push_back(key);
    }
    if (const SceneValue* wave = v.Find("wave")) {
        const std::string w = field + ".wave";
        if (!wave->isObject()) throw FigureDataError(w, "expected an object");
        for (const auto& [name, value] : wave->members()) {
            if (name == "joint") {
                // The joint's place in kJointNames is also its index in JointAngles::value, which
                // At uses to add the wave.
                out.waveJoint =
                    static_cast<int>(ReadChoice<Joint>(w + ".joint", value, kJointNames));
            } else if (name == "size") {
                out.waveSize = ReadNumber(w + ".size", value, -720.0f, 720.0f);
            } else if (name == "speed") {
                out.waveSpeed = ReadNumber(w + ".speed", value, 0.0f, 1000.0f);
            } else if (name == "abs") {
                if (!value.isBool()) throw FigureDataError(w + ".abs", "expected true or false");
                out.waveAbs = value.boolean();
            } else {
                throw FigureDataError(w + "." + std::string(name), "unknown");
            }
        }
        // A negative waveJoint means no wave, so a wave object that names no joint is refused
        // rather than ignored.
        if (out.waveJoint < 0) throw FigureDataError(w + ".joint", "missing");
    }
    return out;
}

}  // namespace

// Six digits leave alpha at 1; eight set it. "#FF8000" gives 1, 128 / 255 = 0.502, 0 and alpha 1.
Color ParseHexColor(const std::string& field, const SceneValue& value) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const std::string_view text = value.string();
    float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
    // The length check held in `ok` comes first: it guarantees whole digit pairs and at most four
    // channels, so neither index can run past its end.
    for (std::size_t i = 0; ok && 1 + 2 * i < text.size(); ++i) {
        const int hi = digit(text[1 + 2 * i]), lo = digit(text[2 + 2 * i]);
        ok = hi >= 0 && lo >= 0;
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!ok) throw FigureDataError(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return {channel[0], channel[1], channel[2], channel[3]};
}

FighterPoses FighterPoses::Parse(const SceneValue& poses) {
    if (!poses.isObject()) throw FigureDataError("poses", "expected an object");
    // Unknown names are refused up front, as the loop below looks up only known poses and would
    // pass over a misspelt one.
    for (const auto& [name, unused] : poses.members()) {
        if (std::find(kPoseNames.begin(), kPoseNames.end(), name) == kPoseNames.end()) {
            throw FigureDataError("poses." + std::string(name), "not a pose");
        }
    }
    FighterPoses out;
    JointAngles stance;
    for (std::size_t p = 0; p < kPoseCount; ++p) {
        const std::string field = "poses." + std::string(kPoseNames[p]);
        const SceneValue* it = poses.Find(kPoseNames[p]);
        if (it == nullptr) throw FigureDataError(field, "missing");
        const JointAngles* base = p == 0 ? nullptr : &stance;
        // A pose is either a list of variants or a single object, which counts as a list of one.
        if (it->isArray()) {
            if (it->items().empty()) throw FigureDataError(field, "expected at least one variant");
            for (std::size_t i = 0; i < it->items().size(); ++i) {
                out.poses_[p].push_back(
                    ReadVariant(field + "[" + std::to_string(i) + "]", it->items()[i], base));
            }
        } else {
            out.poses_[p].push_back(ReadVariant(field, *it, base));
        }
        // Only the first key of the stance's first variant becomes the base. It must be set before
        // the next pose is read.
        if (p == 0) stance = out.poses_[0].front().keys.front().angles;
    }
    return out;
}

// `move` picks the variant, wrapping round: with 3 variants, move 5 takes index 2. A negative move
// takes the first. A pose out of range or without variants gives default angles.
JointAngles FighterPoses::At(FighterPose pose, double t, int move) const {
    const auto p = static_cast<std::size_t>(pose);
    if (p >= kPoseCount || poses_[p].empty()) return {};
    const auto& variants = poses_[p];
    const std::size_t pick = move < 0 ? 0 : static_cast<std::size_t>(move) % variants.size();
    const Variant& v = variants[pick];
    // The last key is the answer unless something below replaces it, so a pose holds its final
    // angles once t has passed the end.
    JointAngles a = v.keys.back().angles;
    // Written as a negated test so that a NaN time also lands on the first key.
    if (!(t > v.keys.front().at)) {
        a = v.keys.front().angles;
    } else {
        for (std::size_t i = 0; i + 1 < v.keys.size(); ++i) {
            const Key& k0 = v.keys[i];
            const Key& k1 = v.keys[i + 1];
            // Skipping segments that have already ended leaves the first one with k0.at <= t <
            // k1.at, which depends on the keys being in time order.
            if (t >= k1.at) continue;
            const double span = k1.at - k0.at;
            // With keys at 0 and 0.4 and t at 0.1, the fraction 0.25 eases to 0.156, so a joint
            // going from 0 to 90 stands at about 14.
            const float e = span > 0.0 ? Smooth((t - k0.at) / span) : 1.0f;
            for (std::size_t j = 0; j < kJointCount; ++j) {
                a.value[j] = k0.angles.value[j] + (k1.angles.value[j] - k0.angles.value[j]) * e;
            }
            break;
        }
    }
    // The wave is added on top of the blended keys and so keeps moving after the last key. An
    // infinite time is left out because its sine is NaN. With waveAbs the joint swings only to the
    // side given by the sign of waveSize.
    if (v.waveJoint >= 0 && std::isfinite(t)) {
        const auto s = static_cast<float>(std::sin(t * static_cast<double>(v.waveSpeed)));
        a.value[static_cast<std::size_t>(v.waveJoint)] +=
            v.waveSize * (v.waveAbs ? std::fabs(s) : s);
    }
    return a;
}

// The name and main colour come from the caller, not from `figure`. Members are optional: one left
// out keeps the default of FighterLook.
FighterLook FighterLook::Parse(const SceneValue& figure, std::string name, Color main) {
    FighterLook look;
    look.name = std::move(name);
    look.main = main;
    if (!figure.isObject()) throw FigureDataError("figure", "expected an object");
    for (const auto& [key, v] : figure.members()) {
        const std::string field = "figure." + std::string(key);
        if (key == "height") {
            look.height = ReadNumber(field, v, 0.6f, 1.2f);
        } else if (key == "build") {
            look.build = ReadNumber(field, v, 0.5f, 1.8f);
        } else if (key == "shoulders") {
            look.shoulders = ReadNumber(field, v, 0.6f, 1.6f);
        } else if (key == "head") {
            look.head = ReadNumber(field, v, 0.7f, 1.4f);
        } else if (key == "skin") {
            look.skin = ParseHexColor(field, v);
        } else if (key == "trim") {
            look.trim = ParseHexColor(field, v);
        } else if (key == "hairColor") {
            look.hairColor = ParseHexColor(field, v);
        } else if (key == "hair") {
            look.hair = ReadChoice<Hair>(field, v, kHair);
        } else if (key == "headgear") {
            look.headgear = ReadChoice<Headgear>(field, v, kHeadgear);
        } else if (key == "top") {
            look.top = ReadChoice<Top>(field, v, kTop);
        } else if (key == "legs") {
            look.legs = ReadChoice<Legs>(field, v, kLegs);
        } else if (key == "pattern") {
            look.pattern = ReadChoice<Pattern>(field, v, kPattern);
        } else {
            // Throwing here keeps a misspelt member from quietly leaving its default in place.
            throw FigureDataError(field, "unknown");
        }
    }
    return look;
}

}  // namespace fd
