#pragma once

#include "host/interfaces/f_DeclareInfoIntf.h"
#include "host/interfaces/f_KjywrIntf.h"
#include "platform/controls/VirtualStringTree.h"

#include <span>

class QCheckBox;

// What the grids of the four steps and the import list share.

/// One row. It holds its own texts and references, so sorting asks the host nothing and a reload cannot spoil it.
struct TEnterpriseSBInfo {
    int AgentId = -1;
    QString Code;
    QString Name;
    Money Income;
    Money Tax;
    int Persons = 0;
    QString SourceSDYF;
    QString StateText;
    /// May be empty.
    Ref<IDeclareInfo> Declaration;
    Ref<IKjywrInfo> Agent;
};

enum class TRowField { None, Code, Name, SourceSDYF, Income, Tax, Persons, StateText };

struct TEnterpriseColumn {
    const char* Caption;
    /// In a grid of the design width.
    int Width;
    TRowField Field;
};

// Every grid begins with these.
enum { CheckColumn, CodeColumn, NameColumn };

/// Gives the grid those three columns and then `figures`, its look, and sorting by a click on the header.
void SetUpEnterpriseGrid(TVirtualStringTree* grid, QCheckBox* checkAll, std::span<const TEnterpriseColumn> figures);
TRowField FieldOfColumn(std::span<const TEnterpriseColumn> figures, int column);

QString FieldText(const TEnterpriseSBInfo& row, TRowField field);
/// Amounts and counts compare as numbers.
int CompareRows(const TEnterpriseSBInfo& first, const TEnterpriseSBInfo& second, TRowField field);

/// Widens the code and the first `figureCount` figures in proportion, and gives the name the rest.
void FitColumns(TVirtualStringTree* grid, int designWidth, int figureCount);
bool AllChecked(TVirtualStringTree* grid);
