#include "platform/window/window.h"
#include "platform/device/device.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <limits>

#include "platform/base/errors.h"
#include "platform/base/loop.h"
#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/render/screen.h"
#include "platform/window/browser.h"
#include "platform/window/event_translation.h"

namespace Engine {
namespace {

// The graphics driver never frees its tables. Once it is unloaded nothing points to them, and a leak check blames us.
void KeepDriverLoaded() {
    std::vector<std::string> libraries;
    const auto note = [](dl_phdr_info* library, size_t, void* names) {
        static_cast<std::vector<std::string>*>(names)->emplace_back(library->dlpi_name);
        return 0;
    };
    dl_iterate_phdr(note, &libraries);
    for (const std::string& name : libraries) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

[[noreturn]] void FailToOpen(const std::string& what) { throw NotSupportedError(what + ": " + SDL_GetError()); }

std::string ReadClipboard() {
    std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

// The video subsystem, for as long as a window needs it.
struct Video {
    explicit Video(bool shown) {
        // The input layer tells fingers from the mouse itself. Without a window, signals keep their usual meaning.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (!shown) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_VideoInit(shown ? nullptr : "offscreen") != 0) FailToOpen("There is no display to open a window on");
        std::string driver = SDL_GetCurrentVideoDriver();
        if (shown && (driver == "offscreen" || driver == "dummy")) {
            SDL_VideoQuit();
            throw NotSupportedError("There is no display to open a window on: set DISPLAY or WAYLAND_DISPLAY");
        }
    }
    ~Video() { SDL_VideoQuit(); }
};

SDL_Window* OpenWindow(const WindowOptions& options) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the world is drawn into a target of its own

    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.Size.x, options.Size.y, flags);
    if (!window) FailToOpen("Cannot open a window");
    return window;
}

}

class Window::Surface : public Tracked {
public:
    explicit Surface(const WindowOptions& options)
        : _shown(options.Mode == WindowMode::Shown),
          _video(_shown),
          _window(OpenWindow(options), SDL_DestroyWindow),
          _context(SDL_GL_CreateContext(_window.get()), SDL_GL_DeleteContext) {
        if (!_context) FailToOpen("The graphics driver does not offer OpenGL ES 3.0");
        KeepDriverLoaded();
        Graphics::OpenDevice();
        if (!_shown) return;
        SDL_GL_SetSwapInterval(1);
        SDL_StopTextInput();
        Clipboard::Attach(ReadClipboard, [](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
        Browser::Opening().Add(this, [](const std::string& address) { SDL_OpenURL(address.c_str()); });
        MeasureScreen();
        Loop::On(
            Phase::Input, this, [this] { PumpEvents(); }, BeforeInput);
        Loop::On(Phase::Draw, this, [this] { Present(); });
    }

    ~Surface() {
        if (_shown) Clipboard::Attach({}, {});
        Graphics::CloseDevice();
    }

private:
    static constexpr int BeforeInput = std::numeric_limits<int>::min();

    void PumpEvents() {
        Device::KeepsScreenAwake() ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        FollowInputWishes();
        for (SDL_Event event; SDL_PollEvent(&event);) {
            if (event.type == SDL_QUIT) Loop::Quit();
            if (event.type == SDL_WINDOWEVENT) MeasureScreen();
            if (auto input = _translator.Translate(event)) Input::Feed(std::move(*input));
        }
    }

    void Present() {
        Graphics::DrawFrame();
        SDL_GL_SwapWindow(_window.get());
    }

    void MeasureScreen() {
        glm::ivec2 points, pixels;
        SDL_GetWindowSize(_window.get(), &points.x, &points.y);
        SDL_GL_GetDrawableSize(_window.get(), &pixels.x, &pixels.y);
        _translator.SetSizes(points, pixels);
        Screen::SetSize(pixels);
        SDL_DisplayMode mode;
        bool known = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(_window.get()), &mode) == 0;
        if (known && mode.refresh_rate > 0) Screen::SetRefreshRate(mode.refresh_rate);
    }

    void FollowInputWishes() {
        SDL_SetRelativeMouseMode(Input::CursorLocked() ? SDL_TRUE : SDL_FALSE);
        SDL_ShowCursor(Input::CursorVisible() ? SDL_ENABLE : SDL_DISABLE);
        if (Input::TextEntryActive() == (SDL_IsTextInputActive() == SDL_TRUE)) return;
        Input::TextEntryActive() ? SDL_StartTextInput() : SDL_StopTextInput();
    }

    bool _shown;
    Video _video;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> _window;
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> _context;
    EventTranslator _translator;
};

Window::Window(const WindowOptions& options) {
    if (options.Size.x < 1 || options.Size.y < 1) throw ArgumentError("A window needs a size above zero", "options");
    Screen::SetSize(options.Size);
    if (options.Mode != WindowMode::None) _surface = std::make_unique<Surface>(options);
}

Window::~Window() = default;

}
