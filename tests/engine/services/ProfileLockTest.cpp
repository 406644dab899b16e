// Tests for the data folder's lock: one holder at a time, freed by a kill, never through a link.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/services/ProfileLock.h"
#include "engine/services/TempDir.h"

namespace zen {
namespace {

namespace fs = std::filesystem;

// The returned pointer is the lock itself: the folder stays locked while it lives, so a caller
// that drops the result at once also lets the folder go.
std::unique_ptr<ProfileLock> take(const std::string& folder, ProfileLock::Outcome& outcome,
                                  std::string& why) {
    return ProfileLock::acquire(folder, outcome, why);
}

TEST(ProfileLockTest, OneHolderAtATimeAndTheSecondLearnsWhoHoldsIt) {
    test::TempDir dir;
    ProfileLock::Outcome outcome{};
    std::string why;
    auto first = take(dir.path(), outcome, why);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(outcome, ProfileLock::Outcome::Held);
    EXPECT_EQ(first->path(), dir.file(ProfileLock::kFileName));

    // This second attempt comes from the same process, so the lock has to refuse its own process
    // too. A POSIX fcntl record lock would grant it.
    EXPECT_EQ(take(dir.path(), outcome, why), nullptr);
    EXPECT_EQ(outcome, ProfileLock::Outcome::Taken);
    EXPECT_NE(why.find("process " + std::to_string(::getpid())), std::string::npos) << why;

    first.reset();
    EXPECT_NE(take(dir.path(), outcome, why), nullptr) << "let go with its holder";
    EXPECT_EQ(outcome, ProfileLock::Outcome::Held);
}

// A holder that dies without a word, as a kill leaves it, does not keep the folder locked.
TEST(ProfileLockTest, AKilledHolderLeavesTheFolderFree) {
    test::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ProfileLock::Outcome outcome{};
        std::string why;
        // The child keeps this pointer alive while it pauses, so only its death can free the
        // folder.
        auto held = ProfileLock::acquire(dir.path(), outcome, why);
        (void)!::write(ready[1], held ? "h" : "x", 1);
        ::pause();
        _exit(0);
    }
    // The read blocks until the child has tried to take the lock, so the parent's own attempt
    // below cannot come too early.
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'h');
    ProfileLock::Outcome outcome{};
    std::string why;
    EXPECT_EQ(take(dir.path(), outcome, why), nullptr);
    EXPECT_EQ(outcome, ProfileLock::Outcome::Taken);

    ::kill(child, SIGKILL);
    // kill returns before the child is necessarily gone. Waiting for it makes sure its descriptors
    // are closed before the folder is tried again.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_NE(take(dir.path(), outcome, why), nullptr);
    EXPECT_EQ(outcome, ProfileLock::Outcome::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(ProfileLockTest, ALinkInTheLockFilesPlaceIsNotFollowed) {
    test::TempDir dir, outside;
    const std::string victim = outside.file("victim");
    std::ofstream(victim) << "someone else's file";
    fs::create_symlink(victim, dir.file(ProfileLock::kFileName));
    ProfileLock::Outcome outcome{};
    std::string why;
    EXPECT_EQ(take(dir.path(), outcome, why), nullptr);
    // Unlocked is told apart from Taken: no other holder exists here, the lock file just could not
    // be used.
    EXPECT_EQ(outcome, ProfileLock::Outcome::Unlocked);
    EXPECT_NE(why.find("link"), std::string::npos) << why;
    // Opening the link for writing could have emptied or changed the target, so its text is
    // compared in full.
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
}

}  // namespace
}  // namespace zen
