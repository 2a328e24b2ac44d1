#pragma once
// The hint and caption widget: types its content out character by character with a typing sound and longer
// pauses after punctuation, keeping colour and style tags intact, then fades itself out when its life time
// is over or when told to. Typing runs in real time, so it also plays while the game is paused.
#include <string>
#include <vector>

#include "platform/CanvasGroup.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Text.h"
#include "platform/WorldText.h"
#include "rooms/RoomScreens.h"

namespace sh {

class PlayText : public HintText {
public:
    struct ContentPart {
        std::string startPart;   // an opening tag or empty
        std::string centerPart;  // the shown characters
        std::string endPart;     // a closing tag or empty
        bool operator==(const ContentPart&) const = default;
    };

    // UTF-8; may hold flat rich-text tags (<color=green>Key</color>).
    std::string content;
    bool mute = false;
    // Where the text is drawn: a UI text, or else a text standing in the world (a hint over a door); the
    // object's own when neither is named.
    Ref<Text> text;
    Ref<WorldText> worldText;
    // Optional; clear while waiting to type, white while typing.
    Ref<Image> bgImage;
    // The widget's opacity for the fade-out (the object's own when not named); without one the text's own
    // opacity fades.
    Ref<CanvasGroup> canvasGroup;
    bool IsPlaying = false;
    bool playing() const override { return IsPlaying; }
    // Seconds the finished text stays before fading out; 0 never fades by itself.
    float lifeTime = 0;
    SequenceHandle routine;

    // How often `content` has been shown, kept in the key-value store under the content itself.
    int showedTime() const;
    void SetShowedTime(int value);

    void SetText(std::string value) override { content = std::move(value); }
    // Types unless the content is empty or already shown twice; leaves lifeTime as it is.
    void _Play(float delay);
    void _ForcePlay(float delay) { ForcePlay(delay, 100); }
    // Types regardless of how often it was shown, unless the content is empty. Seconds.
    void ForcePlay(float delay, float lifeTime) override;
    // Shows the whole content at once.
    void Finish();
    // After `delay` seconds of game time fades out over 0.25 s and deactivates; only when active.
    void _Disable(float delay) override;

    // Splits flat markup into (opening tag, text, closing tag) runs; runs without text are dropped.
    static std::vector<ContentPart> GetContentParts(const std::string& origin);
    // Seconds to wait after typing the character (a Unicode code point).
    static float TypingWait(char32_t c);
    // Length in UTF-16 units, the unit the show count's 70 % mark is measured in.
    static int Utf16Length(const std::string& utf8);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Begin(float delay);
    Task play(float delay);
    Task FadeOut(float delay);
    void SetShown(const std::string& markup);
    void PlayTypingSound();
    float Alpha() const;
    void SetAlpha(float a);
    void SetBackground(Color c);

    SequenceHandle fade;
};

}  // namespace sh
