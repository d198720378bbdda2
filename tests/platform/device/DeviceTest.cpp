// The desktop device: links handed to the installed opener (store-app links as web pages),
// e-mail links, the clipboard, share requests and their listeners, editor mode, quitting.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/device/Device.hpp"

namespace {

using engine::Device;

// Drives a Device through the callbacks a program installs on it: lambdas capture what reaches the
// opener, the clipboard writer or a share listener, and the checks compare that with the result
// returned and the device's own record of the last request. Each test builds its own Device, so
// nothing carries over between them. The link table runs through one parameterised test, with
// these pairs of link asked for and link expected at the opener.
struct UrlCase {
    std::string asked;
    std::string opened;
};

// GoogleTest prints a parameter through this operator, so a failing case is named by its link
// instead of a dump of bytes.
std::ostream& operator<<(std::ostream& out, const UrlCase& c) { return out << c.asked; }

class DesktopUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(DesktopUrl, StoreAppLinksBecomeTheStoresWebPage) {
    Device device;
    std::vector<std::string> opened;
    device.setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(device.openUrl(GetParam().asked));
    // Comparing the whole list also proves that the opener was called exactly once.
    EXPECT_EQ(opened, std::vector<std::string>{GetParam().opened});
    // ASSERT ends the test here, because the lines below dereference the optional.
    ASSERT_TRUE(device.lastOpen().has_value());
    EXPECT_EQ(device.lastOpen()->requested, GetParam().asked);
    EXPECT_EQ(device.lastOpen()->opened, GetParam().opened);
    EXPECT_TRUE(device.lastOpen()->handed);
}

// The details links change only in front of the query, which is kept whole: "id=x.y&hl=en" arrives
// with both parameters. A market link of another kind, such as a search, passes through unchanged,
// as do web and mail links.
INSTANTIATE_TEST_SUITE_P(
    Table, DesktopUrl,
    ::testing::Values(UrlCase{"market://details?id=com.brovanta.quorbel",
                              "https://play.google.com/store/apps/details?id=com.brovanta.quorbel"},
                      UrlCase{"market://details?id=x.y&hl=en", "https://play.google.com/store/apps/details?id=x.y&hl=en"},
                      UrlCase{"https://brovanta.com/games/quorbel", "https://brovanta.com/games/quorbel"},
                      UrlCase{"market://search?q=quorbel", "market://search?q=quorbel"},
                      UrlCase{"mailto:?subject=a", "mailto:?subject=a"}));

TEST(Device, ALinkIsNotHandedOnWithoutAnOpenerOrWhenTheOpenerRefuses) {
    Device device;
    EXPECT_FALSE(device.openUrl("https://example.org/"));
    // An attempt is recorded even when there is no opener to take it; only the handed flag tells
    // it from a success.
    ASSERT_TRUE(device.lastOpen().has_value());
    EXPECT_FALSE(device.lastOpen()->handed);
    device.setUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(device.openUrl("https://example.org/a"));
    // The second address differs from the first, so this shows that a refused link still replaces
    // the earlier record.
    EXPECT_EQ(device.lastOpen()->requested, "https://example.org/a");
    EXPECT_FALSE(device.lastOpen()->handed);
}

TEST(Device, MailLinksEncodeEverythingButUnreservedCharactersAndUseCrLf) {
    EXPECT_EQ(Device::percentEncode("aZ09-._~"), "aZ09-._~");
    // The percent sign is itself encoded, to %25, so text that was already encoded would be
    // encoded a second time.
    EXPECT_EQ(Device::percentEncode("a b&c=d?e/f:g#h%+"), "a%20b%26c%3Dd%3Fe%2Ff%3Ag%23h%25%2B");
    EXPECT_EQ(Device::percentEncode("\xC3\xA9"), "%C3%A9");  // UTF-8 bytes one by one
    // Both a bare \n and an existing \r\n must come out as one %0D%0A; replacing each \n blindly
    // would give the second break a doubled %0D.
    EXPECT_EQ(Device::mailtoUrl("Hi there", "one\ntwo\r\nthree"),
              "mailto:?subject=Hi%20there&body=one%0D%0Atwo%0D%0Athree");
    EXPECT_EQ(Device::mailtoUrl("", "\n"), "mailto:?subject=&body=%0D%0A");
}

TEST(Device, TheClipboardGoesThroughItsWriter) {
    Device device;
    EXPECT_FALSE(device.copyToClipboard("first"));
    std::string clipboard;
    device.setClipboardWriter([&](const std::string& text) {
        clipboard = text;
        return true;
    });
    EXPECT_TRUE(device.copyToClipboard("second"));
    EXPECT_EQ(clipboard, "second");
    EXPECT_EQ(device.lastCopied(), "second");
}

TEST(Device, ASharedTextIsRecordedAndEveryListenerIsToldUntilRemoved) {
    Device device;
    EXPECT_FALSE(device.lastShare().has_value());
    std::vector<std::string> heard;
    // Only the first id is kept, as the second listener stays to the end; the prefixes 1 and 2
    // show who was told and in which order.
    const auto first = device.addShareListener([&](const engine::ShareRequest& r) { heard.push_back("1:" + r.title); });
    device.addShareListener([&](const engine::ShareRequest& r) { heard.push_back("2:" + r.message); });
    device.share("subject", "message", "title");
    ASSERT_TRUE(device.lastShare().has_value());
    EXPECT_EQ(device.lastShare()->subject, "subject");
    EXPECT_EQ(device.lastShare()->message, "message");
    EXPECT_EQ(device.lastShare()->title, "title");
    EXPECT_EQ(heard, (std::vector<std::string>{"1:title", "2:message"}));

    device.removeShareListener(first);
    device.removeShareListener(999);  // unknown: ignored
    EXPECT_EQ(device.shareListenerCount(), 1u);
    heard.clear();
    device.share("s", "again", "t");
    EXPECT_EQ(heard, std::vector<std::string>{"2:again"});
}

TEST(Device, AListenerMayRemoveItselfWhileBeingTold) {
    Device device;
    int calls = 0;
    // Declared before the listener and captured by reference, since the id is known only once
    // addShareListener returns; the lambda reads it later, during share.
    std::uint64_t id = 0;
    id = device.addShareListener([&](const engine::ShareRequest&) {
        ++calls;
        device.removeShareListener(id);
    });
    device.share("s", "m", "t");
    // The second share shows that the removal took effect: calls stays at 1.
    device.share("s", "m", "t");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(device.shareListenerCount(), 0u);
}

TEST(Device, AnEditorPreviewSharesNothing) {
    Device device({.editor = true});
    int calls = 0;
    device.addShareListener([&](const engine::ShareRequest&) { ++calls; });
    device.share("s", "m", "t");
    EXPECT_EQ(calls, 0);
    // In editor mode the request is not even recorded, besides not reaching the listener.
    EXPECT_FALSE(device.lastShare().has_value());
}

TEST(Device, QuitOnlyRaisesTheFlagTheLoopsRead) {
    Device device({.versionCode = 12});
    EXPECT_FALSE(device.quitRequested());
    device.quit();
    EXPECT_TRUE(device.quitRequested());
    EXPECT_EQ(device.versionCode(), 12);
}

}  // namespace
