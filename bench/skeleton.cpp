// Cost of animating one player skeleton per frame (advance, pose, world transforms, draw list), against the
// raw primitive it is built on: the same number of 2D affine products with no lookups or interpolation.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/AnimationState.h"
#include "platform/Skeleton.h"
#include "platform/SkeletonData.h"

namespace {

std::shared_ptr<const sh::SkeletonData> PlayerRig() {
    return sh::LoadSkeletonData(std::string(STILLHOUSE_DEFAULT_DATA_DIR) + "/rigs/player.json")
        .value.value_or(nullptr);
}

void BM_SkeletonFrame(benchmark::State& st) {
    auto data = PlayerRig();
    if (!data) {
        st.SkipWithError("player rig did not load");
        return;
    }
    sh::Skeleton skeleton(data);
    sh::AnimationState track(data);
    track.SetAnimation("run_light", true);
    std::vector<sh::SkeletonDrawItem> items;
    sh::Affine2 root{1, 0, 0, 1, 3, -1};
    for (auto _ : st) {
        track.Update(1.f / 60);
        track.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        items.clear();
        skeleton.CollectDrawItems(root, items);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_SkeletonFrame);

// One product per bone and two per drawn slot, as the pose needs at the least.
void BM_RawAffineProducts(benchmark::State& st) {
    auto data = PlayerRig();
    if (!data) {
        st.SkipWithError("player rig did not load");
        return;
    }
    const std::size_t n = data->bones.size() + 2 * data->slots.size();
    std::vector<sh::Affine2> local(n + 1, sh::MakeAffine(0.1f, 0.2f, 3, 1, 1)), world(n + 1);
    for (auto _ : st) {
        for (std::size_t i = 1; i <= n; ++i) world[i] = world[i - 1] * local[i];
        benchmark::DoNotOptimize(world.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawAffineProducts);

}  // namespace
