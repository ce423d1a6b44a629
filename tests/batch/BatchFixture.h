#pragma once

#include "batch/f_framevstBase.h"
#include "tests/batch/WatchedBatchService.h"
#include "ui/f_KivoImageButton.h"

#include <QLabel>

/// The batch screen on the test host, worked as a user does. A test must take the failures that it expects.
class BatchFixture : public testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(host.exceptions, QStringList());
        EXPECT_EQ(host.log, QStringList());
        EXPECT_EQ(host.openProgressWindows, 0);
        EXPECT_FALSE(host.waitWindowOpen);
    }

    void Open()
    {
        screen = host.Open(refhost::BatchScreen);
        ASSERT_TRUE(screen);
        host.Settle();
    }

    /// The step whose frame is in sight.
    TQYStep Step() const
    {
        for (const TQYStep step : {QYSTEP_BB, QYSTEP_SB, QYSTEP_FK, QYSTEP_BGSC}) {
            if (Frame(step)->isVisible())
                return step;
        }
        return QYSTEP_NONE;
    }
    QWidget* Frame(TQYStep step) const
    {
        static const QStringList names{"", "SCBB", "SB", "FK", "BGSC"};
        return Child(screen, "frame_vst" + names[step]);
    }
    TVirtualStringTree* Grid() const { return Child<TVirtualStringTree>(Frame(Step()), "vstQYDataBase"); }
    QString Label(const char* name) const { return Child<QLabel>(screen, name)->text(); }
    QString Badges() const
    {
        return QStringList{Label("lblBB"), Label("lblSB"), Label("lblFK"), Label("lblBGSC")}.join(' ');
    }
    /// The buttons of the bottom bar that the user can press, by their captions.
    QString Buttons() const
    {
        QStringList shown;
        const auto pressable = [&](const char* name) {
            QWidget* button = Child(screen, name);
            return button->isVisible() && button->isEnabled();
        };
        if (pressable("btnSure") && pressable("lblSure"))
            shown += Label("lblSure");
        for (const char* name : {"btnPLPrint", "btnPLExport"}) {
            if (pressable(name))
                shown += Child<TPNGImageButtonEx>(screen, name)->Caption();
        }
        return shown.join(' ');
    }
    /// The texts of the row, in the order of the columns, after its check box.
    static QString RowTexts(TVirtualStringTree* grid, int row)
    {
        QStringList texts;
        for (int column = CodeColumn; column < grid->ColumnCount(); ++column)
            texts += grid->Text(row, column);
        return texts.join('|');
    }

    /// The agents in the order shown; a sample agent's code ends with its id.
    static QList<int> Agents(TVirtualStringTree* grid)
    {
        QList<int> ids;
        for (const QString& code : ColumnTexts(grid, CodeColumn))
            ids += code.right(6).toInt();
        return ids;
    }
    int RowOf(int agentId) const { return int(Agents(Grid()).indexOf(agentId)); }

    // Up and then down by value, where the texts would sort otherwise.
    static void ExpectSortedAsNumbers(TVirtualStringTree* grid, int column)
    {
        SCOPED_TRACE(qPrintable(grid->Column(column).Text));
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            ClickHeader(grid, column);
            ASSERT_EQ(grid->SortDirection(), order);
            const QStringList texts = ColumnTexts(grid, column);
            std::vector<double> numbers;
            for (const QString& text : texts)
                numbers.push_back(QString(text).remove(',').toDouble());
            QStringList textOrder = texts;
            std::ranges::sort(textOrder);
            if (order == Qt::DescendingOrder)
                std::ranges::reverse(textOrder);
            EXPECT_NE(texts, textOrder) << "figures that sort alike as texts";
            if (order == Qt::AscendingOrder)
                EXPECT_TRUE(std::ranges::is_sorted(numbers)) << qPrintable(texts.join(' '));
            else
                EXPECT_TRUE(std::ranges::is_sorted(numbers, std::greater())) << qPrintable(texts.join(' '));
        }
    }

    void Press(const char* name) const { Click(Child(screen, name)); }
    void Tick(std::initializer_list<int> agentIds) const
    {
        for (const int agentId : agentIds)
            ClickCell(Grid(), RowOf(agentId), CheckColumn);
    }
    void TickAll() const { Click(Child(Grid(), "chkAll")); }
    void Run() const { Press("btnSure"); }

    TestHost host;
    Ref<WatchedBatchService> service = WatchedBatchService::Install(host);
    TForm* screen = nullptr;
};
