// Turns a chain of bones, usually a spine, until something that hangs from it points at the goal.
#pragma once

#include "platform/animation/ik/ik_solver.h"

namespace Engine {

class AimSolver : public IkSolver {
public:
    // From the base of the chain outwards. Each bone takes its share of the turn that is still missing, so the last
    // one should have weight 1.
    struct Link {
        Ref<Transform> bone;
        float weight = 1;

        STORED_FIELDS(bone, weight)
    };

    // What is pointed. Without one the solver does nothing.
    const Ref<Transform>& Aimed() const { return _aimed; }
    void SetAimed(Ref<Transform> aimed) { _aimed = std::move(aimed); }
    // The direction that is pointed, in the aimed transform's space.
    Vector3 AimAxis() const { return _axis; }
    void SetAimAxis(Vector3 axis) { _axis = axis; }

    // The aimed transform rolls about its aim until its pole axis leans towards the pole target.
    void SetPoleTarget(Ref<Transform> target) { _poleTarget = std::move(target); }
    void SetPoleWeight(float weight) { _poleWeight = Clamp01(weight); }

    STORED_FIELDS_WITH(IkSolver, _chain, _aimed, _axis, _poleTarget, _poleAxis, _poleWeight, _minDistance)

private:
    void AskForOwnMemory() const override;
    void AskForListed() const override;
    std::vector<Ref<Transform>> Bones() const override;
    void Solve() override;
    void FindBranch();
    // Of the link's bone, from the branch when it lies on it.
    Vector3 BonePosition(size_t link);
    Quaternion BoneRotation(size_t link);
    Vector3 ReachableGoal();
    void Turn(size_t link, Vector3 goal);

    std::vector<Link> _chain;
    Ref<Transform> _aimed;
    Vector3 _axis = Axis::Forward;
    Ref<Transform> _poleTarget;
    Vector3 _poleAxis = Axis::Up;
    float _poleWeight = 0;
    // A nearer goal is pushed out to here: a weapon cannot point at something behind its own muzzle.
    float _minDistance = 2;

    std::vector<Quaternion> _unsolved;
    // The branch that the last solve turned, to ask for its transforms before the next one climbs it again.
    std::vector<const Transform*> _lastBranch;
};

}
