// Shows a pose beside what is left of it after the packing that snapshots use.
#include "game/core/networking/compression.h"
#include "platform/assets/registry.h"
#include "platform/base/clock.h"
#include "platform/base/format.h"
#include "platform/base/random.h"
#include "platform/canvas/graphics/label.h"

namespace Scenes::NetCompressionCheck {

using namespace Engine;
using namespace Utility::Networking::Compression;

// Sends the forward direction of one transform through sixteen bits each frame and points the
// other along the result. The label shows the length before packing, then the direction before and
// after it.
class DirectionPackTestManager final : public Component {
public:
    STORED_FIELDS(_real, _compression, _textInfo)

private:
    static std::string Line(Vector3 v) { return Format("({0:F3}, {1:F3}, {2:F3})\n", v.x, v.y, v.z); }

    void OnUpdate() override {
        const Vector3 real = _real->Forward();
        const Vector3 unpacked =
            VectorCompressionUtility::UnpackDirection(VectorCompressionUtility::PackDirectionToUint16(real));
        _compression->SetForward(unpacked);
        if (_textInfo) _textInfo->SetText(Format("{0:F4}\n", Length(real)) + Line(real) + Line(unpacked));
    }

    Ref<Transform> _real, _compression;
    Ref<Label> _textInfo;
};
REGISTER_TYPE(DirectionPackTestManager)

class QuaternionPackTestManager final : public Component {
public:
    STORED_FIELDS(_real, _compression, _textInfo, _randomRotationDelta)

private:
    static std::string Line(Quaternion q) { return Format("({0:F2}, {1:F2}, {2:F2}, {3:F2})\n", q.x, q.y, q.z, q.w); }

    void OnUpdate() override {
        // Turns before the rotation is read, so the packed value belongs to this frame. At zero or
        // less this script leaves the real transform alone.
        if (_randomRotationDelta > 0) TurnAtRandom();
        const Quaternion real = Normalized(_real->Rotation());
        // Normalized again after unpacking, so that two unit quaternions are compared.
        const Quaternion unpacked =
            Normalized(QuaternionCompressionUtility::Unpack(QuaternionCompressionUtility::PackToUint32(real)));
        _compression->SetRotation(unpacked);
        if (_textInfo)
            _textInfo->SetText(Line(real) + Line(unpacked) +
                               Format("{0}\n{1}\n", EulerAngles(real), EulerAngles(unpacked)));
    }

    // The delta sets the period and the speed together: 0.5 picks a target every half second and
    // turns at 180 degrees a second, so at most about 90 degrees are covered and a far target is
    // dropped unreached. At 1 there is time for any turn.
    void TurnAtRandom() {
        if (_randomRotationDeltaTime <= 0) {
            _randomRotationDeltaTime = _randomRotationDelta;
            _targetRotation = Random::Shared().Rotation();
        }
        _randomRotationDeltaTime -= Time::Delta();
        _real->SetRotation(
            RotateTowards(_real->Rotation(), _targetRotation, Time::Delta() * 360 * _randomRotationDelta));
    }

    Ref<Transform> _real, _compression;
    Ref<Label> _textInfo;
    // Both the seconds between two targets and the turns in a second.
    float _randomRotationDelta = 0;
    // Seconds left for the present target. Starting at zero makes the first call pick one.
    float _randomRotationDeltaTime = 0;
    Quaternion _targetRotation;
};
REGISTER_TYPE(QuaternionPackTestManager)

}
