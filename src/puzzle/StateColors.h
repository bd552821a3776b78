#pragma once
// The colours of the stroke's states, shared by nodes and links, and the
// short colour tween that carries a piece to the colour of its new state.
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/Tweens.h"

namespace onestroke {

class StateColors {
public:
    static constexpr float kTweenSeconds = 0.3f;
    static constexpr engine::Color kUntouched{1.f, 1.f, 1.f, 1.f};
    static constexpr engine::Color kTouched{0.2f, 0.6f, 0.8f, 1.f};
    static constexpr engine::Color kNodeReached{0.f, 1.f, 0.f, 1.f};
    static constexpr engine::Color kLinkFailed{1.f, 0.f, 0.f, 1.f};

    // None for a state that has no colour: such a state is stored unseen.
    static std::optional<engine::Color> ofNode(int state);
    static std::optional<engine::Color> ofLink(int state);

    // The present colour of the sprite on the piece's own object (white when
    // it has none).
    static engine::Color present(const engine::Component& piece);

    // From `from` to `to` on the engine's scaled time with the default ease;
    // every step goes to the piece's OnUpdateTween. A later state's tween
    // takes over from a running one, so the colour always ends at the latest.
    template <class Piece>
    static void tween(Piece& piece, engine::Color from, engine::Color to) {
        Piece* self = &piece;  // the tween ends with its owner, the piece
        piece.tweens().color(piece.sceneObject(), from, to,
                             engine::TweenSettings(kTweenSeconds, engine::Clock::Scaled).inChannel("color"),
                             [self](engine::Color value) { self->OnUpdateTween(value); });
    }
};

}  // namespace onestroke
