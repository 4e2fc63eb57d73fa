// Whether anybody sees or hears what the game does: the one question behind every piece of work that is left out
// where nothing is drawn or heard, as on a master without a screen. Each such cut asks here, and nothing else asks the
// devices. Only the drawing and the playing themselves do, which need a device to work at all: the renderer's frames,
// pictures, model icons and screen (`platform/render`), and the sound output's samples and channels (`platform/audio`).
// Those are no cuts.
//
// What is left out, and what brings it back. Each cut changes only what is shown or heard: a seeded match comes out
// the same to the bit, drawn or not.
//
// Where nothing is drawn (`Drawn`):
// - Frames between fixed steps, on the real clock: each frame then runs one step (`Loop`). Back with the next frame
//   once a device is open.
// - Where particles are: they only age, and go when they would have (`ParticleSystem`). Back with the step after a
//   device opens.
// - A character's pose while its solvers hold still: it rests, and its last step is posed and solved, whole, only when
//   something reads a bone or what hangs from one (`WeaponCharacterView`, `Animator::PoseWhenRead`). Back with its
//   next step, posed whole.
// - The laser sight's beam, cast again for each drawn frame (`WeaponLaserUpdateSystem`). Back with the next drawn
//   frame.
// - A view's colours: a recolour controller keeps them and takes no group of the shared colour texture
//   (`DynamicRecolorController`). Back with the next colour set, or the next enable, once a device is open.
// - Decals, muzzle flashes, hits' sparks and bullets' flights are not made at all (`DecalManager::Create`,
//   `WeaponProcessorSystem`, `LocalHitEffectsManager`, `DamageManager::CreateBullet`). Each uses up its creation
//   index all the same, by its own call (`Ecs::ContextBase::PassCreationIndex`, `IDynamicManager::PassEffect`), so
//   that the entities made after it keep their hashes and orders. Back with the next one made once a device is open.
//
// Where nothing is heard (`Heard`):
// - A one-shot is neither placed nor loaded (`AudioManagerBase`); whatever picks its clip still picks it. Back with
//   the next one-shot.
//
// Where nothing is drawn and nothing is heard:
// - A decorative prop, such as the Foundry's printer, rests (`WallPrinterControl`). Back when either device opens, by
//   `Changed`.
//
// Where a device draws, but a thing may not be seen (`MayBeSeen`, or a picture that took it in lately):
// - A particle system that no camera may see puts its frames off, and runs them when a picture takes it in, as it is
//   drawn (`ParticleSystem`).
//
// Not cut, though only a picture shows it: the HUD's markers are placed where nothing is drawn too, since a marker
// that is shown and places nothing is a view that never drew.
#pragma once

#include "platform/base/event.h"
#include "platform/base/maths.h"

namespace Engine {

class Audience {
public:
    // Whether an enabled camera may take in the box, grown by `margin` metres on every side, or the shadow that it may
    // cast, as things stand now; `layer` is the layer of the node that shows it.
    using Sight = bool (*)(const Bounds& box, int layer, float margin);

    // Whether frames are drawn: a graphics device is open.
    static bool Drawn();
    // Whether what plays can be heard: a sound device is open, or a test or a scripted player has said to go on as if
    // one were.
    static bool Heard();
    // Whether a camera may take the box in before the frame's picture, so that work for that picture alone is done only
    // for what may be in it. False while nothing is drawn.
    static bool MayBeSeen(const Bounds& box, int layer, float margin);

    // Goes on as if a sound device were open, until the engine is reset: for what checks what would be heard.
    static void ActAsHeard();

    // Raised as `Drawn` or `Heard` changes, for a cut that is not asked again by itself.
    static Event<>& Changed();

    // For the devices as they open and close. The graphics device hands over how its cameras answer `MayBeSeen`, and
    // nothing is drawn without one.
    static void SetSight(Sight sight);
    static void SetSoundDevice(bool open);
};

}
