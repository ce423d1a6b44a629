#include "ui/grid/PropertyEditLink.h"

#include "platform/Form.h"

Ref<IInterface> RowOf(const TVirtualNode& node)
{
    const auto* row = node.As<Ref<IInterface>>();
    return row ? *row : nullptr;
}

TPropertyEditLink::~TPropertyEditLink()
{
    FreeEdit();
}

// Later, since Enter ends the edit from within the box's own key handler. At the latest it goes with the tree.
void TPropertyEditLink::FreeEdit()
{
    if (!m_edit)
        return;
    m_edit->hide();
    m_edit->setEnabled(false);
    m_edit->deleteLater();
}

bool TPropertyEditLink::PrepareEdit(TVirtualStringTree& tree, const TVirtualNode& node, int column)
{
    m_tree = &tree;
    m_node = &node;
    m_column = column;
    FreeEdit();

    m_edit = new TBrindleEditEx(tree.viewport());
    m_edit->hide();
    m_edit->setAttribute(Qt::WA_NoMousePropagation);
    m_edit->setAlignment(tree.Column(column).Alignment);
    m_edit->setReadOnly(true);
    m_edit->setText(tree.Text(node.Index(), column));
    m_edit->OnKeyDown = Bind(&tree, std::bind_front(&TPropertyEditLink::EditKeyDown, this));
    m_edit->OnDblClick = Bind(&tree, [this] { EditDblClick(); });
    return true;
}

bool TPropertyEditLink::BeginEdit()
{
    m_edit->show();
    m_edit->setFocus();
    m_edit->selectAll();
    return true;
}

// Qt would hand the focus of a hidden box to whichever control comes next.
bool TPropertyEditLink::CancelEdit()
{
    if (m_edit->hasFocus())
        m_tree->setFocus();
    m_edit->hide();
    return true;
}

bool TPropertyEditLink::EndEdit()
{
    m_tree->setFocus();
    m_edit->hide();
    return true;
}

QRect TPropertyEditLink::GetBounds()
{
    return m_edit->geometry();
}

void TPropertyEditLink::SetBounds(const QRect& cell)
{
    const QRect column = m_tree->GetDisplayRect(*m_node, m_column);
    m_edit->setGeometry(column.left(), cell.top(), column.width(), cell.height());
}

void TPropertyEditLink::ProcessMessage(QEvent& event)
{
    m_edit->event(&event);
}

void TPropertyEditLink::EditKeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    const Ref<IVTEditLink> alive(this);
    const bool plain = !modifiers.testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        m_tree->EndEditNode();
    else if (key == Qt::Key_Escape)
        m_tree->CancelEditNode();
    else if ((key == Qt::Key_Up || key == Qt::Key_Down) && plain)
        PostWindowMessage(m_tree->Handle(), WM_KEYDOWN, key);
    else
        return;
    key = 0;
}

void TPropertyEditLink::EditDblClick()
{
    const Ref<IVTEditLink> alive(this);
    if (OnDblClick)
        OnDblClick(RowOf(*m_node));
}
