// A host that lets the process end without shutting the game down (the
// Android path: the application object goes with the process). The game's
// application object is destroyed among the statics at exit and still ends
// the music then; that must not reach an engine that is already gone.
#include <cstdio>
#include <memory>

#include "app/app_entry.h"
#include "engine/media/asset_source.h"
#include "engine/media/assets.h"
#include "engine/runtime/host_glue.h"
#include "engine/sound/audio.h"

int main() {
    auto assets = std::make_unique<eng::MemoryAssetSource>();
    assets->addBytes("mainbg.mp3", eng::Bytes{0x52, 0x49, 0x46, 0x46});
    eng::Assets::instance().setSource(std::move(assets));

    static eng::HostGlue glue;
    glue.load(&velmora_app_init, nullptr);
    if (!glue.surfaceCreated({1080, 1920})) {
        std::fprintf(stderr, "the game did not launch\n");
        return 1;
    }
    for (int i = 0; i < 10; ++i) glue.drawFrame(1.0 / 60.0);
    return 0;  // no velmora_app_shutdown: the statics at exit end the game
}
