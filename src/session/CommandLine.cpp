/*
 * Turns the program's arguments into a checked CommandLineOptions, or into an exit code when the
 * run ends here. parse() declares the options with CLI11, whose validators refuse bad values while
 * parsing; rules between options follow, then texts are turned into numbers, and last the
 * environment fills what was not given. The small validators return an empty text to accept a
 * value and the error message otherwise. HelpFormatter shapes the help, and usageError() reports
 * mistakes in one form.
 */
#include "session/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>

#include "ghost/ChallengeLink.hpp"
#include "ghost/DailyLevel.hpp"
#include "session/ExitCode.hpp"
#include "session/HoldSchedule.hpp"
#include "platform/core/QuotedText.hpp"
#include "platform/remote/UrlPolicy.hpp"
#include "quorbel/BuildSettings.hpp"

namespace quorbel {

namespace {

/// What a player needs to know beyond the options: the controls and what the exit codes mean.
constexpr const char* helpFooter = R"(Controls (in the window):
  hold the mouse button, a finger, Space or Up   run; let go to slow down
  hold a game controller's A button              run, as the mouse button does
  Escape, Backspace, the back key or B           pause the level, leave a screen
  arrows or Tab, then Return or Space            pick a menu's button, press it
  a game controller's D-pad, then A              the same
  F12                                            save a screenshot in Pictures

Exit codes:
  0   done: frames run, the window closed, quit, or stopped by a signal
  1   the game could not run: bad content, no window, or an unusable data folder
  2   the progress is in use by another running quorbel
  64  a mistake on the command line (nothing was started))";

/// --help shows what a player uses; the options that drive the game for tests and tools are in
/// this group, which --help-all lists too.
constexpr const char* testingGroup = "Testing and tools (the game run by tests, benchmarks and tools)";

/// Lays --help out in 80 columns: each option with its value's name, its line within the width.
void layOutHelp(CLI::App& app, const std::shared_ptr<CLI::Formatter>& formatter) {
    formatter->column_width(26);
    app.formatter(formatter);
    app.footer(helpFooter);
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.set_help_all_flag("--help-all", "Print it with the options for testing, and exit");
}

/// Lists each option with its value's name only: the rules between options are said in the
/// descriptions and in the error a wrong combination gives, and keep the lines short. The
/// testing group is left out of --help (CLI11's hidden options would lose their names in its
/// error messages too).
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        // Kept for make_group(), which the base class calls while building this text and which is
        // not told the mode itself.
        all_ = mode == CLI::AppFormatMode::All;
        return CLI::Formatter::make_help(app, std::move(name), mode);
    }
    std::string make_group(std::string group, bool positional, std::vector<const CLI::Option*> options) const override {
        // An empty text drops the whole group with its heading; with --help-all the mode is All
        // and the group is listed.
        if (!all_ && group == testingGroup) return {};
        return CLI::Formatter::make_group(std::move(group), positional, std::move(options));
    }
    std::string make_option_opts(const CLI::Option* option) const override {
        // Replaces the details CLI11 would add, such as needed options, by the value's name:
        // --frames shows " N", and an empty type name, as the URL argument has, shows nothing.
        const std::string type = option->get_type_name();
        return type.empty() ? std::string() : " " + type;
    }

private:
    mutable bool all_ = false;
};

// Reads the entire text as one number of the given type. from_chars takes no leading space or plus
// sign, and no minus for an unsigned type; it reports a value too large as an error. With "12x" it
// reads 12 but stops at the x, before the end, so the result is nullopt.
template <class Number>
std::optional<Number> wholeNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

/// A whole number from `low` to `high`, nothing else (no sign on an unsigned, no "1e3").
CLI::Validator wholeIn(long long low, long long high) {
    return CLI::Validator(
        [low, high](std::string& text) {
            // A number too large for long long comes back as nullopt and gets the same message as
            // one outside the bounds, so for --level both 1000000 and a row of thirty nines are
            // refused alike.
            const auto value = wholeNumber<long long>(text);
            if (value && *value >= low && *value <= high) return std::string();
            return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
                   text + "\"";
        },
        "");
}

// Needs its own validator because the upper half of the unsigned 64-bit range doesn't fit the long
// long bounds of wholeIn().
CLI::Validator seedNumber() {
    return CLI::Validator(
        [](std::string& text) {
            if (wholeNumber<unsigned long long>(text)) return std::string();
            return "expected a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
        },
        "");
}

CLI::Validator oneOf(std::vector<std::string> words) {
    // The words are copied into the lambda, since the validator is run by app.parse() after this
    // function has returned. The match is exact, so "Auto" is refused where "auto" is listed.
    return CLI::Validator(
        [words](std::string& text) {
            for (const auto& w : words) {
                if (text == w) return std::string();
            }
            std::string list;
            for (const auto& w : words) list += (list.empty() ? "" : ", ") + w;
            return "expected one of " + list + ", not \"" + text + "\"";
        },
        "");
}

/// "WxH", each side from minWindowSide to maxWindowSide, into its two numbers.
bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
    // height, which wholeNumber() refuses. width and height are written only once both sides have
    // passed, so a refused text leaves them alone.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto w = wholeNumber<int>(text.substr(0, x));
    const auto h = wholeNumber<int>(text.substr(x + 1));
    if (!w || !h) return false;
    for (int side : {*w, *h}) {
        if (side < CommandLine::minWindowSide || side > CommandLine::maxWindowSide) return false;
    }
    width = *w;
    height = *h;
    return true;
}

CLI::Validator windowSize() {
    return CLI::Validator(
        [](std::string& text) {
            int w = 0;
            int h = 0;
            if (parseSize(text, w, h)) return std::string();
            return "expected WxH with each side from " + std::to_string(CommandLine::minWindowSide) + " to " +
                   std::to_string(CommandLine::maxWindowSide) + ", e.g. 540x960, not \"" + text + "\"";
        },
        "");
}

/// The rule a database URL must follow, said where one is refused.
std::string databaseUrlProblem(const std::string& url) {
    // An empty text means the URL may be used. The rest picks the clearest reason for a refusal:
    // for a URL with a recognised scheme other than file, networkUnavailable() may have a reason
    // of its own, and that is given in place of the general rule.
    if (engine::UrlPolicy::checkBase(url)) return {};
    const std::optional<engine::UrlScheme> scheme = engine::UrlPolicy::schemeOf(url);
    if (scheme && *scheme != engine::UrlScheme::File) {
        if (std::optional<std::string> why = engine::UrlPolicy::networkUnavailable()) {
            return "\"" + url + "\" can't be read: " + *why;
        }
    }
    return "\"" + url + "\" is not a database the game may read: use https://, http:// on this machine " +
           "(localhost, 127.x.x.x, [::1]) or a file:// folder, with no query or fragment";
}

CLI::Validator databaseUrl() {
    return CLI::Validator([](std::string& text) { return databaseUrlProblem(text); }, "");
}

CLI::Validator calendarDate() {
    return CLI::Validator(
        [](std::string& text) {
            if (DailyLevel::parseDate(text)) return std::string();
            return "expected a date as YYYY-MM-DD, from 2000 on, not \"" + text + "\"";
        },
        "");
}

CLI::Validator challengeLink() {
    return CLI::Validator(
        [](std::string& text) {
            if (ChallengeLink::looksLikeLink(text)) return std::string();
            return "\"" + text + "\" is not a challenge link (quorbel://c/... or a link with #c=...)";
        },
        "");
}

CLI::Validator holdFrames() {
    return CLI::Validator(
        [](std::string& text) {
            // The parsed schedule is thrown away; only the error text is of use here.
            std::string error;
            return HoldSchedule::parse(text, error) ? std::string() : error;
        },
        "");
}

// Fills only an empty value, so an option given on the command line wins over its variable. An
// unset variable leaves the value empty for whoever uses the options next.
void fromEnvironment(std::string& value, const char* variable) {
    if (!value.empty()) return;
    if (const char* v = std::getenv(variable); v != nullptr) value = v;
}

/// A seed no two launches are likely to share, from the system's entropy.
std::uint64_t freshSeed() {
    std::random_device entropy;
    // Two draws of 32 bits make one 64-bit seed: one is widened before the shift, as shifting a
    // 32-bit number by 32 is undefined, and the other fills the low half.
    return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}

/// A path option's value: an empty one would stand for no file at all (and --data-dir '' for the
/// default folder, the player's real progress), so it is refused rather than guessed at.
CLI::Validator nonEmptyPath() {
    return CLI::Validator(
        [](std::string& text) { return text.empty() ? std::string("expected a path, not an empty text") : std::string(); },
        "");
}

/// Rules between options that CLI11's needs() can't say (one of two options).
std::string combinationProblem(const CommandLineOptions& options) {
    // has_value() and not the number decides, so --level 0 counts as a level run.
    const bool levelRun = options.level.has_value() || options.autoplay;
    if (!options.record.empty() && !levelRun) return "--record needs --level or --autoplay";
    if (!options.replay.empty() && !levelRun) return "--replay needs --level or --autoplay";
    return {};
}

// Returns the code, so a caller can report a mistake and set its exit code in one statement.
int usageError(const std::string& what) {
    std::cerr << "quorbel: " << engine::oneLine(what) << " (see --help)\n";
    return exit_code::usage;
}

}  // namespace

// Gives the options with exitCode set to done, or nullopt with the code to end with: app.exit()'s
// for help and version, usage for a mistake. The environment is read only after a successful
// parse, so --help works whatever the variables hold.
std::optional<CommandLineOptions> CommandLine::parse(int argc, char** argv, int& exitCode) {
    CommandLineOptions options;
    CLI::App app{"Quorbel: hold to run, fill the flash meter, reach the finish.", "quorbel"};
    layOutHelp(app, std::make_shared<HelpFormatter>());
    app.set_version_flag("--version", std::string("quorbel ") + build::version, "Print the version and exit");
    // Taken as text and turned into numbers only after the parse; an empty text then also tells
    // that the option was not given.
    std::string seedText;
    std::string windowText;
    // Pointers such as this one are kept for needs() and excludes() below, so these options must
    // be declared before the ones that refer to them.
    auto* headless = app.add_flag("--headless", options.headless, "Play without a window: fixed 1/60 s frames");
    app.add_option("--frames", options.frames, "Stop after N frames (default: until quit)")
        ->check(wholeIn(0, 1'000'000'000))
        ->type_name("N")
        ->group(testingGroup);
    app.add_option("--data-dir", options.dataDir, "Saved progress (default ~/.local/share/quorbel)")
        ->check(nonEmptyPath())
        ->type_name("DIR");
    app.add_option("--database-url", options.databaseUrl, "Themes: https://, loopback http:// or file://")
        ->check(databaseUrl())
        ->type_name("URL");
    app.add_option("--assets", options.assetsDir, "The game's content folder (env QUORBEL_ASSETS_DIR)")
        ->check(nonEmptyPath())
        ->type_name("DIR");
    app.add_option("--seed", seedText, "Seed of the random source (default: fresh, logged)")
        ->check(seedNumber())
        ->type_name("N")
        ->group(testingGroup);
    app.add_option("--network", options.network, "Network the game sees: auto, on or off")
        ->check(oneOf({"auto", "on", "off"}))
        ->type_name("WORD")
        ->group(testingGroup);
    auto* level = app.add_option("--level", options.level, "Open level N (headless: play it, say how it went)")
                      ->check(wholeIn(0, 999'999))
                      ->type_name("N");
    app.add_option("--hold-frames", options.holdFrames, "With --level: hold on frames A to B, e.g. 0:120")
        ->check(holdFrames())
        ->needs(level)
        ->type_name("A:B,...")
        ->group(testingGroup);
    app.add_option("--window", windowText, "Window size in pixels (default 540x960)")->check(windowSize())->type_name("WxH");
    app.add_flag("--fullscreen", options.fullscreen, "Open the window fullscreen");
    app.add_option("--screenshot", options.screenshot, "Save a PNG after --frames N (default 60), exit")
        ->excludes(headless)
        ->check(nonEmptyPath())
        ->type_name("FILE")
        ->group(testingGroup);
    auto* scene = app.add_option("--scene", options.scene, "Open this scene once the game services exist")
                      ->excludes(level)
                      ->type_name("NAME")
                      ->group(testingGroup);
    app.add_flag("--msaa", options.msaa, "Smooth edges with 4x multisampling (slower)");
    app.add_flag("--mute", options.mute, "No sound or music this run (switches stay)");
    app.add_flag("--reduce-motion", options.reduceMotion, "No screen shake, white flash, wider view or sparks");
    app.add_flag("--stats", options.stats, "At exit: frame time mean and p99, peak memory")->group(testingGroup);
    auto* autoplay = app.add_flag("--autoplay", options.autoplay, "Headless: play --levels levels from the progress")
                         ->excludes(level)
                         ->excludes(scene)
                         ->group(testingGroup);
    app.add_option("--levels", options.levels, "With --autoplay: how many levels (default 1)")
        ->check(wholeIn(1, 100'000))
        ->needs(autoplay)
        ->type_name("N")
        ->group(testingGroup);
    app.add_option("--ads", options.ads, "Test ad network: fill, nofill or fail (default fill)")
        ->check(oneOf({"fill", "nofill", "fail"}))
        ->type_name("WORD")
        ->group(testingGroup);
    app.add_option("--ads-viewer", options.adsViewer, "Test ads' viewer: watch, close or wait")
        ->check(oneOf({"watch", "close", "wait"}))
        ->type_name("WORD")
        ->group(testingGroup);
    app.add_option("--record", options.record, "With --level or --autoplay: write seed and input")
        ->check(nonEmptyPath())
        ->type_name("FILE")
        ->group(testingGroup);
    app.add_option("--replay", options.replay, "With --level or --autoplay: play FILE's input")
        ->check(nonEmptyPath())
        ->type_name("FILE")
        ->group(testingGroup);
    app.add_option("--trace", options.trace, "With --level: each frame's state, a JSON line each")
        ->needs(level)
        ->check(nonEmptyPath())
        ->type_name("FILE")
        ->group(testingGroup);
    app.add_flag("--editor", options.editor, "Run as an editor preview: sharing does nothing")->group(testingGroup);
    app.add_flag("--dump-store", options.dumpStore, "Print every saved value (key, type, value), exit");
    std::string dateText;
    app.add_option("--date", dateText, "Take this date as today for the daily level")
        ->check(calendarDate())
        ->type_name("YYYY-MM-DD")
        ->group(testingGroup);
    // The one positional argument, so a link can be passed without an option name. It says by
    // itself what to play, hence the options that choose a level, a scene or autoplay are refused
    // beside it.
    app.add_option("URL", options.challengeLink, "Play a challenge link: quorbel://c/... or ...#c=...")
        ->check(challengeLink())
        ->excludes(level)
        ->excludes(autoplay)
        ->excludes(scene)
        ->type_name("");
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        exitCode = app.exit(e);  // --help or --version, printed on stdout
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        exitCode = usageError(e.what());
        return std::nullopt;
    }
    // Runs once all the options are in, since the order they were typed in doesn't matter:
    // --record may come before --level.
    if (std::string problem = combinationProblem(options); !problem.empty()) {
        exitCode = usageError(problem);
        return std::nullopt;
    }
    // The result needs no check, because windowSize() has already accepted this text with the same
    // function. Without --window the default width and height of the options stay.
    if (!windowText.empty()) parseSize(windowText, options.windowWidth, options.windowHeight);
    if (!dateText.empty()) options.date = *DailyLevel::parseDate(dateText);
    options.seedGiven = !seedText.empty();
    // The dereference relies on seedNumber() having accepted the text for the same number type. A
    // fresh seed goes into the options too, so the caller sees the number in use either way.
    options.seed = options.seedGiven ? *wholeNumber<unsigned long long>(seedText) : freshSeed();
    // Counted, since the value alone can't tell whether the option was typed.
    options.adsViewerGiven = app.count("--ads-viewer") > 0;
    fromEnvironment(options.dataDir, "QUORBEL_DATA_DIR");
    // Noted before the variable is read: afterwards a non-empty URL no longer shows where it came
    // from.
    const bool urlFromEnvironment = options.databaseUrl.empty();
    fromEnvironment(options.databaseUrl, "QUORBEL_DATABASE_URL");
    fromEnvironment(options.assetsDir, "QUORBEL_ASSETS_DIR");
    // CLI11 ran its validators on the command line alone, so a URL from the variable gets the same
    // check here, with the variable's name in front of the message.
    if (urlFromEnvironment && !options.databaseUrl.empty()) {
        if (std::string problem = databaseUrlProblem(options.databaseUrl); !problem.empty()) {
            exitCode = usageError("QUORBEL_DATABASE_URL: " + problem);
            return std::nullopt;
        }
    }
    exitCode = exit_code::done;
    return options;
}

}  // namespace quorbel
