#include "platform/render/particle_system.h"

#include <utility>
#include <vector>

#include "platform/assets/registry.h"
#include "platform/base/audience.h"
#include "platform/base/loop.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"

namespace Engine {
namespace {

constexpr size_t MaxParticles = 1000;
constexpr int AfterConstraints = 100;

// Softness, radius of the hole, and how much of a star.
Vector3 OutlineOf(ParticleShape shape) {
    switch (shape) {
        case ParticleShape::Disc: return {0.25f, 0, 0};
        case ParticleShape::Ring: return {0.12f, 0.88f, 0};
        case ParticleShape::Star: return {0.45f, 0, 0.8f};
        default: return {0.85f, 0, 0};
    }
}

}

// The frames that systems are behind by, and the systems at work by their pace. Before the list of frames is full, the
// systems behind are run up to now.
struct ParticleFrames {
    std::vector<float> Lengths;  // of the frames from `First` on
    uint64_t First = 0;
    std::vector<ParticleSystem*> Stepped;
    std::vector<ParticleSystem*> Behind;

    uint64_t Now() const { return First + Lengths.size(); }
    std::vector<ParticleSystem*>& Of(ParticleSystem::Pace pace) {
        return pace == ParticleSystem::Pace::Stepped ? Stepped : Behind;
    }

    void RunFrame() {
        const float seconds = Time::Delta();
        Lengths.push_back(seconds);
        for (size_t i = 0; i < Stepped.size();) {
            ParticleSystem& system = *Stepped[i];
            system.Step(seconds);
            if (system.StepReadsPlace()) {
                ++i;
            } else {
                system.Join(ParticleSystem::Pace::Behind);  // the last of the list takes its place
            }
        }
        if (Lengths.size() >= ParticleSystem::MostOwedFrames) CatchUpAll();
    }

    void CatchUpAll() {
        for (ParticleSystem* system : Behind) system->RunOwed();
        First = Now();
        Lengths.clear();
    }
};

namespace {

ParticleFrames frames;
const Loop::System frameSystem(
    Phase::Layout, [] { frames.RunFrame(); }, AfterConstraints);
const ResetHook resetFrames([] { frames.CatchUpAll(); });

}

REGISTER_TYPE(ParticleSystem)
REGISTER_ACTION(ParticleSystem, Play)

ParticleSystem::~ParticleSystem() { Leave(); }

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    if (_playOnEnable) Begin();
    Settle();
}

void ParticleSystem::OnDisable() {
    Drawable::OnDisable();
    DropOwed();
    Leave();
    _emitting = false;
    _particles.clear();
}

int ParticleSystem::FramesBehind() const { return _pace == Pace::Behind ? static_cast<int>(frames.Now() - _from) : 0; }

namespace {

// The systems that a Play or a Stop reaches, in a list that keeps its room. A call made during another, or after one
// that failed, takes a list of its own.
std::vector<Ref<ParticleSystem>> reachedSystems;

template <class Action>
void ForEachReached(const Node& node, Action action) {
    std::vector<Ref<ParticleSystem>> systems = std::exchange(reachedSystems, {});
    node.GetComponentsInChildren(systems);
    for (const Ref<ParticleSystem>& system : systems) action(*system);
    systems.clear();
    reachedSystems = std::move(systems);
}

}

void ParticleSystem::Play() {
    ForEachReached(GetNode(), [](ParticleSystem& system) { system.PlayAlone(); });
}

void ParticleSystem::Stop(ParticleStop how) {
    ForEachReached(GetNode(), [how](ParticleSystem& system) { system.StopAlone(how); });
}

void ParticleSystem::PlayAlone() {
    RunOwed();
    if (!_emitting) Begin();
    if (_pace != Pace::Off) Settle();
}

void ParticleSystem::StopAlone(ParticleStop how) {
    if (how == ParticleStop::EmittingAndClear) {
        DropOwed();
        _particles.clear();
    } else {
        RunOwed();
    }
    _emitting = false;
    if (_pace != Pace::Off) Settle();
}

void ParticleSystem::Restart() {
    Stop(ParticleStop::EmittingAndClear);
    Play();
}

// The burst waits for the next advance, by when whoever started the system has also placed it.
void ParticleSystem::Begin() {
    _emitting = true;
    _burstDue = true;
    _runTime = 0;
    _owed = 0;
}

void ParticleSystem::SetStartColor(Color color) {
    RunOwed();
    _color = color;
}

void ParticleSystem::Advance(float seconds) {
    RunOwed();
    Step(seconds);
}

// Called from questions that change nothing that is seen: the objects are never made const.
void ParticleSystem::CatchUp() const {
    if (FramesBehind() > 0) const_cast<ParticleSystem*>(this)->RunOwed();
}

void ParticleSystem::RunOwed() {
    if (_pace != Pace::Behind) return;
    for (uint64_t frame = _from; frame < frames.Now(); ++frame) Step(frames.Lengths[frame - frames.First]);
    _from = frames.Now();
}

void ParticleSystem::Settle() {
    RunOwed();
    const Pace pace = StepReadsPlace() ? Pace::Stepped : Pace::Behind;
    if (pace != _pace) Join(pace);
}

void ParticleSystem::Join(Pace pace) {
    Leave();
    std::vector<ParticleSystem*>& list = frames.Of(pace);
    _pace = pace;
    _slot = static_cast<int>(list.size());
    _from = frames.Now();
    list.push_back(this);
}

void ParticleSystem::Leave() {
    if (_pace == Pace::Off) return;
    std::vector<ParticleSystem*>& list = frames.Of(_pace);
    list[_slot] = list.back();
    list[_slot]->_slot = _slot;
    list.pop_back();
    _pace = Pace::Off;
    _slot = -1;
}

// Before its particles go: what is left of a run counts only for the draws that it takes, so that the next run draws
// as it would have. A run that can emit no more takes none, and its frames need not run.
void ParticleSystem::DropOwed() {
    if (MayEmit()) return RunOwed();
    if (_pace == Pace::Behind) _from = frames.Now();
}

bool ParticleSystem::MayEmit() const { return _emitting && (_rate > 0 || (_burst > 0 && (_burstDue || _looping))); }

// Emitting in world space reads the node's pose, and gravity in local space its rotation. A system that is behind
// answers from what it was: it can only stop emitting and lose particles on the way, so the answer errs towards now.
bool ParticleSystem::StepReadsPlace() const {
    if (!Audience::Drawn()) return false;
    if (_worldSpace) return MayEmit();
    return _gravity != 0 && (_emitting || !_particles.empty());
}

// Where nothing is drawn, only a picture would read where a particle is, so it only ages, and goes when it would have.
void ParticleSystem::Step(float seconds) {
    if (Audience::Drawn()) {
        for (Particle& particle : _particles) Move(particle, seconds);
    } else {
        for (Particle& particle : _particles) particle.Age += seconds;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
    if (_emitting) EmitFor(seconds);
}

void ParticleSystem::EmitFor(float seconds) {
    if (std::exchange(_burstDue, false)) {
        for (int i = 0; i < _burst; ++i) Emit(0);
    }
    // Each is as old as it would be had it left on time, so that a stream is even at any frame rate.
    for (_owed += _rate * seconds; _owed >= 1;) Emit((_owed -= 1) / _rate);
    _runTime += seconds;
    if (_runTime < _duration) return;
    _emitting = _burstDue = _looping;
    _runTime = 0;
}

void ParticleSystem::Emit(float age) {
    if (_particles.size() >= MaxParticles) return;
    auto draw = [&](Vector2 range) { return _random.Range(range.x, range.y); };
    float around = _random.Range(0, 2 * Pi);
    float along = _random.Range(std::cos(_spread * DegreesToRadians), 1);
    Vector3 outward(std::cos(around), std::sin(around), 0);
    Vector3 inBox{draw({-0.5f, 0.5f}), draw({-0.5f, 0.5f}), draw({-0.5f, 0.5f})};

    Particle particle{};
    particle.Position = outward * _radius + inBox * _box;
    particle.Heading = outward * std::sqrt(std::max(1 - along * along, 0.0f)) + Axis::Forward * along;
    const bool drawn = Audience::Drawn();
    if (_worldSpace && drawn) {
        particle.Position = GetTransform().TransformPoint(particle.Position);
        particle.Heading = MultiplyVector(GetTransform().LocalToWorld(), particle.Heading);
    }
    particle.Velocity = particle.Heading * draw(_speed);
    particle.Paint = _color;
    particle.Lifetime = draw(_lifetime);
    particle.Size = draw(_size);
    particle.Roll = _random.Range(0, 2 * Pi);
    if (drawn)
        Move(particle, age);
    else
        particle.Age += age;
    if (particle.Age < particle.Lifetime) _particles.push_back(particle);
}

void ParticleSystem::Move(Particle& particle, float seconds) const {
    if (_gravity != 0) {
        Vector3 down = _worldSpace ? Axis::Down : GetTransform().InverseTransformDirection(Axis::Down);
        particle.Velocity += down * _gravity * seconds;
    }
    particle.Velocity /= 1 + _drag * seconds;
    particle.Position += particle.Velocity * seconds;
    particle.Age += seconds;
    if (SqrLength(particle.Velocity) > 0) particle.Heading = particle.Velocity;
}

// In local space a particle stays within its start, its speed and its fall over its longest life, drag only slowing it;
// its picture reaches its size further. In world space it is left wherever the node was.
bool ParticleSystem::MayBeSeenBy(const Viewpoint& eye) const {
    if (_worldSpace || _drag < 0) return true;
    const float life = std::max(_lifetime.x, _lifetime.y);
    const float speed = std::max(std::abs(_speed.x), std::abs(_speed.y));
    const float travel = _radius + Length(_box) / 2 + speed * life + std::abs(_gravity) * life * life;
    const Transform& transform = GetTransform();
    Extent box = Extent{Vector3(-travel), Vector3(travel)}.Transformed(transform.LocalToWorld());
    const float size = std::max(std::abs(_size.x), std::abs(_size.y)) * std::max(_growth, 1.0f) / 2;
    const Vector3 pad(size * std::abs(transform.LossyScale().x) * (1 + std::max(_length, 1.0f)));
    box = {box.Min - pad, box.Max + pad};
    return box.MayBeSeenBy(eye.Projection * eye.View);
}

void ParticleSystem::Submit(DrawList& list) {
    if (_particles.empty() && FramesBehind() == 0) return;
    if (!MayBeSeenBy(list.Eye)) return;
    RunOwed();
    if (_particles.empty()) return;
    list.BeginQuads(*Material::Plain("Particle"));
    float scale = GetTransform().LossyScale().x;
    for (const Particle& particle : _particles) SubmitParticle(list, particle, scale);
}

void ParticleSystem::SubmitParticle(DrawList& list, const Particle& particle, float scale) const {
    const Transform& transform = GetTransform();
    float life = particle.Age / particle.Lifetime;
    Color color = particle.Paint * Lerp(Color::White(), _endTint, life * life);
    if (life < _fadeIn) color.a *= life / _fadeIn;
    float radius = particle.Size * scale * Lerp(1.0f, _growth, life * (2 - life)) / 2;

    Vertex center;
    center.Position = _worldSpace ? particle.Position : transform.TransformPoint(particle.Position);
    center.Paint = ToBytes(ToVector(color));
    center.Surface = ToBytes({_additive, OutlineOf(_shape)});

    if (_facing == ParticleFacing::Motion) {
        Vector3 way = Normalized(_worldSpace ? particle.Heading : transform.TransformDirection(particle.Heading));
        Vector3 toEye = Normalized(list.Eye.Position - center.Position);
        Vector3 across = Normalized(Cross(way, toEye));
        // Seen end on, a streak is still as long as it is wide.
        Vector3 tail = way * (radius * (_length - 1));
        center.Position -= tail;
        return list.AddShape(center, across * radius, tail + Cross(toEye, across) * radius);
    }
    bool flat = _facing == ParticleFacing::Forward;
    Vector3 right = (flat ? transform.Right() : list.Eye.Right) * radius;
    Vector3 up = (flat ? transform.Up() : list.Eye.Up) * radius;
    float cosine = std::cos(particle.Roll);
    float sine = std::sin(particle.Roll);
    list.AddShape(center, right * cosine + up * sine, up * cosine - right * sine);
}

}
