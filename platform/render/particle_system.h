#pragma once

#include <vector>

#include "platform/base/enum_names.h"
#include "platform/base/random.h"
#include "platform/render/renderer.h"

namespace Engine {

struct Viewpoint;

enum class ParticleShape { Glow, Disc, Ring, Star };
ENUM_NAMES(ParticleShape, Glow, Disc, Ring, Star)

enum class ParticleFacing {
    Camera,
    Motion,  // drawn out along its way, behind its position
    Forward  // flat in the node's xy plane
};
ENUM_NAMES(ParticleFacing, Camera, Motion, Forward)

enum class ParticleStop { Emitting, EmittingAndClear };

// Emits particles along its node's forward axis and moves them on the game clock; while nothing is drawn
// (`Audience::Drawn`) they only age, since only a picture reads where they are, and they go when they would have. A
// pair of numbers is a range to draw from. Play, Stop and Restart also reach the active systems below the node. Frames
// that nothing asks about are put off, and run when something does (drawing where an eye may see it, a question, a
// change), one by one as they came, so that what is seen is what it would have been. A frame whose step reads the
// node's place runs at once, and at most `MostOwedFrames` wait. A system that is behind is not touched by the frames.
class ParticleSystem : public Drawable {
public:
    static constexpr int MostOwedFrames = 120;

    ~ParticleSystem() override;

    // Starts a run, unless one is under way.
    void Play();
    void Stop(ParticleStop how = ParticleStop::Emitting);
    // The same for this system only.
    void PlayAlone();
    void StopAlone(ParticleStop how = ParticleStop::Emitting);
    // Drops all particles and starts afresh.
    void Restart();

    // It emits, or some particle still lives.
    bool IsPlaying() const {
        CatchUp();
        return _emitting || !_particles.empty();
    }
    bool IsEmitting() const {
        CatchUp();
        return _emitting;
    }
    int ParticleCount() const {
        CatchUp();
        return static_cast<int>(_particles.size());
    }
    float Duration() const { return _duration; }
    Color StartColor() const { return _color; }
    void SetStartColor(Color color);

    // Runs the frames put off so far, then this one.
    void Advance(float seconds);
    // Frames put off and not yet run.
    int FramesBehind() const;
    // Out of the eye's sight it draws nothing, and its frames stay put off.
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

    friend struct ParticleFrames;
    // Stepped in each frame, or behind from a frame on.
    enum class Pace : uint8_t { Off, Stepped, Behind };

    void Begin();
    // Runs the frames put off. Only the simulation's own state changes, so it may run for a question.
    void CatchUp() const;
    void RunOwed();
    // The same where its particles go next, and only as far as it must.
    void DropOwed();
    bool MayEmit() const;
    // Runs the frames put off, and is stepped from now on, or put off, as its next step needs.
    void Settle();
    void Join(Pace pace);
    void Leave();
    bool StepReadsPlace() const;
    bool MayBeSeenBy(const Viewpoint& eye) const;
    void Step(float seconds);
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
    Pace _pace = Pace::Off;
    int _slot = -1;      // in the list of its pace
    uint64_t _from = 0;  // the first frame that it is behind by
};

}
