/*
 * Turns mouse, keyboard and resize events into check box toggles, edits and the tree's callbacks.
 * A press records its cell, whether that cell already had the focus and whether it hit a check
 * box; the release reads these to tell a click from a drag and to start the delayed edit. Keys go
 * to an open editor before the grid sees them.
 */
#include "platform/controls/VirtualStringTree.h"

#include "platform/controls/KivoPanel.h"

#include <QMouseEvent>

void TVirtualStringTree::CheckAsUser(TVirtualNode& node, bool checked)
{
    if (node.Checked() == checked)
        return;
    SetChecked(node, checked);
    if (OnChecked)
        OnChecked(node);
}

// A press on a check box toggles it and leaves the selection alone.
bool TVirtualStringTree::PressCheckBox(const QMouseEvent& event)
{
    const THitInfo hit = GetHitTestInfoAt(event.pos());
    // Set anew on each press, so it also tells the move and release handlers whether the base
    // class saw this press.
    m_pressedCheckBox = hit.OnCheckBox && event.button() == Qt::LeftButton;
    if (m_pressedCheckBox) {
        // NoUpdate moves the current cell alone; the selected rows stay as they are.
        selectionModel()->setCurrentIndex(indexAt(event.pos()), QItemSelectionModel::NoUpdate);
        CheckAsUser(*hit.HitNode, !hit.HitNode->Checked());
    }
    return m_pressedCheckBox;
}

void TVirtualStringTree::mousePressEvent(QMouseEvent* event)
{
    // Read before EndEditNode, so that the click which closes an editor does not count as one on
    // the focused cell and open it again.
    const bool wasEditing = IsEditing();
    EndEditNode();
    m_pressedCell = event->button() == Qt::LeftButton ? indexAt(event->pos()) : QModelIndex();
    // Compared before the base class moves the current cell; afterwards every plain left press
    // would seem to hit the focused cell.
    m_pressedFocusedCell = !wasEditing && m_pressedCell == currentIndex() && event->modifiers() == Qt::NoModifier;
    if (!PressCheckBox(*event))
        QTableView::mousePressEvent(event);
}

void TVirtualStringTree::mouseMoveEvent(QMouseEvent* event)
{
    // The base class did not get the press on a check box, so it gets neither the moves nor the
    // release that follow.
    if (!m_pressedCheckBox)
        QTableView::mouseMoveEvent(event);
    if (OnMouseMove)
        OnMouseMove(event->pos());
}

void TVirtualStringTree::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked =
        event->button() == Qt::LeftButton && m_pressedCell.isValid() && m_pressedCell == indexAt(event->pos());
    m_pressedCell = QModelIndex();
    // The edit starts after the delay rather than at once, so that a double click can still stop
    // it.
    if (clicked && m_pressedFocusedCell && !m_pressedCheckBox && OnCreateEditor)
        m_editDelay.start();
    if (!std::exchange(m_pressedCheckBox, false))
        QTableView::mouseReleaseEvent(event);
    if (OnMouseUp)
        OnMouseUp();

    if (!clicked)
        return;
    // The rows may have changed or scrolled under a pointer that has not moved since.
    if (OnMouseMove)
        OnMouseMove(event->pos());
    if (OnClick)
        OnClick();
}

void TVirtualStringTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    // With no pressed cell, the release that ends the double click is not reported as another
    // click.
    m_pressedCell = QModelIndex();
    m_editDelay.stop();
    if (PressCheckBox(*event))
        return;
    QTableView::mouseDoubleClickEvent(event);
    if (OnDblClick && event->button() == Qt::LeftButton && indexAt(event->pos()).isValid())
        OnDblClick();
}

void TVirtualStringTree::keyPressEvent(QKeyEvent* event)
{
    // A key that the editor has had and passed up is not the grid's either.
    if (const Ref<IVTEditLink> editor = m_editLink)
        return hasFocus() ? editor->ProcessMessage(*event) : event->ignore();

    if (OnKeyDown)
        OnKeyDown(event->key(), event->modifiers());
    TVirtualNode* focused = FocusedNode();
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && focused && focused->HasCheckBox)
        CheckAsUser(*focused, !focused->Checked());
    else if (event->key() == Qt::Key_F2 && OnCreateEditor)
        EditFocusedCell();
    else
        QTableView::keyPressEvent(event);
}

void TVirtualStringTree::WndProc(TMessage& message)
{
    if (message.Msg != WM_KEYDOWN)
        return;
    EndEditNode();
    // WParam is used unchanged as a Qt key code, and the key counts as pressed without modifiers.
    QKeyEvent press(QEvent::KeyPress, int(message.WParam), Qt::NoModifier);
    keyPressEvent(&press);
}

void TVirtualStringTree::keyboardSearch(const QString& search)
{
    if (IncrementalSearch)
        QTableView::keyboardSearch(search);
}

void TVirtualStringTree::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (m_bevel)
        m_bevel->setGeometry(rect());
    if (OnResize)
        OnResize();
}

void TVirtualStringTree::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // Selection changes made while m_reordering is locked are not reported.
    if (OnChange && !m_reordering.IsLocked())
        OnChange();
}
