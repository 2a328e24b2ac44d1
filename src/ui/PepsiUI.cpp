/*
 * Carries a death from the first caption to the player's choice. Open resets the visuals and
 * starts playDedNote, which types out the hints and at last shows the buttons. _Revive and _Replay
 * go through an ad and then start returnBack, which changes the run while the content is faded out
 * and ends in close. choosed ties them together: Open clears it, returnBack sets it, and both
 * buttons check it before and after the ad.
 */
#include "ui/PepsiUI.h"

#include <SDL_scancode.h>

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "core/GameRun.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/GameObject.h"
#include "platform/InputDevices.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "player/Player.h"
#include "rooms/Room.h"
#include "services/AppsflyerManager.h"
#include "services/BridgeController.h"
#include "services/GameConfig.h"
#include "ui/PlayText.h"
#include "ui/RateGame.h"

namespace sh {

namespace {

// An empty result means the list is valid, and an empty list passes. For ["a", ""] the answer
// names index 1.
std::string CheckNotes(const nlohmann::json& j) {
    if (!j.is_array()) return "expected a list of notes";
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!j[i].is_string() || j[i].get<std::string>().empty())
            return "[" + std::to_string(i) + "]: expected a note (a non-empty string)";
    return {};
}

void Activate(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

// Serves references to components by switching their object; a Ref<GameObject> picks the plain
// overload above.
template <class G>
void Activate(const Ref<G>& c, bool on) {
    if (G* g = c.get()) g->gameObject().SetActive(on);
}

}  // namespace

// Puts the key in front of the inner message, as in "notes1: [1]: expected a note (a non-empty
// string)". Both note lists are optional, but a misspelt key is an error.
std::string FieldCodec<DedNote>::Check(const nlohmann::json& j, const TypeRegistry& reg) {
    if (!j.is_object()) return "expected an object with monster, notes1, notes2";
    if (!j.contains("monster")) return "monster: missing";
    for (const auto& [key, value] : j.items()) {
        std::string e;
        if (key == "monster")
            e = FieldCodec<EMonster>::Check(value, reg);
        else if (key == "notes1" || key == "notes2")
            e = CheckNotes(value);
        else
            e = "unknown key";
        if (!e.empty()) return key + ": " + e;
    }
    return {};
}

void FieldCodec<DedNote>::Apply(DedNote& v, const nlohmann::json& j, BuildContext& ctx) {
    // Starts from a blank note, so a list left out of the data ends up empty. Reading "monster"
    // below relies on Check having found it, because a const json lookup needs the key to exist.
    v = DedNote{};
    FieldCodec<EMonster>::Apply(v.monster, j["monster"], ctx);
    if (j.contains("notes1")) v.notes1 = j["notes1"].get<std::vector<std::string>>();
    if (j.contains("notes2")) v.notes2 = j["notes2"].get<std::vector<std::string>>();
}

void PepsiUI::Awake() {
    // The run finds the screen through this object, which stays active; only the content is hidden.
    if (GameRun* gp = GameRun::instance(engine())) gp->pepsiUI = &gameObject();
    Activate(screen, false);
}

int PepsiUI::reviveableCount() const {
    return GameConfig(engine()).ReviveableCount();
}

int PepsiUI::deadCount(EMonster kind) const {
    return engine().prefs().GetInt("dedcause" + std::string(NameOf(kind)), 0);
}

void PepsiUI::SetDeadCount(EMonster kind, int value) {
    engine().prefs().SetInt("dedcause" + std::string(NameOf(kind)), value);
}

// The first entry wins when a kind is listed twice; a kind without one gives null, and playDedNote
// then skips both the hints and the count.
const DedNote* PepsiUI::NoteOf(EMonster kind) const {
    for (const DedNote& n : dedNotes)
        if (n.monster == kind) return &n;
    return nullptr;
}

bool PepsiUI::isOpen() const {
    const GameObject* s = screen.get();
    return s && s->activeSelf();
}

// Without a bridge the callback runs at once, inside this call. An empty callback is allowed, as
// Open passes one.
void PepsiUI::ShowInterAds(std::function<void()> callback, bool preinter) {
    if (BridgeController* b = BridgeController::instance(engine()))
        b->ShowInterAds(std::move(callback), preinter);
    else if (callback)
        callback();
}

void PepsiUI::ShowRewardedAds(std::function<void()> successCallback) {
    if (BridgeController* b = BridgeController::instance(engine()))
        b->ShowRewardedAds(std::move(successCallback));
    else if (successCallback)
        successCallback();
}

void PepsiUI::ShowBannerAds(bool value) {
    if (BridgeController* b = BridgeController::instance(engine())) b->ShowBannerAds(value);
}

void PepsiUI::Open(EMonster monster, int passedDoors) {
    ShowInterAds({}, true);
    if (Image* bg = bgImage.get()) bg->color = {0, 0, 0, 0.87f};
    choosed = false;
    Activate(btnsParent, false);
    Activate(reviveBtn, canRevive());
    Activate(playText, false);
    if (Image* died = youDiedImage.get()) died->color = dieColor.empty() ? Color::White() : dieColor[0];
    Activate(youDiedImage, true);
    Activate(roomReachedText, true);
    GameRun* gp = GameRun::instance(engine());
    // The total is one less than the number of rooms: 51 rooms read as "/50".
    const int doors = gp ? gp->totalRooms() - 1 : 0;
    if (Text* t = roomReachedText.get())
        t->SetText("Reached <color=green>" + std::to_string(passedDoors) + "/" + std::to_string(doors) +
                   "</color> Doors");
    if (CanvasGroup* g = cg.get()) g->alpha = 1;
    if (Image* blood = bloodImage.get()) {
        blood->color = {1, 0, 0, 0};
        // The blood seeps in while the caption shows, even under the pre-ad pause.
        engine().tweens().Add(Tweens::Fade(*blood, 0.55f, 1.5f))->SetDelay(0.3f).SetUnscaled();
    }
    Activate(screen, true);
    ShowBannerAds(true);
    SendLevelAchieved(engine(), passedDoors);
    // A sequence left from an earlier death would type into the same text and raise the count a
    // second time.
    StopSequence(notesSeq);
    notesSeq = StartSequence(playDedNote(monster), "dedNotes");
    if (SoundManager* s = SoundManager::instance(engine()); s && gp)
        s->PlaySfx(gp->gameData().loseUI, 1, 0.8f, false);
}

bool PepsiUI::pressed() const {
    if (auto* es = engine().GetSystem<EventSystem>(); es && es->pressedThisFrame()) return true;
    const InputDevices* in = engine().GetSystem<InputDevices>();
    return in && (in->GetKeyDown(SDL_SCANCODE_E) || in->GetKeyDown(SDL_SCANCODE_RETURN) ||
                  in->GetKeyDown(SDL_SCANCODE_SPACE) || in->GetButtonDown(SDL_CONTROLLER_BUTTON_A));
}

Task PepsiUI::wait(float seconds, bool skippable) {
    float left = seconds;
    while (left > 0) {
        // The frame passes before the press is read, so the press that completed a note can't skip
        // the pause after it as well. At 0.5 s a frame, a wait of 2 s takes four frames; one of 0
        // takes none.
        co_await NextFrame{};
        if (skippable && pressed()) co_return;
        left -= time().deltaTime();
    }
}

Task PepsiUI::playDedNote(EMonster monster) {
    co_await wait(2, false);
    if (const DedNote* entry = NoteOf(monster)) {
        const int count = deadCount(monster);
        // Count 0 gives notes1, count 1 gives notes2, and from 2 on each list has an even chance.
        const bool first = count == 0 || (count >= 2 && random().RangeInclusive(0, 1) == 0);
        // Copied: the level data's lists must not be read through a pointer across frames.
        const std::vector<std::string> notes = first ? entry->notes1 : entry->notes2;
        for (const std::string& note : notes) {
            // Fetched anew for each note, and tested again after every frame below, because the
            // text object may go away during a wait.
            PlayText* pt = playText.get();
            if (!pt) break;
            pt->content = note;
            pt->ForcePlay(0, 2);
            while (playText && playText->IsPlaying) {
                co_await NextFrame{};
                // A press completes the typing; skipping the 3 s pause that follows takes another
                // one.
                if (playText && playText->IsPlaying && pressed()) playText->Finish();
            }
            co_await wait(3, true);
        }
        // Comes after the loop, so a sequence stopped in the middle of the notes leaves the count
        // as it was.
        SetDeadCount(monster, count + 1);
    }
    if (PlayText* pt = playText.get()) pt->_Disable(0);
    co_await wait(2, true);
    Activate(btnsParent, true);
}

void PepsiUI::_Revive() {
    if (choosed || !canRevive()) return;
    Ref<PepsiUI> self(this);
    // The reply may come much later, so it looks the screen up again through self and rechecks
    // choosed. The revive is counted in the reply, so asking for an ad uses up nothing by itself.
    ShowRewardedAds([self] {
        PepsiUI* ui = self.get();
        if (!ui || ui->choosed) return;
        ui->reviveCount += 1;
        Activate(ui->youDiedImage, false);
        Activate(ui->roomReachedText, false);
        ui->StartSequence(ui->returnBack(true), "returnBack");
    });
}

void PepsiUI::_Replay() {
    if (choosed) return;
    Ref<PepsiUI> self(this);
    ShowInterAds(
        [self] {
            PepsiUI* ui = self.get();
            if (!ui || ui->choosed) return;
            // A new run gets the full allowance of revives back.
            ui->reviveCount = 0;
            ui->StartSequence(ui->returnBack(false), "returnBack");
        },
        true);
}

Task PepsiUI::returnBack(bool revive) {
    // Set before the first wait, so the buttons do nothing while the choice is carried out.
    choosed = true;
    if (Image* died = youDiedImage.get(); died && dieColor.size() > 1) died->color = dieColor[1];
    if (Image* bg = bgImage.get()) bg->color = Color::Black();
    GameRun* gp = GameRun::instance(engine());
    if (!revive)
        if (SoundManager* s = SoundManager::instance(engine()); s && gp)
            s->PlaySfx(gp->gameData().choseDeath, 0, 0.8f, false);
    if (CanvasGroup* g = cg.get()) engine().tweens().Add(Tweens::Fade(*g, 0, 0.5f))->SetUnscaled();
    // The content's 0.5 s fade ends well within these 2 s, so the run changes below with the
    // content gone.
    co_await RealSeconds{2};
    // Looked up again, since the pointer from before the wait may be stale.
    gp = GameRun::instance(engine());
    if (revive) {
        Player* p = gp ? gp->player.get() : nullptr;
        if (p)
            if (Room* r = p->currentRoom().get()) r->KillRoomMonsters();
        if (p) p->Revive();
        if (gp) gp->SaveStatus();
    } else if (gp) {
        gp->Replay();
        // A restart is the moment to ask for a rating, never a revive (the player is mid-run).
        if (GameManager* gm = GameManager::instance(engine()))
            if (auto* rate = dynamic_cast<RateGame*>(gm->rateGame.get())) rate->CheckRate();
    }
    Activate(youDiedImage, false);
    Activate(roomReachedText, false);
    ShowBannerAds(false);
    if (Image* bg = bgImage.get())
        engine().tweens().Add(Tweens::Fade(*bg, 0, 0.9f))->SetEase(Ease::OutQuad).SetUnscaled();
    if (Image* blood = bloodImage.get()) engine().tweens().Add(Tweens::Fade(*blood, 0, 0.9f))->SetUnscaled();
    // Leaves room for the two 0.9 s fades; closing sooner would cut them off.
    co_await RealSeconds{1};
    close();
}

void PepsiUI::close() {
    // The notes run on this object, which stays active, so hiding the content alone would not end
    // them.
    StopSequence(notesSeq);
    Activate(screen, false);
}

}  // namespace sh
