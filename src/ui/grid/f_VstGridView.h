#pragma once

#include "ui/grid/VstSummary.h"
#include "ui/grid/f_frmVST.h"

#include <QPointer>

class TVSTGridViewer;

/// Each column in its own colour and font.
inline constexpr int GRIDSTYLE_COLUMNS = 1;
/// Tall zebra rows, like the screens' grids.
inline constexpr int GRIDSTYLE_ZEBRA = 2;

/// The events for the grid's owner.
class TVSTEvents
{
public:
    explicit TVSTEvents(TVSTGridViewer& grid);
    Q_DISABLE_COPY_MOVE(TVSTEvents)

    /// Replaces the read-only cell editor. Leaving the link empty means no editing.
    std::function<void(const Ref<IInterface>& row, int column, Ref<IVTEditLink>& link)> OnCreateEditor;
    /// Orders the values of a column that sorts by `stEvent`. The field name comes trimmed and in upper case.
    std::function<void(const TVariant& first, const TVariant& second, int& result, const QString& fieldName)> OnCompare;
    TGetFooterValueEvent OnGetFooterValue;
    std::function<void(const Ref<IInterface>& row)> OnNodeClick;
    std::function<void(const TVSTColumn&, bool ascending)> OnSorted;
    /// When set, it alone decides the font in both trees.
    std::function<void(const TVirtualStringTree&, const TVirtualNode&, int column, TTextStyle&)> OnPaintText;

private:
    void Click();
    void CreateEditor(const TVirtualNode& node, int column, Ref<IVTEditLink>& link);

    TVSTGridViewer& m_grid;
};

class TVSTFuncOptions
{
public:
    explicit TVSTFuncOptions(TVSTGridViewer& grid);

    /// The first column then holds the boxes, and does not sort.
    bool CheckBoxes = false;
    bool Summaries = true;

    void SetSorting(bool sorting);
    bool Sorting() const { return m_sorting; }
    /// Does nothing without `CheckBoxes`.
    void SetShowSelectAll(bool show);
    bool ShowSelectAll() const { return m_showSelectAll; }

private:
    TVSTGridViewer& m_grid;
    bool m_sorting = false;
    bool m_showSelectAll = false;
};

class TVSTColors
{
public:
    explicit TVSTColors(TVSTFrame& frame) : m_frame(frame) {}

    void SetHeaderColor(const QColor& color);
    QColor HeaderColor() const { return m_headerColor; }
    void SetFooterColor(const QColor& color) { m_frame.vstFooter()->SetColor(color); }
    void SetGridLineColor(const QColor& color) { m_frame.vstMain()->SetGridLineColor(color); }

private:
    TVSTFrame& m_frame;
    QColor m_headerColor = clBtnFace;
};

/// The main tree's handlers.
class TVSTMainViewer
{
public:
    explicit TVSTMainViewer(TVSTGridViewer& grid);
    Q_DISABLE_COPY_MOVE(TVSTMainViewer)

    void BuildColumns();
    void BindRows();
    void HookSorting(bool sorting);

    /// The last sort by a header click. It outlasts refreshes and rebuilds.
    QString SortFieldName;
    bool SortAscending = false;

private:
    void ClearGrid();
    void InitNode(TVirtualNode& node);
    void GetText(const TVirtualNode& node, int column, QString& text);
    void HeaderClick(int column);
    void CompareNodes(const TVirtualNode& first, const TVirtualNode& second, int column, int& result);
    void BeforeCellPaint(QPainter& painter, const TVirtualNode& node, int column, const QRect& cell);
    void AdvancedHeaderDraw(QPainter& painter, const QRect& cell);
    void PaintText(const TVirtualNode& node, int column, TTextStyle& style);
    void Checked(TVirtualNode& node);
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void MouseUp();
    void MouseMove(QPoint position);

    template <class Handler>
    auto Handle(Handler handler);

    TVSTGridViewer& m_grid;
    TVirtualStringTree* m_tree;
};

/// The footer tree's handlers.
class TVSTFooterViewer
{
public:
    explicit TVSTFooterViewer(TVSTGridViewer& grid);
    Q_DISABLE_COPY_MOVE(TVSTFooterViewer)

    void BuildColumns();

private:
    void GetText(const TVirtualNode&, int column, QString& text);
    void BeforeCellPaint(QPainter& painter, const TVirtualNode&, int column, const QRect& cell);
    void PaintText(const TVirtualNode& node, int column, TTextStyle& style);

    TVSTGridViewer& m_grid;
    TVirtualStringTree* m_tree;
};

/// The object grid: a row for each object, a column for each named value, and a footer with summaries.
/// Fill `Columns` and call `BuildColumns`; then fill `Rows` and call `RefreshData`. Free it before its parent.
class TVSTGridViewer : public TVSTData
{
public:
    /// `parent` must already lie on its form. The grid fills it from the first `BuildColumns` on.
    explicit TVSTGridViewer(QWidget* parent);
    ~TVSTGridViewer();
    Q_DISABLE_COPY_MOVE(TVSTGridViewer)

    void SetValueReader(Ref<IPropValueObject> reader) { ValueReader = std::move(reader); }
    /// The grid starts with `GRIDSTYLE_COLUMNS`, and there is no way back to it.
    void SetStyle(int style);
    int Style() const { return m_style; }
    void SetRowHeight(int pixels);
    void SetHeaderHeight(int pixels);
    void SetFooterHeight(int pixels);

    void BuildColumns();
    /// Shows `Rows` in their own order, whatever was sorted before.
    void RefreshData();
    /// Empties the grid and stops its painting until `EndUpdate`. Prefer a `GridUpdate`.
    void BeginUpdate();
    void EndUpdate();
    /// The last sort by a header click, with a `SORT_` direction. 0, or -1 on a failure.
    int GetDataSetAndColInfo(QString& fieldName, std::uint8_t& direction) const;

    /// With it one click on an editable column opens the cell editor.
    bool Editable = false;
    QWidget* const Parent;
    const QPointer<TVSTFrame> Frame;
    TVSTMainViewer MainViewer{*this};
    TVSTFooterViewer FooterViewer{*this};
    TVSTEvents Events{*this};
    TVSTColors Colors{*Frame};
    TVSTFuncOptions Options{*this};
    TVSTDataSummary Summary{*this};

private:
    int m_style = GRIDSTYLE_COLUMNS;
    int m_updates = 0;
};

class GridUpdate
{
public:
    explicit GridUpdate(TVSTGridViewer& grid) : m_grid(grid) { m_grid.BeginUpdate(); }
    ~GridUpdate() { m_grid.EndUpdate(); }
    Q_DISABLE_COPY_MOVE(GridUpdate)

private:
    TVSTGridViewer& m_grid;
};
