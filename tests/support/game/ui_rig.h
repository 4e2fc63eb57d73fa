// The real UI managers over the real views table, for tests of screens.
#pragma once

#include <filesystem>

#include "game/presentation/audio/ui_audio_manager.h"
#include "game/ui/routes/managers/main_ui_manager.h"
#include "game/ui/routes/managers/ui_configuration.h"
#include "game/ui/routes/views/view_element.h"
#include "game/ui/screen.h"
#include "platform/canvas/graphics/label.h"
#include "platform/render/graphics.h"
#include "platform/window/window.h"
#include "tests/support/touch_screen.h"

namespace Testing {

class UiRig : public Engine::Tracked {
public:
    using BindContext = GameLayer::UserInterface::BindContext;

    // With the variable PICTURES naming a folder, Picture saves there; otherwise nothing is drawn.
    UiRig() : _window({.Mode = PictureFolder() ? Engine::WindowMode::Offscreen : Engine::WindowMode::None}) {
        using namespace GameCore::UserInterfaceFramework::Managers;
        Container->Bind<GameCore::Configuration::ConfigManager>();
        Container->BindGeneric<GameCore::Configuration::Config>(Di::Lifetime::PerRequest);
        Container->Bind<MainUiManager>().As<IMainUiManager>();
        Container->Bind<UiManager>().As<IUiManager, Di::IDisposable>();
    }

    ~UiRig() override { Container->Dispose(); }

    // A view without a presenter, shown and bound to `context`.
    Engine::Node& Show(const std::string& viewKey, BindContext& context) {
        auto& view = Container->Resolve<GameLayer::UserInterface::IMainUiManager>().RentView(viewKey);
        view.SetContext(&context);
        view.Show({});
        Wait(1);
        return view.GetNode();
    }

    // A presenter in a scene of its own, shown.
    template <class TPresenter>
    GameLayer::UserInterface::RoutePtr Open() {
        const auto scene = Container->Resolve<GameLayer::UserInterface::IUiManager>().CreateUiScene(
            Engine::TypeName(typeid(TPresenter)));
        scene->template AddRoute<TPresenter>("screen");
        const auto route = scene->RouteTo("screen", true);
        Wait(1);
        return route;
    }

    static void Wait(float seconds) {
        for (const double end = Engine::Time::Now() + seconds; Engine::Time::Now() < end;) Engine::Loop::Step();
    }

    // The texts of the active labels below the node, in order.
    static std::vector<std::string> Texts(const Engine::Node& node) {
        std::vector<std::string> texts;
        for (const auto& label : node.GetComponentsInChildren<Engine::Label>()) texts.push_back(label->Text());
        return texts;
    }

    static void Picture(const std::string& name) {
        if (!PictureFolder()) return;
        std::filesystem::create_directories(PictureFolder());
        Engine::Graphics::Capture().SavePng(std::filesystem::path(PictureFolder()) / (name + ".png"));
    }

private:
    static const char* PictureFolder() { return std::getenv("PICTURES"); }

    Engine::Window _window;

public:
    // Bind the screen's services here before opening it.
    const std::shared_ptr<Di::Container> Container = std::make_shared<Di::Container>();
};

}
