// While it is enabled, every camera ends by giving shaders a small, soft copy of its picture as "_TestGrabTexture", and
// then draws the transparent things whose shader has the pass "CustomTransparent".
#include "platform/assets/registry.h"
#include "platform/render/graphics.h"
#include "platform/render/scene_picture.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

class CustomGrabPass final : public Engine::Component {
    class CustomRenderPass {
    public:
        void Execute(Engine::CameraPass& pass) {
            constexpr int Reduction = 8;
            if (!_destination) _destination = Engine::Asset::Create<Engine::Texture>();
            _destination->Replace(pass.CopyColor(pass.Size() / Reduction));
            _destination->Apply();
            Engine::Shader::Globals().SetTexture(Engine::Shader::PropertyToId("_TestGrabTexture"), _destination);
            pass.DrawTagged("CustomTransparent");
        }

        void Cleanup() { Engine::DestroyNow(_destination); }

    private:
        Engine::Ref<Engine::Texture> _destination;
    };

    void OnEnable() override { Engine::Graphics::CameraFinished().Add(this, &CustomGrabPass::AddRenderPasses); }

    void OnDisable() override {
        Engine::Graphics::CameraFinished().Remove(this, &CustomGrabPass::AddRenderPasses);
        m_ScriptablePass.Cleanup();
    }

    void AddRenderPasses(Engine::Camera&, Engine::CameraPass& pass) { m_ScriptablePass.Execute(pass); }

    CustomRenderPass m_ScriptablePass;
};
REGISTER_TYPE(CustomGrabPass)
