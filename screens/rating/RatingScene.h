#pragma once

namespace Quintara::Rating {

// The rate-the-app popup's scene ("popup-rating"/"PopupRating"): two pages over one dim, each a
// card with its question and two answers, each fading by its own animator.
class RatingScene {
public:
    static void RegisterScenes();
};

}  // namespace Quintara::Rating
