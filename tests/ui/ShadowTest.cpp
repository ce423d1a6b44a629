#include "ui/f_ShadowFrame.h"

#include "ui/ShadowPicture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class Shadow : public testing::Test
{
protected:
    Shadow()
    {
        form.setWindowFlag(Qt::FramelessWindowHint);
        form.setPalette(QPalette(clRed));
        form.setGeometry(100, 80, 400, 300);
        shadow.SetOwnerForm(&form);
    }

    void SwitchOn()
    {
        form.show();
        shadow.SetShadowActive(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shadow.isVisible(); }));
    }

    QWidget form;
    TFormShadow shadow{&form};
};

QRgb RawPixel(const QImage& picture, int x, int y)
{
    return reinterpret_cast<const QRgb*>(picture.scanLine(y))[x];
}

} // namespace

TEST(ShadowPicture, BlursInPlaceWithGrowingDistances)
{
    QImage picture(4, 1, QImage::Format_ARGB32_Premultiplied);
    const auto pixels = reinterpret_cast<QRgb*>(picture.bits());
    std::ranges::copy(std::array<QRgb, 4>{0x07000000, 0x000000C8, 0, 0}, pixels);
    BlurBitmap(picture, 2);
    // 0 200 0 0 becomes 100 50 25 12 at distance 1, each pixel seeing its changed left neighbour.
    EXPECT_EQ(std::vector(pixels, pixels + 4), (std::vector<QRgb>{0x07000000 + 62, 37, 37, 24}));
}

TEST(ShadowPicture, FadesOutEvenlyAlongEveryEdgeInPremultipliedColour)
{
    EXPECT_EQ(std::tuple(Premultiply(255, 255), Premultiply(128, 255), Premultiply(1, 254)), std::tuple(255, 128, 0));

    const QImage source = MakeShadowTemplate(QColor(255, 128, 0), 2);
    const QImage picture = NinePatchShadow(source, {400, 300});
    ASSERT_EQ(picture.size(), QSize(432, 332));
    const QRgb nearest = RawPixel(picture, 15, 150);
    EXPECT_GT(qAlpha(nearest), 50);
    EXPECT_EQ(nearest, qRgba(qAlpha(nearest), qAlpha(nearest) * 128 / 255, 0, qAlpha(nearest)));
    EXPECT_EQ(RawPixel(picture, 2, 150), 0u);

    for (int depth = 0; depth < ShadowWidth; ++depth) {
        for (int along = 31; along < 300; ++along) {
            ASSERT_EQ(RawPixel(picture, along, depth), RawPixel(source, 65, depth));
            ASSERT_EQ(RawPixel(picture, along, 331 - depth), RawPixel(source, 65, 134 - depth));
            ASSERT_EQ(RawPixel(picture, depth, along), RawPixel(source, depth, 65));
            ASSERT_EQ(RawPixel(picture, 431 - depth, along), RawPixel(source, 134 - depth, 65));
        }
    }
    EXPECT_EQ(picture.copy(400, 300, 32, 32), source.copy(103, 103, 32, 32));
    EXPECT_EQ(NinePatchShadow(source, {1, 1}).size(), QSize(33, 33));
}

TEST_F(Shadow, FollowsItsFormAndNeverCoversIt)
{
    SwitchOn();
    EXPECT_EQ(shadow.geometry(), QRect(84, 64, 432, 332));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shadow.Picture().pixelColor(200, 200) == clRed; }));

    const qint64 built = shadow.Picture().cacheKey();
    form.move(150, 90);
    EXPECT_EQ(shadow.pos(), QPoint(134, 74));
    EXPECT_EQ(shadow.Picture().cacheKey(), built);

    form.resize(200, 100);
    shadow.SetShadowOffset(3);
    EXPECT_EQ(shadow.geometry(), QRect(137, 77, 232, 132));
    EXPECT_EQ(QRegion(shadow.geometry()) - shadow.mask().translated(shadow.pos()), form.geometry());
}

TEST_F(Shadow, HidesWithItsFormAndWhenSwitchedOff)
{
    SwitchOn();
    for (const auto leave : {&QWidget::showMaximized, &QWidget::showMinimized, &QWidget::hide}) {
        (form.*leave)();
        EXPECT_FALSE(shadow.isVisible());
        form.showNormal();
        EXPECT_TRUE(shadow.isVisible());
    }
    shadow.SetShadowActive(false);
    form.move(10, 10);
    EXPECT_FALSE(shadow.isVisible());
}

TEST_F(Shadow, FollowsTheShapeOfACutForm)
{
    form.setPalette(QPalette(clWhite));
    form.setMask(QRegion(form.rect()) - QRect(200, 0, 200, 150));
    SwitchOn();
    const auto alphaAt = [&](int x, int y) { return qAlpha(RawPixel(shadow.Picture(), x + 16, y + 16)); };
    EXPECT_GT(alphaAt(200, 70), 50) << "beside the cut";
    EXPECT_EQ(alphaAt(400, 70), 0) << "beside what was cut away";
    EXPECT_GT(alphaAt(400, 220), 50);
}

TEST_F(Shadow, AnEmbeddedFormHasNoneAndAFreedFormIsLetGo)
{
    auto* embedded = new QWidget(&form);
    SwitchOn();
    shadow.SetOwnerForm(embedded);
    embedded->show();
    EXPECT_FALSE(shadow.isVisible());

    embedded->setParent(nullptr);
    embedded->show();
    EXPECT_TRUE(shadow.isVisible());
    delete embedded;
    EXPECT_FALSE(shadow.isVisible());
    QTest::qWait(250);
}
