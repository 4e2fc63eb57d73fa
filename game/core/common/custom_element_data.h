// The layout of one element of the match HUD that the player may move, resize or rotate.
#pragma once

#include <string>

#include "platform/base/maths.h"
#include "platform/base/stored.h"

namespace Common {

class CustomElementData {
public:
    STORED_FIELDS(_windowName, _spriteKey, _windowPosition, _minSize, _maxSize, _windowSize, _isResizable,
                  _isAgreedSize, _isRotatable)

    CustomElementData() = default;
    CustomElementData(std::string windowName, std::string spriteKey, Engine::Vector2 windowPosition,
                      Engine::Vector2 windowSize, float minSize, float maxSize, bool isResizable, bool isAgreedSize,
                      bool isRotatable)
        : _windowName(std::move(windowName)),
          _spriteKey(std::move(spriteKey)),
          _windowPosition(windowPosition),
          _minSize(minSize),
          _maxSize(maxSize),
          _windowSize(windowSize),
          _isResizable(isResizable),
          _isAgreedSize(isAgreedSize),
          _isRotatable(isRotatable) {}

    const std::string& WindowName() const { return _windowName; }
    // Of the sprite that stands for the element in the layout editor.
    const std::string& SpriteKey() const { return _spriteKey; }
    // From the centre of the parent area to the element's centre.
    Engine::Vector2 WindowPosition() const { return _windowPosition; }
    Engine::Vector2 WindowSize() const { return _windowSize; }
    // Limits for the width and the height alike.
    float MinSize() const { return _minSize; }
    float MaxSize() const { return _maxSize; }
    bool IsResizable() const { return _isResizable; }
    // Resized only from a corner, by the same amount both ways.
    bool IsAgreedSize() const { return _isAgreedSize; }
    bool IsRotatable() const { return _isRotatable; }

    bool operator==(const CustomElementData&) const = default;

private:
    std::string _windowName;
    std::string _spriteKey;
    Engine::Vector2 _windowPosition;
    float _minSize = 0;
    float _maxSize = 0;
    Engine::Vector2 _windowSize;
    bool _isResizable = false;
    bool _isAgreedSize = false;
    bool _isRotatable = false;
};

}
