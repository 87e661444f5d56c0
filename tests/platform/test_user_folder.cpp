/*
 * Checks where the player's folder lies: under XDG_DATA_HOME when it is set and not empty, else
 * under HOME's .local/share, and nowhere when neither is usable, in which case file paths come out
 * empty and the folder cannot be created.
 */
#include "engine/platform/user_folder.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace {

TEST(UserFolder, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data-home", "/player-home", "/data-home/brasvolt/quorvel"},
      {nullptr, "/player-home", "/player-home/.local/share/brasvolt/quorvel"},
      // An empty value counts as unset.
      {"", "/player-home", "/player-home/.local/share/brasvolt/quorvel"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // A null value leaves the variable unset for this case, as the failure message prints it.
    bv::test::ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    bv::test::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(bv::UserFolder().string(), c.expected)
        << "XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

TEST(UserFolder, FilePathIsEmptyWithoutAFolder) {
  bv::test::ScopedEnv dataHome("XDG_DATA_HOME", nullptr);
  bv::test::ScopedEnv home("HOME", nullptr);
  EXPECT_TRUE(bv::UserFilePath("config.dat").empty());
  EXPECT_FALSE(bv::CreateUserFolder());
}

}  // namespace
