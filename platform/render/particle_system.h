#pragma once

#include <vector>

#include "platform/base/enum_names.h"
#include "platform/base/random.h"
#include "platform/render/renderer.h"

namespace Engine {

enum class ParticleShape { Glow, Disc, Ring, Star };
ENUM_NAMES(ParticleShape, Glow, Disc, Ring, Star)

enum class ParticleFacing {
    Camera,
    Motion,  // drawn out along its way, behind its position
    Forward  // flat in the node's xy plane
};
ENUM_NAMES(ParticleFacing, Camera, Motion, Forward)

enum class ParticleStop { Emitting, EmittingAndClear };

// Emits particles along its node's forward axis and moves them on the game clock, whether or not anything is drawn.
// A pair of numbers is a range to draw from. Play, Stop and Restart also reach the active systems below the node.
class ParticleSystem : public Drawable {
public:
    // Starts a run, unless one is under way.
    void Play();
    void Stop(ParticleStop how = ParticleStop::Emitting);
    // The same for this system only.
    void PlayAlone();
    void StopAlone(ParticleStop how = ParticleStop::Emitting);
    // Drops all particles and starts afresh.
    void Restart();

    // It emits, or some particle still lives.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    bool IsEmitting() const { return _emitting; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    float Duration() const { return _duration; }
    Color StartColor() const { return _color; }
    void SetStartColor(Color color) { _color = color; }

    void Advance(float seconds);
    void Submit(DrawList& list) override;

    STORED_FIELDS(_duration, _looping, _playOnEnable, _burst, _rate, _lifetime, _speed, _spread, _radius, _box,
                  _gravity, _drag, _worldSpace, _size, _growth, _length, _color, _endTint, _fadeIn, _additive, _shape,
                  _facing)

private:
    struct Particle {
        Vector3 Position;
        Vector3 Velocity;
        Vector3 Heading;
        Color Paint;
        float Age, Lifetime, Size, Roll;
    };

    void OnEnable() override;
    void OnDisable() override;

    void Begin();
    void EmitFor(float seconds);
    void Emit(float age);
    void Move(Particle& particle, float seconds) const;
    void SubmitParticle(DrawList& list, const Particle& particle, float scale) const;

    float _duration = 1;
    bool _looping = false;
    bool _playOnEnable = false;
    int _burst = 0;   // at the start of each run
    float _rate = 0;  // per second
    Vector2 _lifetime{1, 1};
    Vector2 _speed{0, 0};
    float _spread = 0;  // degrees off the forward axis; 180 is all around
    float _radius = 0;  // of the circle in the xy plane that they start on
    Vector3 _box{};     // that they start in
    float _gravity = 0;
    float _drag = 0;           // the share of its speed that a particle loses per second
    bool _worldSpace = false;  // particles stay behind when the node moves
    Vector2 _size{0.2f, 0.2f};
    float _growth = 1;  // size at death over size at birth
    float _length = 1;  // over the size, for those that face their motion
    Color _color = Color::White();
    Color _endTint{1, 1, 1, 0};  // what the colour is multiplied by at death
    float _fadeIn = 0;           // share of the lifetime
    float _additive = 1;         // 1: light; 0: smoke
    ParticleShape _shape = ParticleShape::Glow;
    ParticleFacing _facing = ParticleFacing::Camera;

    std::vector<Particle> _particles;
    Random _random{InstanceId()};  // its own, so that what is seen never changes how a match goes
    bool _emitting = false;
    bool _burstDue = false;
    float _runTime = 0;
    float _owed = 0;
    Subscription _hook;
};

}
