/*
 * Takes one snapshot of the running game and turns it into JSON. QueryState starts at the GamePlay
 * instance, goes from there to the player and the room, and copies plain values out of the scene,
 * so the result can be kept after the objects are gone. The helpers above it turn live objects
 * into the short words the snapshot uses. StateJson works from the snapshot alone, needs no
 * engine, and prints a subset of its fields; callers in C++ can read the rest, such as walking
 * speed, floor limits and sounds.
 */
#include "run/StateQuery.h"

#include <nlohmann/json.hpp>

#include "audio/BackgroundMusic.h"
#include "core/GameManager.h"
#include "monsters/Bonefine.h"
#include "monsters/Figure.h"
#include "monsters/Monster.h"
#include "monsters/MonsterStateMachine.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light2D.h"
#include "platform/ParticleEmitter.h"
#include "platform/Scene.h"
#include "player/Player.h"
#include "player/StateMachine.h"
#include "rooms/BackwardDoor.h"
#include "rooms/BookCase.h"
#include "rooms/Door.h"
#include "rooms/Furniture.h"
#include "rooms/HideCabinet.h"
#include "rooms/LightBulb.h"
#include "rooms/LockPart.h"
#include "rooms/PickableItem.h"
#include "rooms/Room.h"
#include "rooms/Switcher.h"
#include "rooms/Table.h"
#include "rooms/TrapDoor.h"
#include "rooms/VisibleItem.h"
#include "run/GamePlay.h"
#include "services/HouseAdProvider.h"
#include "ui/CaptionLine.h"
#include "ui/PepsiUI.h"

namespace sh {

namespace {
// Cuts one trailing "(Clone)", so "hall_a1(Clone)" gives "hall_a1".
std::string TemplateName(const GameObject& o) {
    std::string n = o.name;
    const std::string clone = "(Clone)";
    // The size test comes first because the subtraction is unsigned and would wrap for a shorter
    // name. A name that is only the suffix is kept as it is.
    if (n.size() > clone.size() && n.compare(n.size() - clone.size(), clone.size(), clone) == 0)
        n.resize(n.size() - clone.size());
    return n;
}

// Finds the word by comparing the current state's address with the states the machine holds. A
// state missing from this list reads "none", just like no state at all, and QueryState's `won`
// depends on that word, so a new state needs a line here.
std::string StateName(const StateMachine* sm) {
    if (!sm || !sm->currentState()) return "none";
    const State* s = sm->currentState();
    if (s == sm->idleState()) return "idle";
    if (s == sm->moveState()) return "move";
    if (s == sm->hideState()) return "hide";
    if (s == sm->goToOtherRoomState()) return "door";
    if (s == sm->scaredState()) return "scared";
    if (s == sm->getHitState()) return "hit";
    if (s == sm->fall2PepsiState()) return "down";
    if (s == sm->dieState()) return "dead";
    return "none";
}

// A null object counts as not shown, so a UI slot that was not filled needs no check by the
// caller.
bool Shown(const Ref<GameObject>& o) {
    const GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

// The death screen's object stays active so the run can find it; what shows is its content.
bool DeathScreenShown(const Ref<GameObject>& o) {
    const GameObject* g = o.get();
    const PepsiUI* ui = g ? g->GetComponent<PepsiUI>() : nullptr;
    // Without a PepsiUI there is no content to ask about, so the object's own activity decides.
    return ui ? Shown(ui->screen) : Shown(o);
}

// Most specific first: a lever is a lock part, a floor flashlight a loose item.
std::string PieceKind(const Furniture& f) {
    // The first cast that fits wins, so a new kind must be tested above any class it derives from,
    // or it gets the base's word.
    if (dynamic_cast<const Door*>(&f)) return "door";
    if (dynamic_cast<const TrapDoor*>(&f)) return "trapdoor";
    if (dynamic_cast<const BackwardDoor*>(&f)) return "backdoor";
    if (dynamic_cast<const Switcher*>(&f)) return "lever";
    if (dynamic_cast<const LockPart*>(&f)) return "lockpart";
    if (dynamic_cast<const Table*>(&f)) return "table";
    if (dynamic_cast<const BookCase*>(&f)) return "bookcase";
    if (dynamic_cast<const HideCabinet*>(&f)) return "cabinet";
    if (dynamic_cast<const VisibleItem*>(&f)) return "item";
    return "furniture";
}

// Names the clips in reach of the main camera, which stands in for the ear. Without a main camera
// the ear stays at the origin. Two sources playing the same clip give its name twice.
std::vector<std::string> Heard(Engine& engine) {
    std::vector<std::string> out;
    Vector3 ear{0, 0, 0};
    for (const Camera* cam : engine.scene().FindObjectsOfType<Camera>())
        if (cam->isMain) {
            ear = cam->transform().position();
            break;
        }
    for (const AudioSource* src : engine.scene().FindObjectsOfType<AudioSource>()) {
        if (!src->isPlaying() || !src->clip()) continue;
        const Vector3 at = src->transform().position();
        // Depth (z) is left out of the distance. A spatial source 5 units away with a maximum
        // distance of 4 is dropped; a flat one passes at any distance.
        if (src->spatial() && Vector2::Distance({at.x, at.y}, {ear.x, ear.y}) > src->maxDistance()) continue;
        out.push_back(src->clip()->name());
    }
    return out;
}
}  // namespace

GameState QueryState(Engine& engine, bool withPieces) {
    GameState s;
    GamePlay* gp = GamePlay::instance(engine);
    Player* player = gp ? gp->player.get() : nullptr;
    // The caller gets the defaults here and must look at `ready` before trusting any other field:
    // `inputFrozen`, for one, is true by default.
    if (!gp || !player) return s;
    s.ready = true;
    s.roomPosition = gp->currentRoomId();
    s.totalRooms = gp->totalRooms();
    // The player's own room comes first, because in a trap room it differs from the main room that
    // `roomPosition` still counts. The template and the position can therefore describe two
    // different rooms.
    Room* room = player->currentRoom().get();
    if (!room) room = gp->currentRoom().get();
    if (room) {
        s.roomTemplate = TemplateName(room->gameObject());
        s.inTrapRoom = room->isTrapRoom();
    }
    s.playerState = StateName(player->stateMachine.get());
    s.health = player->currentHealth();
    if (player->thisStatus() && player->thisStatus()->currentItem != EPickable::Null)
        s.heldItem = std::string(NameOf(player->thisStatus()->currentItem));
    s.inputFrozen = player->inputFrozen();
    s.goingThroughDoor = player->goingThroughDoor();
    s.playerPosition = player->position();
    s.playerFacing = player->axisDir().x;
    // Speed and body size both carry the player's present ratio, so they hold for the current
    // depth only and must be queried again after a move toward the front or back.
    s.walkSpeed = player->movementSpeed() * player->ratio() * player->movementRatio();
    s.bodySize = player->def.originColSize * player->ratio();
    const Player::Floor floor = player->WalkableFloor();
    s.floorFront = floor.front;
    s.floorBack = floor.back;
    s.floorLeft = floor.left;
    s.floorRight = floor.right;
    if (gp->gameStatus()) s.runCoins = gp->gameStatus()->coinCollected;
    // Without a manager or user data the wallet figures stay 0, which looks the same as an empty
    // wallet.
    if (GameManager* gm = GameManager::instance(engine); gm && gm->userData()) {
        const UserData& w = *gm->userData();
        s.walletCoins = w.coin;
        s.walletVitamins = w.vitamin;
        s.walletLockpicks = w.lockpick;
        s.walletFlashlights = w.flashLight;
        s.deaths = w.dedCount;
    }
    if (room)
        for (const auto& m : room->monsters())
            if (const MonsterBase* mon = m.get()) {
                MonsterFact f;
                f.kind = std::string(NameOf(mon->monsterType));
                // A monster that has no status yet is reported as still appearing.
                f.state = mon->status ? std::string(NameOf(mon->status->currentState)) : "appear";
                const Vector3 at = mon->transform().position();
                f.position = {at.x, at.y};
                if (const auto* kind = dynamic_cast<const Monster*>(mon); kind && kind->stateMachine)
                    f.attacking = kind->stateMachine->Is(kind->stateMachine->attackState.get());
                const Transform& t = mon->transform();
                // The first child alone decides. A monster without children is reported as not
                // visible, although the field defaults to true.
                f.visible = t.childCount() > 0 && t.GetChild(0)->gameObject().activeInHierarchy();
                if (const auto* body = dynamic_cast<const Monster*>(mon))
                    if (const GameObject* g = body->graphic()) f.height = g->transform().localPosition().y;
                // A ring counts while its emitter plays or still has particles left, since
                // particles can outlive the emission. The rings go into the snapshot's own list,
                // not into the monster's entry.
                if (const auto* listener = dynamic_cast<const Figure*>(mon))
                    if (const ParticleEmitter* ring = listener->stepVisualPS.get();
                        ring && (ring->isPlaying() || ring->particleCount() > 0)) {
                        const Vector3 r = ring->transform().position();
                        s.stepRings.push_back({r.x, r.y});
                    }
                s.monsters.push_back(f);
            }
    if (room)
        for (const Bonefine* fire : room->gameObject().GetComponentsInChildren<Bonefine>()) {
            const auto* area = fire->gameObject().GetComponent<BoxCollider2D>();
            // A fire with its area switched off no longer burns anyone, so it is no hazard.
            if (!area || !area->enabled()) continue;
            // The collider's size is in the fire's local units, so the world scale is applied: 2
            // by 1 at scale 1.5 gives 3 by 1.5.
            const Vector3 scale = fire->transform().lossyScale();
            s.hazards.push_back(
                {"BoneFire", area->worldCenter(), {area->size.x * scale.x, area->size.y * scale.y}});
        }
    if (BackgroundMusic* bgm = BackgroundMusic::instance(engine))
        if (const AudioSource* src = bgm->audioSource.get(); src && src->isPlaying() && src->clip())
            s.music = src->clip()->name();
    // Several screens can be active together and the first match names the result, so the order is
    // the priority: with the death screen and the shop both up, it is "death". No match leaves "",
    // which means play goes on.
    if (HouseAdProvider* ads = HouseAdProvider::Of(engine); ads && !ads->cardUnit().empty())
        s.screen = "ad";
    else if (DeathScreenShown(gp->pepsiUI))
        s.screen = "death";
    else if (Shown(gp->endGameUI))
        s.screen = "end";
    else if (Shown(gp->settingsUI))
        s.screen = "settings";
    else if (Shown(gp->boosterUI))
        s.screen = "shop";
    else if (Shown(gp->playBtn))
        s.screen = "home";
    if (const Furniture* f = player->currentFurniture().get()) {
        s.prompt = f->gameObject().name;
        s.promptKind = PieceKind(*f);
    }
    // Reads `playerState` and `inTrapRoom`, so it must come after they are filled. Positions count
    // from 0: with 10 rooms the last is 9. The test for more than 0 rooms stops a position of -1
    // from matching 0 - 1 in a run without rooms.
    s.won = !player->pepsi() && s.playerState == "none" && !s.inTrapRoom && gp->totalRooms() > 0 &&
            gp->currentRoomId() == gp->totalRooms() - 1;
    if (player->lastKiller() != EMonster::None) s.lastKiller = std::string(NameOf(player->lastKiller()));
    if (room && withPieces)
        for (Furniture* f : room->gameObject().GetComponentsInChildren<Furniture>()) {
            PieceFact p;
            p.name = f->gameObject().name;
            p.kind = PieceKind(*f);
            const Vector3 at = f->transform().position();
            p.position = {at.x, at.y};
            p.usable = f->CanInteract();
            // Other kinds of piece keep `locked` false, whatever their own state.
            if (const auto* door = dynamic_cast<const Door*>(f)) p.locked = door->locked();
            s.pieces.push_back(p);
        }
    s.sounds = Heard(engine);
    if (const CaptionLine* line = engine.scene().FindObjectOfType<CaptionLine>()) s.caption = line->shown();
    // Adds up the alpha of the lamps' colours: two lamps at 1 and 0.5 give 1.5. A bulb without a
    // light adds nothing.
    if (room)
        for (const auto& b : room->lightBulbs)
            if (const Light2D* l = b ? b->lightSource.get() : nullptr) s.lampLight += l->color.a;
    return s;
}

// The ordered JSON type keeps keys in the order they are set here, so two dumps can be compared
// line by line. Asking for pieces on a state queried without them prints an empty list.
std::string StateJson(const GameState& s, bool withPieces) {
    nlohmann::ordered_json j;
    j["ready"] = s.ready;
    // A braced list becomes a JSON object because each element is a pair that starts with a
    // string.
    j["room"] = {{"position", s.roomPosition},
                 {"total", s.totalRooms},
                 {"template", s.roomTemplate},
                 {"trap", s.inTrapRoom}};
    j["player"] = {{"state", s.playerState},       {"health", s.health},      {"held", s.heldItem},
                   {"inputFrozen", s.inputFrozen}, {"x", s.playerPosition.x}, {"y", s.playerPosition.y},
                   {"facing", s.playerFacing}};
    j["coinsThisRun"] = s.runCoins;
    j["wallet"] = {{"coin", s.walletCoins},
                   {"vitamin", s.walletVitamins},
                   {"lockpick", s.walletLockpicks},
                   {"flashLight", s.walletFlashlights},
                   {"deaths", s.deaths}};
    // Set to an array before the loop, so that a room without monsters prints [] and the key is
    // still there.
    j["monsters"] = nlohmann::ordered_json::array();
    for (const auto& m : s.monsters) j["monsters"].push_back({{"kind", m.kind}, {"state", m.state}});
    j["stepRings"] = nlohmann::ordered_json::array();
    for (const auto& r : s.stepRings) j["stepRings"].push_back({{"x", r.x}, {"y", r.y}});
    j["hazards"] = nlohmann::ordered_json::array();
    for (const auto& h : s.hazards)
        j["hazards"].push_back({{"kind", h.kind}, {"x", h.position.x}, {"y", h.position.y}});
    j["music"] = s.music;
    j["caption"] = s.caption;
    j["screen"] = s.screen;
    j["prompt"] = s.prompt;
    j["won"] = s.won;
    j["lastKiller"] = s.lastKiller;
    if (withPieces) {
        j["pieces"] = nlohmann::ordered_json::array();
        for (const auto& p : s.pieces)
            j["pieces"].push_back({{"name", p.name},
                                   {"kind", p.kind},
                                   {"x", p.position.x},
                                   {"y", p.position.y},
                                   {"usable", p.usable},
                                   {"locked", p.locked}});
    }
    // Indents by one space. The library throws here if a string is not valid UTF-8.
    return j.dump(1);
}

}  // namespace sh
