#pragma once

#include "platform/Interface.h"
#include "platform/Look.h"
#include "platform/Messages.h"
#include "platform/Scopes.h"

#include <QTableView>
#include <QTimer>

#include <any>
#include <functional>
#include <memory>
#include <vector>

class TKivoPanel;
class TVirtualStringTree;

inline constexpr int NoColumn = -1;

/// One row of a grid. It lives until the grid is cleared, so do not keep it across a wait on the host.
class TVirtualNode
{
public:
    /// The row's place in the order shown.
    int Index() const { return m_index; }
    bool Checked() const { return m_checked; }

    /// The row's data if they are a `T`, else null.
    template <class T>
    const T* As() const
    {
        return std::any_cast<T>(&Data);
    }

    std::any Data;
    bool HasCheckBox = false;

private:
    friend class TVirtualStringTree;
    int m_index = 0;
    bool m_checked = false;
};

struct TVirtualTreeColumn {
    QString Text;
    int Width = 50;
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool Visible = true;
    /// Stays in place while the grid scrolls sideways. Only a leading run of columns can.
    bool Fixed = false;
    /// The cells' background; without one, the grid's.
    QColor Color;
    QString Hint;
};

struct THitInfo {
    TVirtualNode* HitNode = nullptr;
    int HitColumn = NoColumn;
    bool OnCheckBox = false;
};

struct TTextStyle {
    QFont Font;
    QColor Color;
};

/// The editor of one cell. The grid prepares it, places it and begins; it lets go of it after the end or the cancel.
/// An operation that answers false refuses.
class IVTEditLink : public Extends<IInterface>
{
public:
    static constexpr InterfaceId IID{"{2BE3EAFA-5ACB-45B4-9D9A-B58BCC496E17}"};

    virtual bool BeginEdit() = 0;
    virtual bool CancelEdit() = 0;
    virtual bool EndEdit() = 0;
    virtual QRect GetBounds() = 0;
    virtual bool PrepareEdit(TVirtualStringTree& tree, const TVirtualNode& node, int column) = 0;
    /// Input that reached the grid but is meant for the editor.
    virtual void ProcessMessage(QEvent& event) = 0;
    virtual void SetBounds(const QRect& cell) = 0;
};

/// The grid. It holds no texts: it makes a row when it first needs it and asks its events for the rest.
/// Positions and rectangles are those of the viewport. Give every event a handler made by `Bind`.
class TVirtualStringTree : public QTableView
{
public:
    explicit TVirtualStringTree(QWidget* parent = nullptr);
    ~TVirtualStringTree() override;

    std::function<void(TVirtualNode&)> OnInitNode;
    std::function<void(const TVirtualNode&, int column, QString& text)> OnGetText;
    /// `result` starts at 0; below 0 puts `first` first.
    std::function<void(const TVirtualNode& first, const TVirtualNode& second, int column, int& result)> OnCompareNodes;
    std::function<void(QPainter&, const TVirtualNode&, int column, const QRect& cell)> OnBeforeCellPaint;
    std::function<void(const TVirtualNode&, int column, TTextStyle&)> OnPaintText;
    std::function<void(QPainter&, const TVirtualNode&, int column, const QRect& cell)> OnAfterCellPaint;
    /// Paints a header cell's background; the grid adds the caption and the sort glyph.
    std::function<void(QPainter&, const QRect& cell)> OnAdvancedHeaderDraw;
    /// The left button only.
    std::function<void(int column)> OnHeaderClick;
    /// The selection has changed.
    std::function<void()> OnChange;
    std::function<void(TVirtualNode&)> OnChecked;
    /// The left button went down and up on one cell, which has the focus now. A mouse move always comes first.
    std::function<void()> OnClick;
    /// A double click on a row, which has the focus now.
    std::function<void()> OnDblClick;
    std::function<void(QPoint)> OnMouseMove;
    std::function<void()> OnMouseUp;
    std::function<void(int key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void()> OnResize;
    /// An offset has changed.
    std::function<void()> OnScroll;
    std::function<void()> OnScrollRangeChange;
    /// Comes before the grid scrolls.
    std::function<void()> OnMouseWheel;
    std::function<void(int column)> OnColumnResize;
    /// Without a handler, or when it leaves the link empty, the cell is not edited.
    std::function<void(const TVirtualNode&, int column, Ref<IVTEditLink>& link)> OnCreateEditor;

    HWND Handle() const { return m_window.Handle(); }
    /// Takes the messages to `Handle`. A replacement passes on those that it does not know.
    TMessageWindow::Procedure WindowProc;

    // Columns. Their widths and visibility are QTableView's from then on.
    void SetColumns(std::vector<TVirtualTreeColumn> columns);
    int ColumnCount() const { return int(m_columns.size()); }
    const TVirtualTreeColumn& Column(int column) const { return m_columns.at(column); }
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    void SetColumnColor(int column, const QColor& color);

    // Rows
    /// Replaces all rows by that many new ones.
    void SetRootNodeCount(int count);
    int RootNodeCount() const { return int(m_nodes.size()); }
    void Clear() { SetRootNodeCount(0); }
    TVirtualNode& Node(int index);
    /// Grows each time the rows are replaced: a row that was kept is still a row while this stays the same, and an
    /// address alone cannot tell, since a new row may take the address of an old one.
    int Generation() const { return m_generation; }
    QString Text(int index, int column);
    TVirtualNode* FocusedNode();
    int FocusedColumn() const { return currentIndex().column(); }

    // Check marks. `SetChecked` and `SetAllChecked` raise no event; `CheckAsUser` raises `OnChecked`, as the user's
    // own toggling does.
    void SetChecked(TVirtualNode& node, bool checked);
    /// Raises `OnChecked` only when the mark changes.
    void CheckAsUser(TVirtualNode& node, bool checked);
    void SetAllChecked(bool checked);
    /// A row may start out checked, so the first call makes every row; later calls cost nothing.
    int CheckedCount();

    // Selection
    bool Selected(const TVirtualNode& node) const;
    void SetSelected(const TVirtualNode& node, bool selected);
    int SelectedCount() const;
    TVirtualNode* FirstSelected();

    // Sorting is stable, also under a comparison that is not a strict order.
    void Sort(int column, Qt::SortOrder order);
    /// What a header click asks for: ascending by a new column, reversed by the same one, with the sort glyph.
    void ToggleSort(int column);
    /// Takes the sort glyph away, for rows that were loaded anew.
    void ForgetSort();
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortDirection() const { return m_sortDirection; }

    THitInfo GetHitTestInfoAt(QPoint position);
    QRect GetDisplayRect(const TVirtualNode& node, int column) const;

    // Scrolling. An offset is the negated number of pixels scrolled.
    int OffsetX() const;
    int OffsetY() const;
    void SetOffsetX(int offset);
    void SetOffsetY(int offset);
    /// How many pixels can be scrolled each way.
    QSize ScrollRange() const;
    QModelIndex indexAt(const QPoint& position) const override;
    QRect visualRect(const QModelIndex& cell) const override;
    void scrollTo(const QModelIndex& cell, ScrollHint hint = EnsureVisible) override;

    // Editing. The user starts it with F2, or with another click on the focused cell.
    bool EditNode(const TVirtualNode& node, int column);
    bool IsEditing() const { return bool(m_editLink); }
    void EndEditNode() { FinishEdit(&IVTEditLink::EndEdit); }
    void CancelEditNode() { FinishEdit(&IVTEditLink::CancelEdit); }

    // Look
    /// The sides that carry a thin line; none at first.
    void SetBevelEdges(Qt::Edges edges);
    Qt::Edges BevelEdges() const;
    void SetColor(const QColor& color);
    int NodeHeight() const;
    /// 0 while the header is hidden.
    int HeaderHeight() const;
    void SetNodeHeight(int height);
    void SetHeaderHeight(int height);
    void SetHeaderColor(const QColor& color);
    void SetGridLineColor(const QColor& color);
    /// An invalid colour hides the selection.
    void SetSelectionColor(const QColor& color);

    /// Whether typing jumps to a row that begins so.
    bool IncrementalSearch = false;
    void keyboardSearch(const QString& search) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    class Model;
    class Delegate;
    class Header;

    void InstallPainters();
    void PaintCell(QPainter& painter, int index, int column, const QRect& cell, bool selected);
    void PaintHeaderCell(QPainter& painter, int column, const QRect& cell) const;
    static QRect CheckBoxArea(const QRect& cell);
    void InitAllNodes();
    bool PressCheckBox(const QMouseEvent& event);
    void WndProc(TMessage& message);
    void SetUpScrolling();
    int FixedWidth() const;
    void SetUpEditing();
    void EditFocusedCell();
    void PlaceEditor();
    void FinishEdit(bool (IVTEditLink::*finish)());
    void DropEditor();

    Model* m_model;
    TMessageWindow m_window;
    TKivoPanel* m_bevel = nullptr;
    std::vector<TVirtualTreeColumn> m_columns;
    std::vector<std::unique_ptr<TVirtualNode>> m_nodes; // null until first needed
    int m_initialisedCount = 0;
    int m_generation = 0;
    int m_checkedCount = 0;
    int m_sortColumn = NoColumn;
    Qt::SortOrder m_sortDirection = Qt::AscendingOrder;
    Guard m_reordering;
    QPersistentModelIndex m_pressedCell;
    bool m_pressedCheckBox = false;
    bool m_pressedFocusedCell = false;
    Ref<IVTEditLink> m_editLink;
    QPersistentModelIndex m_editedCell;
    QTimer m_editDelay;
    QColor m_headerColor = clBtnFace;
    QColor m_gridLineColor = clGridLine;
    QColor m_selectionColor = clLightHighlight;
};

/// Keeps a widget from repainting while its contents are rebuilt.
class UpdateLock
{
public:
    explicit UpdateLock(QWidget* widget) : m_widget(widget->updatesEnabled() ? widget : nullptr)
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(false);
    }
    ~UpdateLock()
    {
        if (m_widget)
            m_widget->setUpdatesEnabled(true);
    }
    Q_DISABLE_COPY_MOVE(UpdateLock)

private:
    QWidget* m_widget;
};
