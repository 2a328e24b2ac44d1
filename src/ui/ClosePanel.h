#pragma once
// The root of a panel: opens every animated element of it and closes them together, deactivating the panel
// once the slowest has finished.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldCodec.h"
#include "platform/Ref.h"
#include "ui/UIAppear.h"

namespace sh {

class ClosePanel : public Component {
public:
    std::vector<Ref<UIAppear>> uIAppears;
    LevelEvent onOpenEvt, onStartCloseEvt, onCloseEvt;

    // On an inactive panel the callback runs at once. The delay and the wait count real time, so a panel
    // also closes while the game is paused.
    void Close(std::function<void()> finishCallback = {}, bool ignoreMainEvt = false, float closeDelay = 0);
    void _close(bool ignoreMainEvt);
    void ActiveAll();
    void UpdateUIAppear(UIAppear* ui, bool add);

    void OnEnable() override { onOpenEvt.Invoke(); }

private:
    Task CloseRoutine(std::function<void()> finishCallback, bool ignoreMainEvt, float closeDelay);
};

}  // namespace sh
