// A full disk under a running game: a real tmpfs, mounted in a private mount namespace (no
// root needed where user namespaces are allowed), holding the store and filled to the last
// block. The game must play on, log its refused writes, and leave the store readable with the
// values it last committed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "crash/StoreCheck.hpp"
#include "support/Process.hpp"
#include "support/TempDir.hpp"

namespace {

using namespace crash_test;
namespace fs = std::filesystem;

constexpr const char* fullDiskScript = R"(set -e
mount -t tmpfs -o size=256k quorbel-full "$DISK"
cp -p "$SEED"/prefs.* "$DISK"/
# Every block the file system has left goes to the filler, so the store cannot grow.
dd if=/dev/zero of="$DISK/filler" bs=4096 2>/dev/null || true
set +e
"$GAME" --headless --autoplay --levels 3 --data-dir "$DISK" --assets "$ASSETS" --network on \
  --database-url "file://$ASSETS/remote/" >"$OUT/out" 2>"$OUT/err"
echo $? >"$OUT/code"
df -k "$DISK" | tail -n 1 >"$OUT/df"
mkdir -p "$OUT/store"
cp -p "$DISK"/prefs.* "$OUT/store/"
)";

bool mountNamespacesWork() {
    const test_support::TempDir probe{"full-probe"};
    const std::string command = "unshare -rm sh -c 'mount -t tmpfs none \"" + probe.path().string() + "\"' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

int levelLines(const std::string& out) {
    static const std::regex finished(R"((^|\n)level \d+ scene=Level\d+ result=finished )");
    return static_cast<int>(std::distance(std::sregex_iterator(out.begin(), out.end(), finished), std::sregex_iterator()));
}

TEST(FullDisk, TheGamePlaysOnAndTheStoreKeepsItsLastCommittedValues) {
    if (!mountNamespacesWork()) GTEST_SKIP() << "this machine allows no private mount namespace for a tmpfs";
    test_support::TempDir seed{"full-seed"};
    test_support::TempDir disk{"full-disk"};
    test_support::TempDir out{"full-out"};
    // Progress worth keeping: two levels played on a roomy disk.
    const auto first = test_support::runProcess(
        QUORBEL_EXECUTABLE, {"--headless", "--autoplay", "--levels", "2", "--data-dir", seed.path().string(), "--assets",
                             QUORBEL_SOURCE_DIR "/assets", "--network", "off"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const StoreReading before = readStore(seed.path());
    ASSERT_TRUE(before.readable) << before.problem;
    ASSERT_EQ(before.progress.levelIncrement, 2);

    const std::string command = "DISK='" + disk.path().string() + "' SEED='" + seed.path().string() + "' OUT='" +
                                out.path().string() + "' GAME='" QUORBEL_EXECUTABLE "' ASSETS='" QUORBEL_SOURCE_DIR
                                "/assets' unshare -rm sh -c '" + fullDiskScript + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::string err = test_support::readWhole(out / "err");
    const std::string played = test_support::readWhole(out / "out");
    EXPECT_EQ(test_support::readWhole(out / "code"), "0\n") << err;
    EXPECT_EQ(levelLines(played), 3) << played;
    // The disk really was full while the game ran, and the game said its writes failed.
    EXPECT_NE(test_support::readWhole(out / "df").find(" 100% "), std::string::npos) << test_support::readWhole(out / "df");
    EXPECT_NE(err.find("error: "), std::string::npos) << err;
    EXPECT_EQ(err.find("terminate"), std::string::npos) << err;

    const StoreReading after = readStore(out / "store");
    ASSERT_TRUE(after.readable) << after.problem;
    EXPECT_EQ(after.progress.levelIncrement, before.progress.levelIncrement);
    EXPECT_EQ(after.progress.score, before.progress.score);
    EXPECT_EQ(after.progress.playerSkinIndex, before.progress.playerSkinIndex);
    EXPECT_EQ(after.progress.playerIndex, before.progress.playerIndex);
}

}  // namespace
