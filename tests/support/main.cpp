/*
 * Runs all tests with a fixed clock and locale, and without a real display, which must be chosen
 * before QApplication loads its platform plugin.
 */
#include "platform/DateTime.h"
#include "tests/support/Input.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    UseOffscreenDisplay();
    const QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // This makes 202611 the sample data's working month.
    SetClock([] { return ToDateTime(QDate(2026, 12, 10), QTime(9, 30)); });
    return RUN_ALL_TESTS();
}
