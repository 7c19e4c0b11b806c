// Runs a check as a user whom file permissions stop. Tests run as root in CI, and root
// may write a read-only file or into a read-only folder, so a check of what happens
// then would test nothing there.
//
//   testing_support::as_unprivileged_user({harness.directory()}, [&] { ... EXPECT_... });
//
// Run by any other user, the check runs in this process. Run by root, it runs in a
// forked child that first gives the folders (and all they hold) to the user nobody and
// then takes that user's identity for good; the child's failures print as always and
// fail the test through its exit status. What the check changes in memory stays in the
// child, so the check should include everything it looks at.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

namespace testing_support {

inline bool running_as_root() {
  return ::geteuid() == 0;
}

namespace unprivileged_detail {

inline void give_away(const std::filesystem::path& folder, uid_t user, gid_t group) {
  ASSERT_EQ(::lchown(folder.c_str(), user, group), 0) << folder;
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    ASSERT_EQ(::lchown(it->path().c_str(), user, group), 0) << it->path();
  }
}

// In the child: nobody for good, still able to read its own memory maps (which the
// sanitizers need), or false.
inline bool become(uid_t user, gid_t group) {
  return ::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0 &&
         ::prctl(PR_SET_DUMPABLE, 1) == 0 && ::geteuid() == user;
}

}  // namespace unprivileged_detail

inline void as_unprivileged_user(const std::vector<std::filesystem::path>& folders,
                                 const std::function<void()>& check) {
  if (!running_as_root()) {
    check();
    return;
  }
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr) << "no user nobody to run the check as";
  const uid_t user = nobody->pw_uid;
  const gid_t group = nobody->pw_gid;
  for (const std::filesystem::path& folder : folders) {
    unprivileged_detail::give_away(folder, user, group);
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << "fork";
  if (child == 0) {
    if (!unprivileged_detail::become(user, group)) {
      ADD_FAILURE() << "cannot take the identity of nobody";
    } else {
      try {
        check();
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the check threw: " << e.what();
      }
    }
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the check as the user nobody failed (its messages are above)";
}

}  // namespace testing_support
