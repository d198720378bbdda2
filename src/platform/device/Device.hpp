#pragma once
// Services of the device the game runs on. On the desktop, network reachability means any
// interface other than loopback is up with an address; tests can set it.

#include <optional>

namespace engine {

struct DeviceSettings {
    /// The installed version code of the game.
    int versionCode = 0;
};

class Device {
public:
    explicit Device(DeviceSettings settings = {}) : settings_(settings) {}
    virtual ~Device() = default;

    /// True when the device reports any network reachability (or what was set for tests).
    virtual bool networkReachable() const;
    /// Sets what networkReachable() reports; nullopt goes back to asking the system.
    void setReachability(std::optional<bool> reachable) { reachability_ = reachable; }
    /// The installed version code.
    int versionCode() const { return settings_.versionCode; }

    /// Asks the system: is a non-loopback interface up with an IPv4 or IPv6 address?
    static bool systemReachable();

private:
    DeviceSettings settings_;
    std::optional<bool> reachability_;
};

}  // namespace engine
