/*
 * Turns the content into a list of growing markup prefixes and shows them one after another in a
 * sequence. _Play and ForcePlay both go through Begin, which activates the object, resets opacity
 * and text, stops a sequence still running and starts play. IsPlaying holds back the countdown in
 * Update; once typing has ended, a positive lifeTime runs down and _Disable starts FadeOut, which
 * deactivates the object. The content string is also the prefs key of the show count that play
 * raises and _Play checks.
 */
#include "ui/PlayText.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GameData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/RichText.h"

namespace sh {

namespace {
// One code point of UTF-8 at `i`, advancing `i`; a broken byte reads as itself.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    // The lead byte tells how many bytes follow, and the shifted mask strips its length bits. For
    // the bytes C3 A9, extra is 1, C3 & 1F gives 3, and 3 << 6 | 29 gives E9.
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra ? (b & (0x3F >> extra)) : b;
    // Stops at the first byte that is not a continuation byte, so a cut-off sequence neither reads
    // past the end nor swallows the next character.
    for (int k = 0; k < extra && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k, ++i)
        c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return c;
}

// The UTF-8 characters of a string, one string per code point.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t start = i;
        // Called only to move `i`; it advances by at least one byte, so the loop ends on broken
        // input too.
        NextCodePoint(s, i);
        out.push_back(s.substr(start, i - start));
    }
    return out;
}

char32_t CodePointOf(const std::string& ch) {
    std::size_t i = 0;
    return ch.empty() ? 0 : NextCodePoint(ch, i);
}
}  // namespace

int PlayText::Utf16Length(const std::string& utf8) {
    int n = 0;
    // Code points from 0x10000 up take a surrogate pair in UTF-16, hence two units.
    for (std::size_t i = 0; i < utf8.size();) n += NextCodePoint(utf8, i) >= 0x10000 ? 2 : 1;
    return n;
}

float PlayText::TypingWait(char32_t c) {
    if (c == '!' || c == '.' || c == '?') return 0.5f;
    if (c == ',') return 0.2f;
    return 0.02f;
}

// State 0 is plain text, 1 an opening tag, 2 the text after it, 3 a closing tag. "Use <b>E</b>"
// gives ("", "Use ", "") and ("<b>", "E", "</b>"). In state 2 the next "<" is taken as the start
// of the closing tag, so nested tags lose parts: "<b><i>x</i></b>" leaves only "x", which play
// notices by comparing.
std::vector<PlayText::ContentPart> PlayText::GetContentParts(const std::string& origin) {
    std::vector<ContentPart> parts;
    ContentPart cur;
    auto flush = [&] {
        if (!cur.centerPart.empty()) parts.push_back(cur);
        cur = {};
    };
    int state = 0;
    for (const std::string& ch : Characters(origin)) {
        switch (state) {
            case 0:
                if (ch == "<") {
                    flush();
                    cur.startPart = ch;
                    state = 1;
                } else {
                    cur.centerPart += ch;
                }
                break;
            case 1:
                cur.startPart += ch;
                if (ch == ">") state = 2;
                break;
            case 2:
                if (ch == "<") {
                    cur.endPart += ch;
                    state = 3;
                } else {
                    cur.centerPart += ch;
                }
                break;
            case 3:
                cur.endPart += ch;
                if (ch == ">") {
                    flush();
                    state = 0;
                }
                break;
        }
    }
    // Text after the last tag has met no "<" that would have flushed it.
    if (!cur.centerPart.empty()) flush();
    return parts;
}

int PlayText::showedTime() const {
    return engine().prefs().GetInt(content, 0);
}

void PlayText::SetShowedTime(int value) {
    engine().prefs().SetInt(content, value);
}

void PlayText::_Play(float delay) {
    // The count rises only at the 70 % mark in play, so a text cut off before that does not use up
    // a showing.
    if (content.empty() || showedTime() >= 2) return;
    Begin(delay);
}

void PlayText::ForcePlay(float delay, float life) {
    if (content.empty()) return;
    // Starts to run down only when typing has ended, as Update returns early while IsPlaying is
    // set.
    lifeTime = life;
    Begin(delay);
}

void PlayText::Awake() {
    // A target that was already named wins; otherwise a Text on this object is preferred to a
    // WorldText.
    if (!text && !worldText) text = gameObject().GetComponent<Text>();
    if (!text && !worldText) worldText = gameObject().GetComponent<WorldText>();
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<CanvasGroup>();
}

void PlayText::Begin(float delay) {
    // Activated first, so that a widget shown for the first time has found its parts.
    gameObject().SetActive(true);
    // An earlier fade-out leaves the opacity at 0.
    SetAlpha(1);
    SetShown({});
    // SetActive sets only this object's own flag; an inactive parent still keeps it out of the
    // hierarchy.
    if (!gameObject().activeInHierarchy()) {
        log().Warning(name() + ": PlayText cannot type under an inactive parent");
        return;
    }
    // A new text replaces one still typing or fading, which would otherwise overwrite or hide it.
    StopSequence(routine);
    StopSequence(fade);
    routine = StartSequence(play(delay), "typing");
}

Task PlayText::play(float delay) {
    IsPlaying = true;
    SetShown({});
    if (bgImage) SetBackground(Color::Clear());
    const std::vector<ContentPart> parts = GetContentParts(content);
    // Copied because SetText may replace `content` during the waits; the count must go to the text
    // being typed.
    const std::string whole = content;
    // Tags count on both sides of the comparison. A plain text of 10 units is counted when its 7th
    // character appears.
    const float countAt = 0.7f * static_cast<float>(Utf16Length(whole));
    bool counted = false;
    co_await RealSeconds(delay);
    if (bgImage) SetBackground(Color::White());

    // Flat markup is typed run by run, each character with its own copy of the run's tags; markup the runs
    // do not rebuild (nested or unclosed tags) is typed by shown characters with every open tag kept.
    std::string rebuilt;
    for (const auto& p : parts) rebuilt += p.startPart + p.centerPart + p.endPart;
    // Filled in parallel: steps[i] is the complete markup to show when typed[i] appears, and
    // typed[i] sets the wait after it.
    std::vector<std::string> steps;
    std::vector<char32_t> typed;
    if (rebuilt == whole) {
        std::string shown;
        for (const auto& p : parts)
            for (const std::string& ch : Characters(p.centerPart)) {
                // "<b>Hi</b>" becomes "<b>H</b>", then "<b>H</b><b>i</b>", so no step shows an
                // unclosed tag.
                shown += p.startPart + ch + p.endPart;
                steps.push_back(shown);
                typed.push_back(CodePointOf(ch));
            }
    } else {
        const std::vector<std::string> plain = Characters(StripRichText(whole));
        for (std::size_t n = 1; n <= plain.size(); ++n) {
            steps.push_back(TruncateRichText(whole, static_cast<int>(n)));
            typed.push_back(CodePointOf(plain[n - 1]));
        }
    }

    for (std::size_t i = 0; i < steps.size(); ++i) {
        SetShown(steps[i]);
        if (!counted && static_cast<float>(Utf16Length(steps[i])) >= countAt) {
            engine().prefs().SetInt(whole, engine().prefs().GetInt(whole, 0) + 1);
            counted = true;
        }
        if (!mute) PlayTypingSound();
        // The last character is waited for as well, so a text ending in "!" keeps IsPlaying set
        // for another 0.5 s.
        co_await RealSeconds(TypingWait(typed[i]));
    }
    IsPlaying = false;
}

void PlayText::Finish() {
    // A stopped sequence never reaches the end of play, so IsPlaying has to be cleared here or
    // Update would never count lifeTime down.
    StopSequence(routine);
    routine = {};
    IsPlaying = false;
    SetShown(content);
    if (!mute) PlayTypingSound();
}

void PlayText::_Disable(float delay) {
    if (!gameObject().activeInHierarchy()) return;
    IsPlaying = false;
    // Keeps Update from calling this again and restarting the fade on the next frame.
    lifeTime = 0;
    StopSequence(fade);
    fade = StartSequence(FadeOut(delay), "fade");
}

Task PlayText::FadeOut(float delay) {
    co_await Seconds(delay);
    while (Alpha() > 0) {
        // Four units of opacity per second, clamped so that the loop ends at exactly 0. Unscaled
        // time lets the fade itself run while the game is paused, though the delay before it does
        // not.
        SetAlpha(std::max(0.f, Alpha() - 4.f * time().unscaledDeltaTime()));
        co_await NextFrame();
    }
    SetShown({});
    co_await NextFrame();
    gameObject().SetActive(false);
}

void PlayText::OnEnable() {
    SetShown({});
    if (bgImage) SetBackground(Color::Clear());
}

void PlayText::Update() {
    if (IsPlaying || lifeTime <= 0) return;
    // Game time, so the countdown stands still during a pause.
    lifeTime -= time().deltaTime();
    if (lifeTime <= 0) _Disable(0);
}

void PlayText::SetShown(const std::string& markup) {
    if (text) text->SetText(markup);
    if (worldText) worldText->text = markup;
}

void PlayText::PlayTypingSound() {
    SoundManager* sound = SoundManager::instance(engine());
    if (!sound || !sound->gameData || !sound->gameData->textTyping) return;
    sound->PlaySfx(sound->gameData->textTyping, 0, 0.8f, false);
}

// Uses the same order of targets as SetAlpha, so the fade reads back what it wrote. With no
// target, 0 ends the fade loop at once.
float PlayText::Alpha() const {
    if (canvasGroup) return canvasGroup->alpha;
    if (text) return text->GetAlpha();
    if (worldText) return worldText->GetAlpha();
    return 0;
}

void PlayText::SetAlpha(float a) {
    if (canvasGroup)
        canvasGroup->alpha = a;
    else if (text)
        text->SetAlpha(a);
    else if (worldText)
        worldText->SetAlpha(a);
}

void PlayText::SetBackground(Color c) {
    // Callers check bgImage first.
    bgImage->color = c;
}

}  // namespace sh
