/*
 * Checks how the data directory is chosen: an absolute XDG_DATA_HOME comes first, then
 * .local/share under HOME, with quorbel appended to either. The rule is tested first as a function
 * of two strings, without touching the environment, and then through the real environment, which
 * ScopedEnv changes and puts back around each case.
 */
#include "platform/store/DataDirectory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using engine::DataDirectory;

TEST(DataDirectoryTest, PrefersAnAbsoluteXdgDataHome) {
    EXPECT_EQ(DataDirectory::fromEnvironment("/data/xdg", "/home/ada"), "/data/xdg/quorbel");
}

TEST(DataDirectoryTest, FallsBackToHomeLocalShare) {
    EXPECT_EQ(DataDirectory::fromEnvironment(nullptr, "/home/ada"), "/home/ada/.local/share/quorbel");
    // An empty variable counts as unset, so it must not produce a path of just quorbel.
    EXPECT_EQ(DataDirectory::fromEnvironment("", "/home/ada"), "/home/ada/.local/share/quorbel");
    // A relative XDG_DATA_HOME is ignored, as the XDG base-directory rules require.
    EXPECT_EQ(DataDirectory::fromEnvironment("relative/dir", "/home/ada"), "/home/ada/.local/share/quorbel");
}

TEST(DataDirectoryTest, IsEmptyWithoutAnyHome) {
    EXPECT_TRUE(DataDirectory::fromEnvironment(nullptr, nullptr).empty());
    EXPECT_TRUE(DataDirectory::fromEnvironment("", "").empty());
}

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The value is copied because setenv and unsetenv may invalidate the pointer getenv
        // returned. old_ stays empty when the variable was unset, which tells the destructor to
        // unset it again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Held as a bare pointer, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirectoryTest, ReadsTheEnvironment) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-data");
        ScopedEnv home("HOME", "/home/ada");
        EXPECT_EQ(DataDirectory::defaultDirectory(), "/tmp/xdg-data/quorbel");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/ada");
        EXPECT_EQ(DataDirectory::defaultDirectory(), "/home/ada/.local/share/quorbel");
    }
    {
        // Without HOME the password database's home is used.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        std::filesystem::path fromPasswd = DataDirectory::defaultDirectory();
        // The user may have no entry there, so an empty path is accepted too.
        if (!fromPasswd.empty()) {
            EXPECT_EQ(fromPasswd.filename(), "quorbel");
        }
    }
}

}  // namespace
