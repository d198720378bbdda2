// In every shipped theme the road stands out from the sky around it (2:1) and the obstacles from the
// road (3:1), measured on a rendered level: lit and shaded as the player sees them, not only
// as the theme's colours read. Pictures of the level in each theme are kept as test artifacts
// (theme-contrast-<theme>.png).

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/render/ScreenTour.hpp"
#include "platform/ui/Legibility.hpp"

namespace {

class ThemeContrast : public test_support::ScreenTour {
protected:
    /// The median colour, channel by channel, of `image` where `a` and `b` differ.
    static engine::Color medianWhereDiffer(const engine::Image& image, const engine::Image& a, const engine::Image& b) {
        std::vector<float> channels[3];
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const engine::Color p = a.pixel(x, y);
                const engine::Color q = b.pixel(x, y);
                if (glm::length(glm::vec3(p) - glm::vec3(q)) < 0.02f) continue;
                const engine::Color c = image.pixel(x, y);
                for (int k = 0; k < 3; ++k) channels[k].push_back(c[k]);
            }
        }
        engine::Color median{0, 0, 0, 1};
        for (int k = 0; k < 3; ++k) {
            auto& v = channels[k];
            if (v.empty()) return {0, 0, 0, 0};
            std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
            median[k] = v[v.size() / 2];
        }
        return median;
    }
};

TEST_F(ThemeContrast, RoadStandsOutFromTheSkyAndObstaclesFromTheRoadInEveryTheme) {
    const nlohmann::json themes = allThemes();
    std::ostringstream report;
    // The first is the built-in fallback list's, kept as it is; the rest are the shipped themes.
    for (int theme = 1; theme < static_cast<int>(themes.size()); ++theme) {
        const std::string name = themes[theme].value("name", "built-in");
        openTheme(theme);
        openScene("Level2");
        run(20);
        const engine::Image shown = drawStill();
        // The parts that shatter the runner, in the theme's obstacle colour (their posts and
        // frames are dark decor in every theme, and are left standing).
        const std::vector<engine::GameObject*> parts = world().findAllWithTag("Obstacle");
        engine::GameObject* road = world().find("Road");
        ASSERT_TRUE(!parts.empty() && road != nullptr);
        for (engine::GameObject* part : parts) part->setActive(false);
        const engine::Image noObstacles = drawStill();
        road->setActive(false);
        const engine::Image bare = drawStill();
        std::string slug = name;
        for (char& c : slug) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        saveArtifact(shown, "theme-contrast-" + slug + ".png");

        const engine::Color roadSeen = medianWhereDiffer(noObstacles, noObstacles, bare);
        const engine::Color skySeen = medianWhereDiffer(bare, noObstacles, bare);
        const engine::Color obstacleSeen = medianWhereDiffer(shown, shown, noObstacles);
        ASSERT_GT(roadSeen.w, 0.0f) << name << ": no road drawn";
        ASSERT_GT(obstacleSeen.w, 0.0f) << name << ": no obstacle drawn";
        const float roadOnSky = engine::Legibility::contrast(roadSeen, skySeen);
        const float obstacleOnRoad = engine::Legibility::contrast(obstacleSeen, roadSeen);
        report << name << ": road " << roadOnSky << ":1 on the sky, obstacles " << obstacleOnRoad << ":1 on the road\n";
        EXPECT_GE(roadOnSky, 2.0f) << name;
        EXPECT_GE(obstacleOnRoad, 3.0f) << name;
    }
    std::cout << report.str();
}

}  // namespace
