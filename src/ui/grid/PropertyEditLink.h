#pragma once

#include "platform/controls/Brindle.h"
#include "platform/controls/VirtualStringTree.h"

#include <QPointer>

/// The row object that a node of the object grid holds; empty when it holds none.
Ref<IInterface> RowOf(const TVirtualNode& node);

/// A read-only edit box over a cell, from which the user can copy. Nothing is written back.
class TPropertyEditLink : public TInterfacedObject<IVTEditLink>
{
public:
    using RowEvent = std::function<void(const Ref<IInterface>& row)>;

    explicit TPropertyEditLink(RowEvent onDblClick = {}) : OnDblClick(std::move(onDblClick)) {}
    ~TPropertyEditLink() override;

    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    QRect GetBounds() override;
    bool PrepareEdit(TVirtualStringTree& tree, const TVirtualNode& node, int column) override;
    void ProcessMessage(QEvent& event) override;
    void SetBounds(const QRect& cell) override;

    RowEvent OnDblClick;

private:
    void EditKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void EditDblClick();
    void FreeEdit();

    QPointer<TBrindleEditEx> m_edit;
    TVirtualStringTree* m_tree = nullptr;
    const TVirtualNode* m_node = nullptr;
    int m_column = NoColumn;
};
