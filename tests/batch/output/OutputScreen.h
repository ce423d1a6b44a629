#pragma once

#include "tests/support/TestHost.h"

/// The batch screen on its last step, in a host that has only the enterprises which the test adds.
class OutputScreen : public testing::Test
{
protected:
    /// Row n's amounts are all different: n × 1000 and a quarter, and ten for each place in `refhost::Amount`.
    static refhost::IncomeRow Row(int number);

    /// Adds an enterprise whose report has been accepted. Ids count from 1, and the code is "0" and the id.
    void AddEnterprise(const QString& name, int rows, bool specialIndustry = false);
    void OpenAndTickAll();
    TVirtualStringTree* Grid();

    /// Presses 批量导出 and, in the dialog if one comes, chooses that folder; an empty one cancels.
    void Export(const QString& into);
    void Export() { Export(folder.path()); }
    void Print() { Click(Child(screen, "btnPLPrint")); }

    QDir ExportFolder() const { return folder.filePath("2026年11月_扣缴个人所得税报告表"); }
    QString ExportPath(const QString& name) const;
    /// The names of the exported files, without the start and the end that all have.
    QStringList Exported() const;
    QStringList PrintedPaths() const;

    /// Lets the host use copies of the templates, but not that of this one.
    void RemoveTemplate(const QString& name);

    TestHost host{0};
    QTemporaryDir folder;
    QPointer<TForm> screen;

private:
    int m_enterprises = 0;
};
