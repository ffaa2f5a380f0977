// The desktop game: the runtime with the game's first scene.
#include "desktop/showcase_scene.h"
#include "engine/backend/runtime.h"

int main(int argc, char** argv) {
    engine::Runtime::Hooks hooks;
    hooks.firstScene = reef::createShowcaseScene;
    return engine::Runtime::run(argc, argv, std::move(hooks));
}
