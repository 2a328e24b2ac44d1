#pragma once
// The screens folder's part of start-up: the scene-change cover and the scenes it switches. Declared here
// and defined there, so that start-up reaches the cover without knowing its class.
namespace sh {

class Component;
class GameObject;

// The cover's ChangeSceneEffect in `cover`'s tree, or null.
Component* FindSceneChanger(GameObject& cover);
// Scene 0 is the loading screen (null when start-up skipped it), scene 1 the game; the current one is the
// loading screen when there is one.
void SetScenes(Component& sceneChanger, GameObject* loading, GameObject& game);

}  // namespace sh
