#pragma once

namespace Quintara::Nonogram {

// View port: the scene implements it.
// The board's zoom view as the level screen drives it.
class NonogramZoomScrollGraphics {
public:
    virtual ~NonogramZoomScrollGraphics() = default;
    virtual void SetZoomScale(float scale) = 0;
    // The opacity of the zoom arrows.
    virtual void SetZoomArrowsAlpha(float alpha) = 0;
    // The scale the zoom control opens at.
    virtual float ZoomedInScale() const { return 2.0f; }
};

}  // namespace Quintara::Nonogram
