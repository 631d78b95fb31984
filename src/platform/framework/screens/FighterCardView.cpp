/*
 * Builds each card as a small tree of objects: a frame in the fighter's colour, a dark face over
 * it, and text lines stacked from the top edge down. The helpers above Add make the child objects
 * and work out the damage figures, which Add turns into label text once, so a card does not follow
 * later changes to its fighter. ShowPlayerCards is the way in for screens and falls back on Add
 * only when the screen's root carries no card loader.
 */
#include "platform/framework/screens/FighterCardView.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/PlayerCardLoader.h"

namespace fd {

namespace {

const char* FuseNumeral(std::int32_t fuseLevel) {
    switch (fuseLevel) {
        case 1:
            return "I";
        case 2:
            return "II";
        case 3:
            return "III";
        default:
            return "-";
    }
}

// Average first-hit (or first-projectile) damage of moves [from, to).
long AverageDamage(const FighterDefinition& f, std::size_t from, std::size_t to) {
    // Only the first move set counts, as in Add, and a fighter without one shows 0.
    if (f.moveSets.empty()) return 0;
    const auto& moves = f.moveSets[0].attackMoves;
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = from; i < to && i < moves.size(); ++i) {
        const AttackMove& m = moves[i];
        // A move with neither hits nor projectiles counts as 0 and pulls the average down: 10, 20
        // and such a move give 10.
        const float d = !m.hits.empty()          ? m.hits[0].hitDamage
                        : !m.projectiles.empty() ? m.projectiles[0].hitDamage
                                                 : 0.0f;
        // A NaN or infinite damage is left out of both sum and count, since one would spoil the
        // whole average and lround has no valid result for it.
        if (std::isfinite(d)) {
            sum += d;
            ++n;
        }
    }
    return n == 0 ? 0 : std::lround(sum / static_cast<double>(n));
}

GameObject& Child(GameObject& parent, const char* name, Vec2 centre, Vec2 size) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    o.transform.position = {centre.x, centre.y, 0.0f};
    o.transform.size = size;
    return o;
}

void Text(GameObject& card, const char* name, std::string text, float y, float width,
          float fontSize) {
    // The box is half as tall again as the font, so 46 gives a height of 69.
    Child(card, name, {0.0f, y}, {width, fontSize * 1.5f})
        .AddBehaviour<Label>(std::move(text), fontSize);
}

}  // namespace

GameObject& FighterCardView::Add(GameObject& parent, const FighterDefinition& fighter, Vec2 centre,
                                 Vec2 size) {
    GameObject& card = Child(parent, fighter.characterName.c_str(), centre, size);
    Image& frame = card.AddBehaviour<Image>(fighter.color);
    frame.borderColor = {1.0f, 1.0f, 1.0f, 0.85f};
    frame.borderWidth = 4.0f;
    const float inner = size.x - 36.0f;
    // Positions count from the card's centre with y upward. At a height of 540 the face spans
    // about -221 to 135, which leaves the name, at 218, on the coloured frame.
    Child(card, "cardFace", {0.0f, -size.y * 0.08f}, {inner, size.y * 0.66f})
        .AddBehaviour<Image>(Color{0.06f, 0.06f, 0.1f, 0.82f});
    const float top = size.y * 0.5f;
    Text(card, "cardName", fighter.characterName, top - 52.0f, inner, 46.0f);
    const std::size_t moves = fighter.moveSets.empty() ? 0 : fighter.moveSets[0].attackMoves.size();
    // The last three moves are the special ones: five moves split into 0..1 and 2..4. With three
    // or fewer all are special, and the attack line shows 0.
    const std::size_t normal = moves > 3 ? moves - 3 : 0;
    const float line = size.y * 0.105f;
    // The first line's offset is fixed while the spacing follows the height: at 540 the lines sit
    // at 90, 33.3, -23.4, -80.1 and -136.8.
    float y = top - 180.0f;
    Text(card, "cardLevel", "Level " + std::to_string(fighter.currentLevel), y, inner, 38.0f);
    y -= line;
    Text(card, "cardFuse", std::string("Fuse ") + FuseNumeral(fighter.fuseLevel), y, inner, 38.0f);
    y -= line;
    Text(card, "cardLife", "Life " + std::to_string(fighter.lifePoints), y, inner, 38.0f);
    y -= line;
    Text(card, "cardAttack", "Attack " + std::to_string(AverageDamage(fighter, 0, normal)), y,
         inner, 38.0f);
    y -= line;
    Text(card, "cardSpecial", "Special " + std::to_string(AverageDamage(fighter, normal, moves)), y,
         inner, 38.0f);
    return card;
}

void FighterCardView::ShowPlayerCards(FrameworkScreen& screen, GameObject& player1Cards,
                                      GameObject& player2Cards) {
    Framework& f = screen.framework();
    if (PlayerCardLoader* loader = screen.gameObject().GetBehaviour<PlayerCardLoader>()) {
        screen.engine().Guard("card loader", loader,
                              [&] { loader->LoadPlayerCards(screen, player1Cards, player2Cards); });
        // The loader replaces the framework's cards altogether; going on would put a second card
        // in each area.
        return;
    }
    GameObject* areas[2] = {&player1Cards, &player2Cards};
    for (int p = 0; p < 2; ++p) {
        // Players are numbered from 1, and one without a fighter leaves the area empty.
        if (const FighterDefinition* fighter = f.GetPlayerCharacter(p + 1)) {
            Add(*areas[p], *fighter, {0.0f, 0.0f});
        }
    }
}

}  // namespace fd
