#pragma once
// The death screen: how far the run got, hint notes about the monster that killed (chosen by how often that
// kind has killed before), then revive (after a rewarded ad, a limited number of times per run) or replay
// (after an interstitial, a new run). A choice fades the screen out and carries itself out under black.
#include <functional>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/CanvasGroup.h"
#include "platform/Component.h"
#include "platform/FieldCodec.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/Text.h"
#include "player/DeathScreen.h"

namespace sh {

class PlayText;

// The hint notes of one monster kind: the first list after its first kill, the second after the next, and
// either at random from then on.
struct DedNote {
    EMonster monster = EMonster::None;
    std::vector<std::string> notes1, notes2;
};

// Level data writes one as {"monster": "RoomMonster_Rush", "notes1": [...], "notes2": [...]}.
template <>
struct FieldCodec<DedNote> : ValueCodecBase<DedNote> {
    static std::string Check(const nlohmann::json& j, const TypeRegistry& reg);
    static void Apply(DedNote& v, const nlohmann::json& j, BuildContext& ctx);
};

// "Pepsi": knocked down; this is the screen shown when the player goes down.
class PepsiUI : public Component, public DeathScreen {
public:
    // ---- level data ----
    std::vector<DedNote> dedNotes;
    // [0] the caption's colour while the screen is open, [1] once a choice is made.
    std::vector<Color> dieColor{Color{0.75f, 0.08f, 0.06f, 1}, Color{0.3f, 0.3f, 0.3f, 1}};
    Ref<Text> roomReachedText;
    Ref<Image> bloodImage, youDiedImage, bgImage;
    Ref<PlayText> playText;
    Ref<GameObject> btnsParent, reviveBtn;
    Ref<CanvasGroup> cg;
    // The screen's content, shown by Open and hidden by close (this object stays active, so that the run
    // can find the screen while it is hidden).
    Ref<GameObject> screen;

    // ---- run time ----
    bool choosed = false;
    // Revives since the last replay; memory only, so a restart of the app gives the allowance back.
    int reviveCount = 0;

    // Revives allowed per run (the remote value "reviveable_count").
    int reviveableCount() const;
    bool canRevive() const { return reviveCount < reviveableCount(); }
    // Times the notes of `kind` were shown to the end, kept under "dedcause" + the kind's name.
    int deadCount(EMonster kind) const;
    void SetDeadCount(EMonster kind, int value);
    const DedNote* NoteOf(EMonster kind) const;
    // The screen is up (from Open until close).
    bool isOpen() const;

    // `passedDoors`: the highest room reached outside trap rooms.
    void Open(EMonster monster, int passedDoors) override;
    void _Revive();
    void _Replay();
    void close();

    void Awake() override;

private:
    Task playDedNote(EMonster monster);
    Task returnBack(bool revive);
    // A tap or click anywhere, or E / Enter / Space / gamepad A, in this very frame.
    bool pressed() const;
    // Waits `seconds` of game time; a press ends it early when `skippable`.
    Task wait(float seconds, bool skippable);
    // Through the ad bridge; in a world without one no ad is shown and a reward is granted at once.
    void ShowInterAds(std::function<void()> callback, bool preinter);
    void ShowRewardedAds(std::function<void()> successCallback);
    void ShowBannerAds(bool value);
    SequenceHandle notesSeq;
};

}  // namespace sh
