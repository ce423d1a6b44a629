/*
 * Checks the picture buttons by what they paint. Each picture is one plain colour, so a test
 * renders the control into a transparent image and finds a part by the rectangle its colour fills,
 * or a state by the colour at the centre. The controls need not be shown as windows for this.
 */
#include "tests/support/Input.h"
#include "ui/f_KivoImageButton.h"

#include <QPainter>

namespace {

QImage Plain(Qt::GlobalColor color, QSize size = {20, 10})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

/// What the control paints, over nothing.
QImage Painted(QWidget& control)
{
    // Empty render flags leave out the window background, so pixels that the control does not
    // paint stay transparent.
    QImage image = Plain(Qt::transparent, control.size());
    control.render(&image, {}, {}, QWidget::RenderFlags());
    return image;
}

// The smallest rectangle around all pixels of exactly this colour, null when there are none. A
// faded pixel has another alpha value and does not match.
QRect AreaOf(const QImage& image, Qt::GlobalColor color)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

QColor Shown(QWidget& control)
{
    return Painted(control).pixelColor(control.rect().center());
}

TEST(ImageButton, CentresSqueezesSlicesAndTiles)
{
    TPNGImageButton button;
    EXPECT_EQ(AreaOf(Painted(button), Qt::black), button.rect()); // the dashed frame
    // Otherwise the button would shrink to its picture and there would be nothing to centre. At 50
    // by 50, a picture of 20 by 10 lands at (15, 20); one 60 wide is squeezed to 50 and keeps its
    // height.
    button.setAutoSize(false);
    button.PngImg.Assign(Plain(Qt::red));
    EXPECT_EQ(AreaOf(Painted(button), Qt::red), QRect(15, 20, 20, 10));
    button.PngImg.Assign(Plain(Qt::red, {60, 10}));
    EXPECT_EQ(AreaOf(Painted(button), Qt::red), QRect(0, 20, 50, 10));

    QImage framed = Plain(Qt::red, {20, 40});
    // The painter is a temporary, so it has finished with the image before Assign takes it.
    QPainter(&framed).fillRect(2, 5, 16, 30, Qt::blue);
    button.PngImg.Assign(framed);
    button.resize(40, 100);
    button.setStretch(true);
    button.setFixedBorders({2, 5});
    // The borders keep their size and only the middle stretches: 40 - 2 * 2 = 36 wide and 100 - 2
    // * 5 = 90 high.
    EXPECT_EQ(AreaOf(Painted(button), Qt::blue), QRect(2, 5, 36, 90));
    // Borders that cannot fit the picture are ignored and all of it is scaled: the left edge goes
    // from 2 to 2 * 40 / 20 = 4, the height from 30 to 30 * 100 / 40 = 75.
    button.setFixedBorders({-1, 50});
    EXPECT_EQ(AreaOf(Painted(button), Qt::blue).left(), 4);
    EXPECT_NEAR(AreaOf(Painted(button), Qt::blue).height(), 75, 1);
    button.setTile(true);
    // The second tile across and down starts at (20, 40) and must be a whole copy.
    EXPECT_EQ(Painted(button).copy(20, 40, 20, 40), framed);
}

TEST(ImageButton, FollowsTheLeftButtonAndFadesWhenDisabled)
{
    TPNGImageButton button;
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    button.PngImg.Assign(Plain(Qt::red));
    button.PngDown.Assign(Plain(Qt::blue));
    EXPECT_EQ(button.size(), QSize(20, 10));

    QTest::mouseClick(&button, Qt::RightButton);
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(Shown(button), Qt::blue);
    // Released far outside the button, so this press is no click.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, {100, 100});
    EXPECT_EQ(Shown(button), Qt::red);
    // On release it shows the first of its up, hover and plain pictures that it has.
    for (const auto& [picture, color] : {std::pair{&button.PngOver, Qt::green}, {&button.PngUp, Qt::yellow}}) {
        picture->Assign(Plain(color));
        QTest::mousePress(&button, Qt::LeftButton);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, {100, 100});
        EXPECT_EQ(Shown(button), color);
    }
    QTest::mouseClick(&button, Qt::LeftButton);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // A third of the full 255.
    EXPECT_EQ(Shown(button).alpha(), 85);
    button.setEnabled(true);
    EXPECT_EQ(Shown(button), Qt::red);
}

TEST(ImageButton, ShowsItsArrowOnlyWithAMenuToOpen)
{
    TPNGImageButton button;
    QMenu menu;
    button.PngImg.Assign(Plain(Qt::red, {50, 20}));
    button.setIcon(QPixmap::fromImage(Plain(Qt::green, {4, 4})));
    button.setPopupArrow(QPixmap::fromImage(Plain(Qt::blue, {6, 4})));
    EXPECT_TRUE(AreaOf(Painted(button), Qt::blue).isNull());
    button.setPopupMenu(&menu);
    // The arrow ends 5 pixels before the right edge: 50 - 5 - 6 = 39.
    EXPECT_EQ(AreaOf(Painted(button), Qt::blue), QRect(39, 8, 6, 4));
    button.setEnabled(false);
    EXPECT_TRUE(AreaOf(Painted(button), Qt::blue).isNull());
    // With the arrow gone, the icon stands alone in the middle, at (50 - 4) / 2 = 23.
    EXPECT_EQ(AreaOf(Painted(button), Qt::green), QRect(23, 8, 4, 4));
}

TEST(ImageButton, OneOfAGroupStaysDown)
{
    QWidget parent;
    TPNGImageButtonEx first(&parent);
    TPNGImageButtonEx second(&parent);
    for (TPNGImageButtonEx* button : {&first, &second}) {
        button->PngImg.Assign(Plain(Qt::red));
        button->PngDown.Assign(Plain(Qt::blue));
        button->setGroupIndex(1);
    }
    QTest::mouseClick(&first, Qt::LeftButton);
    // A second click must not release the button; only another one of its group does.
    QTest::mouseClick(&first, Qt::LeftButton);
    EXPECT_EQ(Shown(first), Qt::blue);
    QTest::mouseClick(&second, Qt::LeftButton);
    EXPECT_TRUE(second.Down() && !first.Down());
    EXPECT_EQ(Shown(first), Qt::red);
}

TEST(ImageState, SkipsAStateWithoutAPicture)
{
    TPNGImageState state;
    state.PngState1.Assign(Plain(Qt::red));
    state.PngState3.Assign(Plain(Qt::blue));
    state.SetStateIndex(3);
    // State 2 has no picture, so the request is ignored and state 3 stays.
    state.SetStateIndex(2);
    EXPECT_EQ(state.StateIndex(), 3);
    EXPECT_EQ(Shown(state), Qt::blue);
    // An index out of range leads back to state 1 instead of being ignored.
    state.SetStateIndex(7);
    EXPECT_EQ(state.StateIndex(), 1);
    EXPECT_EQ(Shown(state), Qt::red);
}

} // namespace
