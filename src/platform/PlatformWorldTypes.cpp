/*
 * Fills the type registry with the components that live in the world: sprites, masks, lights,
 * particles, colliders, bodies, path finding, skeletons, texts and sounds. Enum names come first,
 * then one entry for each component, with its fields as pairs of a data key and a class member or
 * setter. The template code reads these entries to check the keys and values of a component and
 * later to assign them. A key that is absent from the data is not applied, so the component keeps
 * the value it was created with.
 */
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Collider2D.h"
#include "platform/Light2D.h"
#include "platform/ParticleEmitter.h"
#include "platform/PathAgent.h"
#include "platform/PlatformTypes.h"
#include "platform/RenderList.h"
#include "platform/Rigidbody2D.h"
#include "platform/SkeletonAnimation.h"
#include "platform/SkeletonGraphic.h"
#include "platform/SortingGroup.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextCache.h"
#include "platform/TypeRegistry.h"
#include "platform/WorldText.h"

namespace sh {

void RegisterWorldTypes(TypeRegistry& types) {
    // As with the UI enums, only names are passed, so the order of each list has to match the
    // order of the enumerators.
    types.RegisterEnum<LightKind>({"Global", "Point", "Cone", "Sprite"});
    types.RegisterEnum<SpriteMaskInteraction>({"None", "VisibleInsideMask", "VisibleOutsideMask"});
    types.RegisterEnum<RigidbodyType2D>({"Dynamic", "Static"});
    types.RegisterEnum<TextAlign>({"Left", "Center", "Right"});

    // The sprite goes through SetSprite, while the remaining keys name members directly.
    types.Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::SetSprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingLayer", &SpriteRenderer::sortingLayer)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("maskInteraction", &SpriteRenderer::maskInteraction)
        .Field("lit", &SpriteRenderer::lit);
    types.Register<SortingGroup>("SortingGroup")
        .Field("sortingLayer", &SortingGroup::sortingLayer)
        .Field("sortingOrder", &SortingGroup::sortingOrder);
    types.Register<SpriteMask>("SpriteMask")
        .Field("size", &SpriteMask::size)
        .Field("offset", &SpriteMask::offset);
    // All light kinds share this one type, and the registration puts no condition on the fields:
    // coneAngle, for example, is a known key whatever kind is chosen.
    types.Register<Light2D>("Light2D")
        .Field("kind", &Light2D::kind)
        .Field("color", &Light2D::color)
        .Field("intensity", &Light2D::intensity)
        .Field("radius", &Light2D::radius)
        .Field("innerRadius", &Light2D::innerRadius)
        .Field("falloff", &Light2D::falloff)
        .Field("coneAngle", &Light2D::coneAngle)
        .Field("rotation", &Light2D::rotation)
        .Field("coneSoftness", &Light2D::coneSoftness)
        .Field("sprite", &Light2D::sprite);
    // The two ends of a range are separate keys, such as lifetimeMin and lifetimeMax. Data that
    // gives just one of them leaves the other at the emitter's own initial value.
    types.Register<ParticleEmitter>("ParticleEmitter")
        .Field("sprite", &ParticleEmitter::sprite)
        .Field("rate", &ParticleEmitter::rate)
        .Field("loop", &ParticleEmitter::loop)
        .Field("duration", &ParticleEmitter::duration)
        .Field("playOnAwake", &ParticleEmitter::playOnAwake)
        .Field("lifetimeMin", &ParticleEmitter::lifetimeMin)
        .Field("lifetimeMax", &ParticleEmitter::lifetimeMax)
        .Field("speedMin", &ParticleEmitter::speedMin)
        .Field("speedMax", &ParticleEmitter::speedMax)
        .Field("direction", &ParticleEmitter::direction)
        .Field("spreadAngle", &ParticleEmitter::spreadAngle)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("drag", &ParticleEmitter::drag)
        .Field("startSize", &ParticleEmitter::startSize)
        .Field("endSize", &ParticleEmitter::endSize)
        .Field("startColor", &ParticleEmitter::startColor)
        .Field("endColor", &ParticleEmitter::endColor)
        .Field("shapeRadius", &ParticleEmitter::shapeRadius)
        .Field("maxParticles", &ParticleEmitter::maxParticles)
        .Field("sortingLayer", &ParticleEmitter::sortingLayer)
        .Field("sortingOrder", &ParticleEmitter::sortingOrder)
        .Field("lit", &ParticleEmitter::lit);
    // The fields common to the collider shapes are registered once here. The box and circle
    // entries below name this type as their base and add only their own dimensions.
    types.Register<Collider2D>("Collider2D")
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset);
    types.Register<BoxCollider2D>("BoxCollider2D", "Collider2D").Field("size", &BoxCollider2D::size);
    types.Register<CircleCollider2D>("CircleCollider2D", "Collider2D")
        .Field("radius", &CircleCollider2D::radius);
    types.Register<Rigidbody2D>("Rigidbody2D").Field("bodyType", &Rigidbody2D::SetBodyType);
    types.Register<PathAgent>("PathAgent")
        .Field("maxSpeed", &PathAgent::maxSpeed)
        .Field("endReachedDistance", &PathAgent::endReachedDistance);
    // Registered without fields: data may place it by type name, but a further key beside "type"
    // is reported as an unknown field.
    types.Register<PathPlanner>("PathPlanner");
    // A pointer to an inherited member has the type of the class that declares it, not of the
    // class named before the colons. The casts turn such pointers into members of
    // SkeletonAnimation, so that Field sees the registered class. The data keys are also shorter
    // than the members: "rig" sets rigName and "animation" sets startingAnimation.
    types.Register<SkeletonAnimation>("SkeletonAnimation")
        .Field("rig", static_cast<std::string SkeletonAnimation::*>(&SkeletonAnimation::rigName))
        .Field("animation",
               static_cast<std::string SkeletonAnimation::*>(&SkeletonAnimation::startingAnimation))
        .Field("loop", static_cast<bool SkeletonAnimation::*>(&SkeletonAnimation::startingLoop))
        .Field("skin", static_cast<std::string SkeletonAnimation::*>(&SkeletonAnimation::initialSkin))
        .Field("timeScale", static_cast<float SkeletonAnimation::*>(&SkeletonAnimation::timeScale))
        .Field("color", static_cast<Color SkeletonAnimation::*>(&SkeletonAnimation::color))
        .Field("sortingOrder", &SkeletonAnimation::sortingOrder)
        .Field("lit", &SkeletonAnimation::lit);
    // The casts serve the same purpose as for SkeletonAnimation. The keys rig, animation and loop
    // are kept the same for both, so data reads alike for the world and the screen version.
    types.Register<SkeletonGraphic>("SkeletonGraphic")
        .Field("rig", static_cast<std::string SkeletonGraphic::*>(&SkeletonGraphic::rigName))
        .Field("animation", static_cast<std::string SkeletonGraphic::*>(&SkeletonGraphic::startingAnimation))
        .Field("loop", static_cast<bool SkeletonGraphic::*>(&SkeletonGraphic::startingLoop))
        .Field("unscaledTime", static_cast<bool SkeletonGraphic::*>(&SkeletonGraphic::unscaledTime))
        .Field("pixelsPerUnit", &SkeletonGraphic::pixelsPerUnit)
        .Field("sortingOrder", &SkeletonGraphic::sortingOrder);
    types.Register<WorldText>("WorldText")
        .Field("text", &WorldText::text)
        .Field("fontSize", &WorldText::fontSize)
        .Field("color", &WorldText::color)
        .Field("bold", &WorldText::bold)
        .Field("alignment", &WorldText::alignment)
        .Field("wrapWidth", &WorldText::wrapWidth)
        .Field("pivot", &WorldText::pivot)
        .Field("outlineWidth", &WorldText::outlineWidth)
        .Field("outlineColor", &WorldText::outlineColor)
        .Field("sortingLayer", &WorldText::sortingLayer)
        .Field("sortingOrder", &WorldText::sortingOrder)
        .Field("lit", &WorldText::lit);
    // Every key goes through a setter here, so a value from data takes the same path as one set by
    // code.
    types.Register<AudioSource>("AudioSource")
        .Field("volume", &AudioSource::SetVolume)
        .Field("loop", &AudioSource::SetLoop)
        .Field("spatial", &AudioSource::SetSpatial)
        .Field("maxDistance", &AudioSource::SetMaxDistance)
        .Field("minDistance", &AudioSource::SetMinDistance);
    types.Register<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("isMain", &Camera::isMain);
}

}  // namespace sh
