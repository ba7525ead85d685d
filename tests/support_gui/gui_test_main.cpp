// main() of the GUI test programs: one QApplication for the whole run, offscreen unless the
// environment says otherwise, then every GoogleTest case, or one file's with --silta_file=<stem>.
#include "tests/support_main/file_filter.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    testing::InitGoogleTest(&argc, argv);
    if (!silta::test::SelectTestFile(argc, argv)) return 2;
    return RUN_ALL_TESTS();
}
