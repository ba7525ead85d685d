// The test programs hold one folder's test files each; ctest runs every file as its own entry
// by naming it with --silta_file=<stem>, so a failure still names its file and case.
#pragma once

namespace silta::test {

// Removes --silta_file=<stem> from the command line and narrows the run to the cases written in
// <stem>.cpp (within any --gtest_filter). Call after testing::InitGoogleTest. False when the
// program has no such file: a misspelt name must not pass by running nothing.
[[nodiscard]] bool SelectTestFile(int& argc, char** argv);

}  // namespace silta::test
