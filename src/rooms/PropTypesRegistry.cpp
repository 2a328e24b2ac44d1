/*
 * Binds the names used in level data to the prop classes and their fields, each class registered
 * on top of "Furniture".
 */
#include "rooms/PropTypesRegistry.h"

#include "platform/Light2D.h"
#include "platform/ParticleEmitter.h"
#include "platform/SkeletonAnimation.h"
#include "platform/TypeRegistry.h"
#include "rooms/EyeWall.h"
#include "rooms/LoHoa.h"
#include "rooms/LoSuoi.h"
#include "rooms/Mp3Player.h"
#include "rooms/TV.h"

namespace sh {

void RegisterPropTypes(TypeRegistry& types) {
    // Room::Start looks this name up to learn whether a room has a television, so the two must
    // match.
    types.Register<TV>("TV", "Furniture").Field("skeleton", &TV::skeleton);
    // "musics" is bound to a setter, because level data holds names that must first be resolved to
    // clips.
    types.Register<Mp3Player>("Mp3Player", "Furniture")
        .Field("playRndTime", &Mp3Player::playRndTime)
        .Field("musics", &Mp3Player::SetMusicNames);
    types.Register<LoHoa>("LoHoa", "Furniture")
        .Field("breakPS", &LoHoa::breakPS)
        .Field("target", &LoHoa::target);
    types.Register<LoSuoi>("LoSuoi", "Furniture")
        .Field("onFromStart", &LoSuoi::onFromStart)
        .Field("lightSource", &LoSuoi::lightSource)
        .Field("fireObjs", &LoSuoi::fireObjs);
    types.Register<EyeWall>("EyeWall", "Furniture")
        .Field("radius", &EyeWall::radius)
        .Field("xRatio", &EyeWall::xRatio)
        .Field("ball", &EyeWall::ball);
}

}  // namespace sh
