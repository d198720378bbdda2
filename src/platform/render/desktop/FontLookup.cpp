/*
 * Resolves a fontconfig pattern to the path of a TrueType font file at least as heavy as the
 * pattern asks. The nearest match is only a candidate, because fontconfig offers a substitute when
 * it lacks the font asked for, so weight and format are checked afterwards. Each failure returns
 * nullopt with its reason in `error`, which success leaves untouched.
 */
#include "platform/render/detail/FontLookup.hpp"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace engine::gl {

namespace {
struct ConfigFree {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Config = std::unique_ptr<FcConfig, ConfigFree>;
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The string still belongs to the pattern, so it is copied out; a missing property gives an empty
// string.
std::string text(const FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || value == nullptr) return {};
    return reinterpret_cast<const char*>(value);
}

const std::string hint = "install a bold sans-serif TrueType font (on Debian: fonts-dejavu-core)";
}  // namespace

std::optional<std::filesystem::path> FontLookup::find(const std::string& pattern, std::string& error) {
    const std::string asked = "the font '" + pattern + "'";
    // A configuration of our own, freed here, rather than fontconfig's process-wide one.
    Config config(FcInitLoadConfigAndFonts());
    if (!config) {
        error = asked + ": fontconfig could not load its configuration; " + hint;
        return std::nullopt;
    }
    Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())));
    if (!wanted) {
        error = asked + ": not a fontconfig pattern";
        return std::nullopt;
    }
    // Read before the substitutions below, which may add a weight the caller never asked for. A
    // pattern with "bold" gives 200, so a regular match at 80 is refused; one naming no weight
    // keeps regular.
    int wantedWeight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(wanted.get(), FC_WEIGHT, 0, &wantedWeight);
    // FcFontMatch needs both substitutions done first.
    FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config.get(), wanted.get(), &result));
    const std::string file = match ? text(match.get(), FC_FILE) : std::string();
    if (!match || file.empty()) {
        error = asked + ": fontconfig knows no font at all; " + hint;
        return std::nullopt;
    }
    const std::string found = text(match.get(), FC_FULLNAME) + " (" + file + ")";
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    if (weight < wantedWeight) {
        error = asked + ": the nearest font fontconfig has, " + found + ", is not bold enough; " + hint;
        return std::nullopt;
    }
    // A font that reports no format gives an empty string and is refused too.
    if (text(match.get(), FC_FONTFORMAT) != "TrueType") {
        error = asked + ": the nearest font fontconfig has, " + found + ", is not a TrueType font; " + hint;
        return std::nullopt;
    }
    return std::filesystem::path(file);
}

}  // namespace engine::gl
