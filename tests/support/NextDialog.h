#pragma once

#include "platform/Form.h"
#include "tests/support/Replies.h"

#include <gtest/gtest.h>

/// Works the next form that is shown modally. One that the script leaves open is closed.
class NextDialog
{
public:
    explicit NextDialog(const std::function<void(TForm*)>& script)
        : m_reply({[this, script](QWidget* window) {
              TForm* dialog = TForm::Of(m_dialog = window);
              EXPECT_NO_THROW(script(dialog));
              if (dialog->ModalResult() == mrNone)
                  dialog->Close();
          }})
    {
    }

    bool Came() const { return m_reply.AllGiven(); }
    bool Freed() const { return Came() && !m_dialog; }

private:
    QPointer<QWidget> m_dialog;
    Replies m_reply;
};
