#pragma once
// Chooses how much a renderer draws from what its frames really cost where it runs. It is
// told the time from each frame drawn at the full rate to the next (its work, its swap and
// whatever the display makes it wait), and steps the quality down one level when most frames
// of a stretch miss their budget: first the
// decoration goes (scenery, blob shadows), then the sky gradient. It never steps back up: a
// device slow for a stretch is slow, and effects that came and went would read as a fault.

#include "platform/render/RenderQuality.hpp"

namespace engine {

class QualityWatch {
public:
    struct Settings {
        /// The most a frame may take and count as on time (a 60 Hz frame and a fifth over:
        /// a swap that waits for the display still counts as on time).
        double budgetSeconds = 1.2 / 60.0;
        /// Drawn frames judged together.
        int stretch = 90;
    };

    QualityWatch() = default;
    explicit QualityWatch(Settings settings) : settings_(settings) {}

    /// Takes the time one drawn frame took; true when this frame stepped the quality down.
    bool take(double seconds);
    /// The quality to draw at now.
    RenderQuality quality() const { return quality_; }

private:
    Settings settings_;
    RenderQuality quality_ = RenderQuality::Full;
    int frames_ = 0;
    int late_ = 0;
};

}  // namespace engine
