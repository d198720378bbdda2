#pragma once
// Services of the device the game runs on: network reachability, the installed version code,
// the screen size, sharing a text, opening a link and quitting.
//
// This is the desktop device. It has no share sheet and no store app, so:
// - share() records the request and tells the listeners (the game shows its own share panel);
// - openUrl() hands links to the opener the window installs (nothing is opened without one),
//   turning store-app links ("market://details?id=...") into the store's web page first;
// - quit() only raises a flag that the frame loops read.
// In editor mode (a desktop preview of the game) sharing does nothing at all.
// On the desktop, network reachability means any interface other than loopback is up with
// an address; tests can set it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct DeviceSettings {
    /// The installed version code of the game.
    int versionCode = 0;
    /// Running as a preview inside the authoring tools rather than as the game: no sharing.
    bool editor = false;
    /// Screen size in pixels until the window reports its own (a portrait phone).
    glm::vec2 screenSize{1080.0f, 1920.0f};
};

/// A text to share: what a share sheet would be given.
struct ShareRequest {
    std::string subject;
    std::string message;
    /// Title of the share sheet.
    std::string title;
};

/// A link the game asked to open, as asked and as handed to the system.
struct UrlOpen {
    std::string requested;
    /// After the desktop mapping (store-app links become web links).
    std::string opened;
    /// Whether an opener took it.
    bool handed = false;
};

class Device {
public:
    /// Opens a link on the system; true when the system took it.
    using UrlOpener = std::function<bool(const std::string& url)>;
    /// Puts a text on the system clipboard; true when it got there.
    using ClipboardWriter = std::function<bool(const std::string& text)>;
    /// Shakes the device (a phone's motor, a controller's rumble) for `milliseconds` at
    /// `strength` (0 to 1).
    using Vibrator = std::function<void(int milliseconds, float strength)>;
    /// Told of every share request (the game's share panel).
    using ShareListener = std::function<void(const ShareRequest& request)>;

    explicit Device(DeviceSettings settings = {}) : settings_(settings) {}
    virtual ~Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// True when the device reports any network reachability (or what was set for tests).
    virtual bool networkReachable() const;
    /// Sets what networkReachable() reports; nullopt goes back to asking the system.
    void setReachability(std::optional<bool> reachable) { reachability_ = reachable; }
    /// The installed version code.
    int versionCode() const { return settings_.versionCode; }
    /// Whether this is an editor preview (sharing does nothing there).
    bool editor() const { return settings_.editor; }

    /// Screen (window) size in pixels.
    glm::vec2 screenSize() const { return settings_.screenSize; }
    /// The window reports its size here whenever it changes.
    void setScreenSize(glm::vec2 pixels) { settings_.screenSize = pixels; }

    /// Shares `message` with `subject` under a sheet titled `title`: recorded, then every share
    /// listener is told. Nothing at all in editor mode.
    void share(const std::string& subject, const std::string& message, const std::string& title);
    /// The last share request, or nullopt when none was made.
    const std::optional<ShareRequest>& lastShare() const { return lastShare_; }
    /// Adds a listener of share requests; returns the id that removes it.
    std::uint64_t addShareListener(ShareListener listener);
    /// Removes a listener; an unknown id is ignored.
    void removeShareListener(std::uint64_t id);
    /// Number of share listeners attached now.
    std::size_t shareListenerCount() const { return shareListeners_.size(); }

    /// Opens `url` through the installed opener, store-app links mapped to web links first.
    /// True when the opener took it; false without an opener.
    bool openUrl(const std::string& url);
    /// The last link asked for, or nullopt.
    const std::optional<UrlOpen>& lastOpen() const { return lastOpen_; }
    /// Installs what opens links (the window: the system's browser or mail program).
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

    /// Puts `text` on the clipboard through the installed writer; false without one.
    bool copyToClipboard(const std::string& text);
    /// The last text put on the clipboard (by any writer or none), or nullopt.
    const std::optional<std::string>& lastCopied() const { return lastCopied_; }
    /// Installs what writes the clipboard (the window).
    void setClipboardWriter(ClipboardWriter writer) { clipboardWriter_ = std::move(writer); }

    /// A short vibration where the device has one (through the installed vibrator; nothing
    /// without one); each is counted, for tests.
    void vibrate(int milliseconds, float strength);
    int vibrations() const { return vibrations_; }
    /// Installs what vibrates (the window: controllers' rumble, the browser's Vibration API).
    void setVibrator(Vibrator vibrator) { vibrator_ = std::move(vibrator); }

    /// Asks the application to end: the frame loops stop before their next frame.
    void quit() { quitRequested_ = true; }
    /// Whether quit() was called.
    bool quitRequested() const { return quitRequested_; }

    /// Asks the system: is a non-loopback interface up with an IPv4 or IPv6 address?
    static bool systemReachable();
    /// The address of the web page the game runs in (scheme, host and path: no query, no
    /// fragment), or nullopt outside a page served over http(s) (a desktop, node).
    static std::optional<std::string> pageAddress();
    /// "market://details?id=<pkg>" as the store's web page; any other link unchanged.
    static std::string desktopUrl(const std::string& url);
    /// A "mailto:" link with the subject and body percent-encoded (line breaks as CR LF).
    static std::string mailtoUrl(const std::string& subject, const std::string& body);
    /// Percent-encodes every byte but the unreserved ones (letters, digits, "-._~").
    static std::string percentEncode(const std::string& text);

private:
    DeviceSettings settings_;
    std::optional<bool> reachability_;
    std::optional<ShareRequest> lastShare_;
    std::optional<UrlOpen> lastOpen_;
    std::optional<std::string> lastCopied_;
    UrlOpener urlOpener_;
    ClipboardWriter clipboardWriter_;
    Vibrator vibrator_;
    int vibrations_ = 0;
    std::vector<std::pair<std::uint64_t, ShareListener>> shareListeners_;
    std::uint64_t nextListenerId_ = 1;
    bool quitRequested_ = false;
};

}  // namespace engine
