/*
 * Checks the balloon hint: how it breaks and measures text, where it stands, what hides it, and
 * when it takes the place of Qt's tool tips. The custom mode is a static switch shared by the
 * whole process, so the fixture turns it on for its tests and off again after each.
 */
#include "platform/Application.h"
#include "tests/support/Input.h"
#include "ui/f_GSTavikHint.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

namespace {

// Each character takes two bytes in GBK, so Han(25) fills a line of fifty bytes exactly.
QString Han(int count)
{
    return QString("中").repeated(count);
}

// Searches by type, since the balloon that stands in for a tool tip is not one that the test made
// itself.
TCustomHint* ShownBalloon()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* balloon = dynamic_cast<TCustomHint*>(window); balloon && balloon->isVisible())
            return balloon;
    }
    return nullptr;
}

class Balloon : public testing::Test
{
protected:
    Balloon() { TCustomHint::SetCustomHintActive(true); }
    ~Balloon() override { TCustomHint::SetCustomHintActive(false); }

    TCustomHint balloon;
};

TEST(BalloonText, WrapsAtFiftyBytesAndMeasuresTheLinesItDraws)
{
    const QString i50(50, 'i');
    // The limit counts bytes but must not split a character. In "i" + Han(25), 51 bytes, the 25th
    // character would straddle byte 50, so the first line ends at 49 bytes and that character
    // moves down.
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {i50, {i50}},
        {QString(120, 'i'), {i50, i50, QString(20, 'i')}},
        {"i" + Han(25), {"i" + Han(24), Han(1)}},
        {Han(26), {Han(25), Han(1)}},                         // a trail byte that could be a lead byte
        {"i" + Han(49) + "i", {"i" + Han(24), Han(25), "i"}}, // 100 bytes, but the carry makes three lines
    };
    TDrawHint hint;
    hint.SetFont(SongFont(13));
    for (const auto& [text, lines] : cases) {
        const QSize size = hint.Measure(GbkText(text));
        EXPECT_EQ(hint.Lines(), lines);
        // Wrapped text gets a fixed width, even for the single line of `i50`. The height is
        // rounded down for each line before multiplying: a line height of 13 gives 19 a line, and
        // 57 for three.
        EXPECT_EQ(size, QSize(25 * hint.GetCharWidth(), int(lines.size()) * (hint.GetLineHeight() * 3 / 2)));
    }

    const QFontMetrics metrics(SongFont(13));
    // One byte below the limit, the text takes the size that the font gives it.
    EXPECT_EQ(hint.Measure(GbkText(i50.left(49))), QSize(metrics.horizontalAdvance(i50.left(49)), metrics.height()));
    // Fifty wide letters may need more than the fixed width, and then the box must grow with them.
    EXPECT_GE(hint.Measure(GbkText(QString(60, 'W'))).width(), metrics.horizontalAdvance(QString(50, 'W')));
}

TEST_F(Balloon, HangsBelowThePointOrStandsAboveItNearTheBottom)
{
    balloon.ActivateHint({300, 100, 0, 0}, GbkText(Han(30)));
    EXPECT_EQ(balloon.PointerSide(), TPointerSide::Top);
    EXPECT_EQ(balloon.y(), 100);
    EXPECT_NEAR(balloon.geometry().center().x(), 300, 1);
    const QImage picture = balloon.grab().toImage();
    EXPECT_EQ(picture.pixelColor(8, 30), FromBgr(16512231));
    EXPECT_EQ(picture.pixelColor(1, 30), FromBgr(16307020));

    // Ten pixels above the screen's edge there is no room below the point, so the balloon ends 15
    // pixels above it.
    const int low = balloon.screen()->geometry().bottom() - 10;
    balloon.ActivateHint({300, low, 0, 0}, GbkText(Han(30)));
    EXPECT_EQ(balloon.PointerSide(), TPointerSide::Bottom);
    EXPECT_EQ(balloon.y() + balloon.height(), low - 15);
}

TEST_F(Balloon, GoesWithTheNextLeftPressOrAfterItsPause)
{
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    button.show();

    balloon.ActivateHint({300, 100, 0, 0}, GbkText("原因"));
    QTest::mouseClick(&button, Qt::RightButton);
    EXPECT_TRUE(balloon.isVisible());
    // The left press hides the balloon and still reaches the button, hence the one click.
    Click(&button);
    EXPECT_FALSE(balloon.isVisible());
    EXPECT_EQ(clicks, 1);

    // Checks the default pause and shortens it in one step, so that the test need not sit it out.
    EXPECT_EQ(std::exchange(Application->HintHidePause, 1), 600000);
    balloon.ActivateHint({300, 100, 0, 0}, GbkText("原因"));
    EXPECT_TRUE(WaitFor([&] { return !balloon.isVisible(); }));
}

TEST_F(Balloon, StandsInForToolTipsOnlyWhileTheModeIsOn)
{
    QPushButton button;
    button.setToolTip("提示");
    button.show();
    const auto send = [&](QEvent&& event) { QCoreApplication::sendEvent(&button, &event); };

    send(QEnterEvent({}, {}, {}));
    // The balloon comes some time after the pointer enters, so the test has to wait for it.
    ASSERT_TRUE(WaitFor(ShownBalloon));
    EXPECT_EQ(ShownBalloon()->Lines(), QStringList{"提示"});
    send(QHelpEvent(QEvent::ToolTip, {}, {}));
    EXPECT_FALSE(QToolTip::isVisible());
    send(QEvent(QEvent::Leave));
    EXPECT_FALSE(ShownBalloon());

    TCustomHint::SetCustomHintActive(false);
    send(QHelpEvent(QEvent::ToolTip, {}, {}));
    EXPECT_EQ(QToolTip::text(), "提示");
    // With the mode off, even a direct ActivateHint ends up in Qt's tool tip.
    balloon.ActivateHint({300, 100, 0, 0}, GbkText("原因"));
    EXPECT_EQ(QToolTip::text(), "原因");
    EXPECT_FALSE(ShownBalloon());
}

} // namespace
