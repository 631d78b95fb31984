/*
 * Fills a fighter card's labels, colours and portrait from a fighter record. A record arrives by
 * message, by a name search of the story-mode roster in Start and UpdateData, or after a
 * successful fuse, and each path ends in LoadData. LoadData only reads the fighter and the wallet,
 * so it can be repeated whenever either changes.
 */
#include "cards/UpdateCardStats.h"

#include <any>
#include <stdexcept>
#include <string>

#include "cards/Fusing.h"
#include "cards/RequireGameManager.h"
#include "cards/StatFigures.h"
#include "core/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/SetText.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/FighterPortrait.h"
#include "platform/render/Contrast.h"

namespace fd {

namespace {

// any_cast matches the stored pointer type exactly, so the const and non-const forms are tried
// separately. A stored null pointer comes back as null too, and the message handler rejects it
// like a wrong type.
const FighterDefinition* FighterArgument(const std::any& arg) {
    if (const auto* f = std::any_cast<FighterDefinition*>(&arg)) return *f;
    if (const auto* f = std::any_cast<const FighterDefinition*>(&arg)) return *f;
    return nullptr;
}

}  // namespace

UpdateCardStats::UpdateCardStats(Framework& framework) : framework_(framework) {
    // Registered in the constructor, so the handler does not depend on Start having run; LoadData
    // does not use `characters`.
    OnMessage(kMessage, [this](const std::any& arg) {
        const FighterDefinition* info = FighterArgument(arg);
        if (info == nullptr) {
            throw std::invalid_argument(std::string("UpdateCardStats: \"") + kMessage +
                                        "\" needs a fighter definition");
        }
        LoadData(*info);
    });
}

void UpdateCardStats::Start() {
    characters = framework_.rosters().GetStoryModeRoster();
    Log::Debug("UpdateCardStats: roster of " + std::to_string(characters.size()));
    ShowOwnFighter();
}

void UpdateCardStats::UpdateData() {
    characters = framework_.rosters().GetStoryModeRoster();
    ShowOwnFighter();
}

void UpdateCardStats::ShowOwnFighter() {
    // Without a characterName setting, the game object's own name must equal the fighter's name
    // exactly.
    const std::string& name = characterName.empty() ? gameObject().name() : characterName;
    // The search does not stop at a match: with duplicate names the last one stays on the card,
    // and with no match the card keeps its content.
    for (const FighterDefinition* f : characters) {
        if (f != nullptr && f->characterName == name) {
            Log::Debug(f->characterName + "  " + name);
            LoadData(*f);
        }
    }
}

void UpdateCardStats::LoadData(const FighterDefinition& info) {
    // Computed before any label is written, so a MoveLayoutError leaves the card as it was.
    const StatFigures figures = ComputeStatFigures(info);
    // The wallet is shown only when both labels are assigned, and without a running manager they
    // keep their text.
    if (coin && energy) {
        if (const GameManager* manager = GameManager::GetInstance()) {
            SetText(coin, std::to_string(manager->GetGold()));
            SetText(energy, std::to_string(manager->GetEnergy()));
        }
    }
    SetText(attackText, Mathf::FloatText(figures.attack));
    SetText(specialAttackText, Mathf::FloatText(figures.specialAttack));
    SetText(toughnessText, Mathf::FloatText(figures.toughness));
    SetText(healthPoint, std::to_string(info.lifePoints));
    if (const char* numeral = FuseNumeral(info.fuseLevel)) SetText(fuseLevel, numeral);
    SetText(nameText, info.characterName);
    // The name lies on the frame's colour, a quarter darker under its plate: drawn in whichever
    // of light and dark reads there.
    const Color plate{info.color.r * 0.75f, info.color.g * 0.75f, info.color.b * 0.75f, 1.0f};
    if (Label* name = nameText.Get()) name->color = ReadableOn(plate);
    if (Image* frame = cardFrame.Get()) frame->color = info.color;
    if (FighterPortrait* face = portrait.Get()) face->Show(&info);
}

void UpdateCardStats::OnFuse(std::int32_t no) {
    // The roster is fetched again instead of using `characters`, which dates from the last Start
    // or UpdateData.
    const std::vector<FighterDefinition*> roster = framework_.rosters().GetStoryModeRoster();
    if (no < 0 || static_cast<std::size_t>(no) >= roster.size() ||
        roster[static_cast<std::size_t>(no)] == nullptr) {
        throw std::out_of_range("UpdateCardStats: OnFuse(" + std::to_string(no) +
                                ") is outside the roster of " + std::to_string(roster.size()) +
                                " fighters");
    }
    FighterDefinition& f = *roster[static_cast<std::size_t>(no)];
    // The roster position also selects the offset entry to book. A refused fuse changes nothing,
    // so the card needs no redraw. After a fuse from level 1 with 1000 life points, the gain is 20
    // * 10 + 1000 = 1200, and LoadData shows 2200.
    if (!FuseFighter(RequireGameManager("UpdateCardStats"), f, static_cast<std::size_t>(no)))
        return;
    LoadData(f);
}

}  // namespace fd
