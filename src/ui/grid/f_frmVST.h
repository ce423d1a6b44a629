#pragma once

#include "platform/controls/VirtualStringTree.h"

namespace Ui {
class VSTFrame;
}

/// To the frame: edit a cell. wParam is the address of a node of the main tree and lParam the column.
inline constexpr unsigned WM_VST_STARTEDIT = 1802;
/// To the main tree: scroll sideways to wParam pixels, then edit the focused cell.
inline constexpr unsigned WM_VST_SCROLL = 1803;

/// The object grid's body: the main tree, a one-row footer tree, and two scroll bars that keep both in step.
/// It knows nothing of rows or columns.
class TVSTFrame : public QWidget
{
public:
    explicit TVSTFrame(QWidget* parent);
    ~TVSTFrame() override;

    HWND Handle() const { return m_window.Handle(); }
    TVirtualStringTree* vstMain() const;
    TVirtualStringTree* vstFooter() const;

    /// Shows, hides and sizes both bars for the rows and columns as they are now.
    void UpdateScrollBars();
    void ShowSelectAll(bool visible, const QColor& color);
    /// Colours the parts of the frame that lie level with the header.
    void SetHeaderColor(const QColor& color);
    /// Removes every row and unchecks the select-all box.
    void Clear();
    /// Posts `WM_VST_STARTEDIT` for that cell. Replacing the rows before it arrives drops it.
    void PostStartEdit(const TVirtualNode& node, int column);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void SetUpTrees();
    void FrameResize() { UpdateScrollBars(); }
    QSize TreeScrollRange();
    void UpdateHorzBar();
    void UpdateVertBar();
    void UpdateBevels();
    void FitBarsToTree();

    void RangeBar1Change();
    void RangeBar2Change();
    void vstMainMouseWheel();
    void vstFooterMouseWheel();
    void vstMainScroll();
    void vstFooterScroll();
    void vstMainColumnResize(int column);
    void chkSelectAllClick();
    void MainTreeWndProc(TMessage& message);
    void WMStartEdit(const TMessage& message);
    void FollowMainTree();
    bool IsGuarded() const { return ScrollGuard.IsLocked() || WheelGuard.IsLocked(); }

    std::unique_ptr<Ui::VSTFrame> ui;
    TMessageWindow m_window;
    TMessageWindow::Procedure m_mainTreeProc;
    /// Locked while a bar moves the trees.
    Guard ScrollGuard;
    /// Locked while a wheel turn moves the bars.
    Guard WheelGuard;
    int ContentWidth = 0;
    int ContentHeight = 0;
    struct {
        const TVirtualNode* node = nullptr;
        int column = NoColumn;
        int generation = -1;
    } m_editRequest;
};
