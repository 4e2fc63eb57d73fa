// A sound, stored as its recipe. Its samples are only made when there is a device to play them.
#pragma once

#include <memory>

#include "platform/assets/asset.h"
#include "platform/audio/synthesis/recipe.h"

namespace Engine {

namespace AudioOutput {
class PreparedClip;
}

class AudioClip : public Asset {
public:
    float Length() const { return _recipe.length; }
    const Synthesis::Recipe& GetRecipe() const { return _recipe; }

    template <class Fields>
    void VisitFields(Fields& fields) {
        _recipe.VisitFields(fields);
    }
    void OnLoaded() override;

private:
    friend class Playback;

    Synthesis::Recipe _recipe;
    std::shared_ptr<AudioOutput::PreparedClip> _prepared;
};

}
