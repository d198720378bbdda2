/*
 * Checks that a lock on a file has one holder at a time, that moving the FileLock hands the hold
 * over without a gap, and that release lets another object take it.
 */
#include "platform/store/FileLock.hpp"

#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::FileLock;
using test_support::TempDir;

TEST(FileLockTest, IsExclusiveUntilReleased) {
    TempDir dir("lock");
    std::string error;
    FileLock first;
    ASSERT_EQ(first.tryAcquire(dir / "x.lock", error), FileLock::Status::Acquired) << error;
    EXPECT_TRUE(first.held());

    FileLock second;
    EXPECT_EQ(second.tryAcquire(dir / "x.lock", error), FileLock::Status::HeldElsewhere);
    EXPECT_FALSE(second.held());

    FileLock moved = std::move(first);
    EXPECT_TRUE(moved.held());
    // first is still in scope here, moved from; the refusal shows that the move did not drop the
    // lock.
    EXPECT_EQ(second.tryAcquire(dir / "x.lock", error), FileLock::Status::HeldElsewhere);

    moved.release();
    EXPECT_FALSE(moved.held());
    EXPECT_EQ(second.tryAcquire(dir / "x.lock", error), FileLock::Status::Acquired) << error;
    EXPECT_TRUE(std::filesystem::exists(dir / "x.lock"));  // the file stays for the next holder
}

TEST(FileLockTest, ReportsAnErrorWhenTheFileCannotBeMade) {
    TempDir dir("lock");
    std::string error;
    FileLock lock;
    // The parent directory does not exist, and tryAcquire does not create it.
    EXPECT_EQ(lock.tryAcquire(dir / "missing" / "x.lock", error), FileLock::Status::Error);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(lock.held());
}

}  // namespace
