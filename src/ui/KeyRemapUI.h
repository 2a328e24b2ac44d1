#pragma once
// The controls screen, opened from the settings: one row per action with its key and its gamepad button.
// Pressing either waits for the next key or button and binds it; Escape (or the gamepad's Back) gives up
// waiting. While it waits, nothing else reads that press.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sh {

class GameObject;
class Text;
class FocusNav;

class KeyRemapUI : public Component {
public:
    Ref<GameObject> settingsBox;                // hidden while this screen is up
    Ref<GameObject> box;                        // this screen's own panel
    std::vector<Ref<Text>> keyTexts, padTexts;  // one per action, in action order
    Ref<Text> hintText;                         // optional: what the screen waits for

    bool isOpen() const;
    // True while a key or button is awaited: menus and pause leave the press alone.
    bool listening() const { return waitAction >= 0; }
    static bool AnyListening(Engine& engine);

    void _open();
    void _back();
    void _defaults();
    void _listenKey(int action);
    void _listenPad(int action);

    void Update() override;
    void OnDisable() override;

private:
    void Listen(int action, bool pad);
    void StopListening();
    void ShowBindings();
    int waitAction = -1;
    bool waitPad = false;
    long long waitFrom = 0;  // the frame the wait began: the press that began it does not count
};

}  // namespace sh
