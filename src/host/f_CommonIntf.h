#pragma once

#include "host/interfaces/f_DeclareInfoIntf.h"
#include "host/interfaces/f_ErrorIntf.h"
#include "host/interfaces/f_UIIntf.h"
#include "platform/Messages.h"

#include <functional>
#include <vector>

/// The parameter text that an entry point was given; a null pointer is an empty text.
GbkText ParamText(const char* const* params);
/// The decoded value of the first item with that key and a value. Keys ignore the case of A to Z.
QString GetParamValue(const QString& params, const QString& key);

/// Tells the host that declarations have changed; `source` is a `DATACHANGED_` value.
void PostHostMessage(LPARAM source);

inline constexpr char SAVE_AND_CLOSE_BUTTONS[] = "保存;关闭";

/// Shows a result file in the result window and deletes it; a text goes to a message box; nothing shows nothing.
void ShowResultInfo(const QString& title, const Ref<IErrorInfo>& result);

inline constexpr char NO_SELECTION[] = "－请选择－";

/// The lines of a month choice: `NO_SELECTION`, then those of the text.
QString GetSelectListText(const QString& text);

/// An income month as the screens show it.
QString MonthText(const QString& month);

/// Opens one of the host's functions, or shows the host's reason why not.
void OpenHostFunction(const GbkText& menuId);

/// The first two characters of the host's area code.
QString GetRegion();

/// A snapshot of a list, which stays whole when the list changes meanwhile.
std::vector<Ref<IDeclareInfo>> DeclarationsOf(const Ref<IDeclareInfos>& list);

/// Ends something at the end of a scope. A failure to end it reaches the caller, as a failure of the routine that
/// opened the scope; but while the scope is left by a failure already, it is only logged, so that the first one
/// is the one that counts.
class ClosingScope
{
public:
    ClosingScope(const char* name, std::function<void()> close);
    ~ClosingScope() noexcept(false);
    Q_DISABLE_COPY_MOVE(ClosingScope)

    /// Ends it now; afterwards the end of the scope does nothing.
    void Close();

private:
    const char* m_name;
    std::function<void()> m_close;
    int m_failures;
};

/// Closes a progress window at the end of a scope, however that ends.
class ProgressScope
{
public:
    explicit ProgressScope(Ref<IProgressView> view);
    Q_DISABLE_COPY_MOVE(ProgressScope)

    const Ref<IProgressView>& View() const { return m_view; }
    void Close() { m_closing.Close(); }

private:
    Ref<IProgressView> m_view;
    ClosingScope m_closing;
};

/// Maps the progress made within a scope to a part of the bar.
class ProgressStep
{
public:
    ProgressStep(const Ref<IProgressView>& view, int from, int to);
    Q_DISABLE_COPY_MOVE(ProgressStep)

private:
    ClosingScope m_ending;
};
