// Fills the label beside it from a format text such as "Level {Level:N0}": each placeholder shows the text data
// published under its key. A Localize on the same node supplies the format text, so translations carry placeholders.
// Numbers take the current language's marks, and are written again when the language changes.
#pragma once

#include "game/ui/binding/binders/view_binder_base.h"
#include "platform/assets/wired_event.h"
#include "platform/tween/tween.h"

namespace Engine {
class Label;
}

namespace GameCore::UserInterfaceFramework::Binder::Text {

class GlyphonBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_useLateUpdate, _formatText, _textColorKey, _tweenDuration)

    const std::string& FormatText() const { return _formatText; }
    void SetFormatText(const std::string& text);
    Engine::Label& Glyphon() const;

    // With the whole text, also when it is only starting to be tweened in.
    Engine::Event<const std::string&> TextChanged;

private:
    static constexpr const char* DefaultValue = "$NoDef$";
    static constexpr const char* InvalidFormatValue = "$InvFrm$";

    // A literal, or a placeholder with the value and text that it last had.
    struct ParseInfo {
        bool IsKey = false;
        std::string Value;
        std::string Format;
        std::optional<DataBinding::Formattable> Shown;
        std::string CachedValue = DefaultValue;
    };

    static std::vector<ParseInfo> Parse(std::string_view formattedText);

    void OnBind(BindContext&) override { DoBind(); }
    void OnUnbind() override { _isBound = false; }
    void OnLateUpdate() override;

    void DoBind();
    void OnValueChanged(size_t part, const DataBinding::Formattable& value);
    void Write(ParseInfo& part);
    void OnRelocalised();
    void Repaint();
    void TextRefresh();

    // Renders once a frame instead of at every change.
    bool _useLateUpdate = false;
    std::string _formatText;
    std::string _textColorKey;
    // Above 0, new text is scrambled in over this time.
    float _tweenDuration = 0;

    std::optional<std::vector<ParseInfo>> _parseInfos;
    std::string _stringBuilder;
    Tweens::Tween _scramble;
    bool _isBound = false;
    bool _isDirty = false;
};

// Passes every rendered text on to calls wired in content.
class GlyphonBinderEvent final : public Engine::Component {
public:
    STORED_FIELDS(TextChanged)

    Engine::Subscription AddListener(Engine::Callback<const std::string&> call);
    void RemoveListener(Engine::Subscription call) { call.Dispose(); }

    Engine::WiredEvent<const std::string&> TextChanged;

private:
    void OnEnable() override;
    void OnDisable() override { _relay.Dispose(); }

    Engine::Subscription _relay;
};

}
