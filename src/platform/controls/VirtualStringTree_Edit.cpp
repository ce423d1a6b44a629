/*
 * Opens, places and ends the in-place cell editor. EditFocusedCell, run by the m_editDelay timer
 * or by F2, leads to EditNode, which ends an older edit, lets OnCreateEditor supply a link and
 * keeps it in m_editLink. FinishEdit takes the link out again and puts it back if the link
 * refuses.
 */
#include "platform/controls/VirtualStringTree.h"

#include "platform/Form.h"

using namespace std::chrono_literals;

void TVirtualStringTree::SetUpEditing()
{
    m_editDelay.setSingleShot(true);
    m_editDelay.setInterval(200ms);
    m_editDelay.callOnTimeout(this, [this] { EditFocusedCell(); });
}

void TVirtualStringTree::EditFocusedCell()
{
    if (const TVirtualNode* node = FocusedNode())
        TForm::Dispatch(TForm::Of(this), [&] { EditNode(*node, FocusedColumn()); });
}

bool TVirtualStringTree::EditNode(const TVirtualNode& node, int column)
{
    EndEditNode();
    // A link that refuses to finish is still in m_editLink at this point, and the new edit is then
    // given up.
    if (IsEditing() || !OnCreateEditor || column < 0 || column >= ColumnCount() || isColumnHidden(column))
        return false;
    Ref<IVTEditLink> link;
    OnCreateEditor(node, column, link);
    if (!link || !link->PrepareEdit(*this, node, column))
        return false;

    m_editLink = link;
    m_editedCell = model()->index(node.Index(), column);
    // PlaceEditor works on m_editLink and m_editedCell, so both are set before it.
    PlaceEditor();
    if (!link->BeginEdit())
        m_editLink = nullptr;
    return IsEditing();
}

void TVirtualStringTree::PlaceEditor()
{
    if (IsEditing())
        TForm::Dispatch(TForm::Of(this), [this] { m_editLink->SetBounds(visualRect(m_editedCell)); });
}

void TVirtualStringTree::FinishEdit(bool (IVTEditLink::*finish)())
{
    m_editDelay.stop();
    // Taking the link out first makes a nested call find nothing and return, while the local
    // reference keeps it alive.
    const Ref<IVTEditLink> link = std::exchange(m_editLink, nullptr);
    if (!link)
        return;
    TForm::Dispatch(TForm::Of(this), [&] {
        if (!std::invoke(finish, *link))
            m_editLink = link;
    });
}

// The row is about to go or to move, so the editor cannot refuse.
void TVirtualStringTree::DropEditor()
{
    CancelEditNode();
    // A link that refused to be cancelled would otherwise stay behind.
    m_editLink = nullptr;
}

void TVirtualStringTree::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    EndEditNode();
    QTableView::currentChanged(current, previous);
}
