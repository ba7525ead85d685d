// main() of the headless test programs: every case, or one file's with --silta_file=<stem>.
#include "tests/support_main/file_filter.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!silta::test::SelectTestFile(argc, argv)) return 2;
    return RUN_ALL_TESTS();
}
