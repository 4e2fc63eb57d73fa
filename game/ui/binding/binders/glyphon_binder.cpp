/*
 * Turns a format text into a label that follows its data. The text is parsed into literals and
 * placeholders, each placeholder is bound to its key, and a change rewrites that part's cached
 * text before the whole label is joined again. Repaint marks the text dirty and renders at once or
 * wakes the late tick; TextRefresh clears the mark, writes the label and raises TextChanged.
 * Bindings refer to parts by index, so a new parse while bound must be followed by a new binding.
 */
#include "game/ui/binding/binders/glyphon_binder.h"

#include "platform/assets/registry.h"
#include "platform/canvas/graphics/label.h"
#include "platform/localisation/localisation.h"
#include "platform/localisation/localize.h"

namespace GameCore::UserInterfaceFramework::Binder::Text {

namespace {

bool IsWordCharacter(char c) {
    // A plain char may be negative, which std::isalnum does not accept. Bytes from 0x80 up count
    // as word characters, so keys may hold UTF-8 letters.
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || c == '_' || byte >= 0x80;
}

bool IsFormatCharacter(char c) {
    return IsWordCharacter(c) || std::string_view("\\-.#,+%':\"; ").find(c) != std::string_view::npos;
}

size_t SkipWhile(std::string_view text, size_t from, bool (*accepts)(char)) {
    while (from < text.size() && accepts(text[from])) ++from;
    return from;
}

const Localisation::TargetOf<GlyphonBinder> glyphonTarget("GlyphonBinder PELLIT", 100, &GlyphonBinder::FormatText,
                                                          &GlyphonBinder::SetFormatText);

}

// A placeholder is "{key}" or "{key:format}". There is no escape: any other brace is literal.
std::vector<GlyphonBinder::ParseInfo> GlyphonBinder::Parse(std::string_view text) {
    std::vector<ParseInfo> parts;
    size_t cursor = 0;
    const auto addLiteral = [&](size_t end) {
        if (end > cursor) parts.push_back({.Value = std::string(text.substr(cursor, end - cursor))});
    };
    for (size_t open = text.find('{'); open != text.npos; open = text.find('{', open + 1)) {
        // In "Level {Level:N0}" the brace opens at 6, the key ends at 12 and the format at 15,
        // which gives the literal "Level ", the key "Level" and the format "N0".
        const size_t keyEnd = SkipWhile(text, open + 1, IsWordCharacter);
        const bool hasFormat = text.substr(keyEnd).starts_with(':');
        const size_t close = hasFormat ? SkipWhile(text, keyEnd + 1, IsFormatCharacter) : keyEnd;
        // "{}", "{a:}" and "{a b}" fail here. The cursor stays put, so their braces join the next
        // literal, and "{{a}}" yields "{", the key a and "}".
        if (keyEnd == open + 1 || (hasFormat && close == keyEnd + 1) || !text.substr(close).starts_with('}')) continue;

        addLiteral(open);
        parts.push_back({.IsKey = true,
                         .Value = std::string(text.substr(open + 1, keyEnd - open - 1)),
                         .Format = hasFormat ? std::string(text.substr(keyEnd + 1, close - keyEnd - 1)) : ""});
        cursor = close + 1;
    }
    addLiteral(text.size());
    return parts;
}

Engine::Label& GlyphonBinder::Glyphon() const { return Own<Engine::Label>(); }

void GlyphonBinder::SetFormatText(const std::string& text) {
    if (text == _formatText) return;
    _formatText = text;
    _parseInfos.reset();
    // A late update may still be pending. With the parse dropped and no binding to renew it, a
    // dirty mark would make TextRefresh read an empty optional.
    _isDirty = false;
    if (_isBound) DoBind();
}

void GlyphonBinder::DoBind() {
    _disposable.Clear();
    // Values that arrive during the loop are cached without painting, so the label is rendered
    // once, at the end, and not once for each placeholder.
    _isBound = false;
    if (!_parseInfos) _parseInfos = Parse(_formatText);

    const BindContext::ViewSide side(*Context());
    Binds().Bind<Engine::Color>(_textColorKey, &Glyphon(), &Engine::Label::SetColor);
    for (size_t i = 0; i < _parseInfos->size(); ++i) {
        ParseInfo& part = (*_parseInfos)[i];
        if (!part.IsKey) continue;
        // The parse outlives a binding, so the previous binding's value is forgotten here; a key
        // without data then shows DefaultValue.
        part.Shown.reset();
        part.CachedValue = DefaultValue;
        Binds().Bind<DataBinding::Formattable>(
            part.Value, this, [this, i](const DataBinding::Formattable& value) { OnValueChanged(i, value); });
    }
    _disposable.Add(Localisation::Relocalised().Add(this, &GlyphonBinder::OnRelocalised));
    _isBound = true;
    Repaint();
}

void GlyphonBinder::OnValueChanged(size_t index, const DataBinding::Formattable& value) {
    ParseInfo& part = (*_parseInfos)[index];
    part.Shown = value;
    Write(part);
    if (_isBound) Repaint();
}

void GlyphonBinder::Write(ParseInfo& part) {
    // A format that does not suit its value marks that one placeholder, and the rest of the text
    // is still rendered.
    try {
        part.CachedValue = part.Shown->Text(part.Format, Localisation::Marks());
    } catch (const Engine::FormatError&) {
        part.CachedValue = InvalidFormatValue;
    }
}

// A format text from a Localize has been set again by now; a plain one still shows the old language's marks.
void GlyphonBinder::OnRelocalised() {
    if (!_parseInfos) return;
    for (ParseInfo& part : *_parseInfos) {
        if (part.Shown) Write(part);
    }
    Repaint();
}

void GlyphonBinder::Repaint() {
    _isDirty = true;
    if (_useLateUpdate)
        Wake(LateTick);
    else
        TextRefresh();
}

// Between changes there is nothing to render, so the binder leaves the late updates until the next one.
void GlyphonBinder::OnLateUpdate() {
    Sleep(LateTick);
    TextRefresh();
}

void GlyphonBinder::TextRefresh() {
    // The mark is cleared before rendering, so a second call without a change in between does
    // nothing.
    if (!std::exchange(_isDirty, false)) return;
    _stringBuilder.clear();
    for (const ParseInfo& part : *_parseInfos) {
        if (!part.IsKey)
            _stringBuilder += part.Value;
        else
            _stringBuilder += _isBound ? part.CachedValue : "{" + part.Value + "}";
    }

    Engine::Label& label = Glyphon();
    if (_tweenDuration > 0) {
        // A scramble still running would go on writing its older text into the same label.
        _scramble.Kill();
        _scramble = Tweens::ScrambleText(
            &label, [&label](const std::string& step) { label.SetText(step); }, _stringBuilder, _tweenDuration,
            label.IsRichText());
    } else {
        label.SetText(_stringBuilder);
    }
    TextChanged(_stringBuilder);
}
REGISTER_TYPE(GlyphonBinder)

Engine::Subscription GlyphonBinderEvent::AddListener(Engine::Callback<const std::string&> call) {
    return TextChanged.Add(this, [call](const std::string& text) { call(text); });
}

void GlyphonBinderEvent::OnEnable() {
    // Needs a GlyphonBinder on the same node, and hears it only from enabling to disabling.
    _relay =
        GetComponent<GlyphonBinder>()->TextChanged.Add(this, [this](const std::string& text) { TextChanged(text); });
}
REGISTER_TYPE(GlyphonBinderEvent)

class GlyphonColorBinder final : public ViewBinderBase {
public:
    STORED_FIELDS(_colorKey)

private:
    void OnBind(BindContext&) override {
        Binds().Bind<Engine::Color>(_colorKey, &Own<Engine::Label>(), &Engine::Label::SetColor);
    }

    std::string _colorKey;
};
REGISTER_TYPE(GlyphonColorBinder)

}
