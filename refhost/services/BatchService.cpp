/*
 * Tests whether an agent belongs to a batch step and carries the step out on the books, one agent
 * at a time. Both the test and the processing replace m_outcome, from which the result objects are
 * made, so the results of an agent must be fetched before the next one is handled. Processing
 * repeats the test for every step but generation, and it turns exceptions into a code and a
 * message.
 */
#include "refhost/services/BatchService.h"

#include "refhost/objects/Declaration.h"
#include "refhost/objects/ErrorInfo.h"
#include "refhost/services/ImportManager.h"

namespace refhost {

namespace {

// Must differ from 0, which Process takes to mean that the agent belongs to the step.
constexpr int NotInStep = 1;

template <class Interface>
class OutcomeView : public TInterfacedObject<Interface>
{
public:
    explicit OutcomeView(const BatchService::Outcome& outcome) : m_outcome(outcome) {}

    Ref<IErrorInfo> GetErrorInfo() override { return Make<ErrorInfo>(m_outcome.message); }
    Ref<IDeclareInfo> GetDeclareInfo() override { return m_outcome.declaration; }

protected:
    // A copy, so a result already handed out keeps its figures when the next agent replaces the
    // service's outcome.
    const BatchService::Outcome m_outcome;
};

class Figures : public OutcomeView<IPLCLStepResult>
{
public:
    using OutcomeView::OutcomeView;

    Money GetSRE() override { return m_outcome.income; }
    Money GetSJYNSE() override { return m_outcome.payable; }
    int GetNSRRC() override { return m_outcome.personTimes; }
    QString GetSourceSDYF() override { return m_outcome.sourceMonth; }
};

class LastResult : public OutcomeView<IPLCLDQYYWLJ>
{
public:
    using OutcomeView::OutcomeView;

    int GetResultCode() override { return m_outcome.code; }
    void SetProgress(const Ref<IProgressView>&) override {}
};

// Expects yyyyMM: 202403 becomes 2024年03月.
QString MonthText(const QString& month)
{
    return month.left(4) + "年" + month.mid(4) + "月";
}

// One rule serves both the test of an agent's own report and the choice of the folded ones in
// merge mode. Generation has no rule here; CheckKjywr answers it before asking.
Books::Rule RuleOf(TQYMode mode)
{
    return mode == QYMODE_SB   ? &DeclarationRecord::CanSend
           : mode == QYMODE_FK ? &DeclarationRecord::AwaitsNetworkFeedback
                               : &DeclarationRecord::IsAccepted;
}

} // namespace

Ref<IPLCLStepResult> BatchService::StepResult() const
{
    return Make<Figures>(m_outcome);
}

Ref<IPLCLDQYYWLJ> BatchService::GetLastResult()
{
    return Make<LastResult>(m_outcome);
}

DeclarationKey BatchService::KeyOf(const Ref<IKjywrInfo>& agent)
{
    return {agent->GetKjywrId(), m_books.WorkingMonth()};
}

// In merge mode the figures include the reports that are folded into the first.
void BatchService::Describe(const Books::Records& covered)
{
    // Starts a new outcome, which clears the message and code and sets the sums to zero. The first
    // record stands for all as the declaration, and an empty list throws. Incomes of 5000 and 3000
    // give 8000.
    m_outcome = {.declaration = Make<Declaration>(covered.at(0))};
    for (const DeclarationRecord& declaration : covered) {
        m_outcome.income += declaration.income;
        m_outcome.payable += declaration.payable;
        m_outcome.personTimes += declaration.personTimes;
    }
}

int BatchService::CheckKjywr(const Ref<IKjywrInfo>& agent, TQYMode mode)
{
    const DeclarationKey key = KeyOf(agent);
    const std::optional<DeclarationRecord> declaration = m_books.Find(key);
    // Set before the tests, so the report can be shown even for an agent that is not in the step.
    m_outcome = {.declaration = declaration ? Make<Declaration>(*declaration) : nullptr};

    if (mode == QYMODE_BB) {
        // Generation is judged by the wages to copy, not by a report, and shows the figures of the
        // month they come from.
        const std::optional<WageTotals> wages = m_books.WagesToCopy(key);
        if (!wages)
            return NotInStep;
        m_outcome.income = wages->income;
        m_outcome.payable = wages->payable;
        m_outcome.personTimes = wages->people;
        m_outcome.sourceMonth = MonthText(wages->month);
        return 0;
    }
    // The check for a missing report must come first, since the rule is applied to it. A report
    // being invalidated is in none of these steps, and declaring also requires the agent to send
    // by network.
    if (!declaration || !std::invoke(RuleOf(mode), *declaration) || declaration->invalidating ||
        (mode == QYMODE_SB && agent->GetSBMode() != SBMODE_NETWORK))
        return NotInStep;
    Describe(m_host.settings.mergeMode ? m_books.Covered(key, RuleOf(mode), "处理") : Books::Records{*declaration});
    return 0;
}

int BatchService::ProcessKjywr(const Ref<IKjywrInfo>& agent, TQYMode mode, int fromImport)
{
    // Without this, a failure could show the figures of the agent before.
    m_outcome = {};
    try {
        const QString message = mode == QYMODE_BB && fromImport ? GenerateFromImport(agent) : Process(agent, mode);
        // Set after the step has run, because Describe replaces the whole outcome on the way.
        m_outcome.message = message;
    } catch (...) {
        // Figures that the test filled in before the failure stay beside the message.
        m_outcome.code = PLCLRESULT_FAILED;
        m_outcome.message = CurrentExceptionMessage();
    }
    return m_outcome.code;
}

QString BatchService::Process(const Ref<IKjywrInfo>& agent, TQYMode mode)
{
    const DeclarationKey key = KeyOf(agent);
    if (mode == QYMODE_BB) {
        const QString source = m_books.CopyWages(key);
        // Read again, since the report exists only after the copying.
        Describe({m_books.Find(key).value()});
        return "已复制" + MonthText(source) + "的工资薪金数据，生成成功。";
    }

    // Another screen may have dealt with it since the list was loaded.
    if (CheckKjywr(agent, mode) != 0)
        throw Exception("该企业的申报状态已经改变，本次未作处理。");
    if (mode == QYMODE_SB) {
        Describe(m_books.SendByNetwork({key}));
        return "已发送至模拟税局，请稍后获取反馈。";
    }
    if (mode == QYMODE_FK) {
        Books::Records answered = m_books.FetchFeedback({key});
        // A folded report that was refused must not pass for a success.
        std::ranges::stable_partition(answered, std::not_fn(&DeclarationRecord::IsAccepted));
        // Describe presents the first record, which is why the refused ones were moved to the
        // front.
        Describe(answered);
        QStringList messages;
        for (const DeclarationRecord& declaration : answered)
            messages += declaration.feedbackMessage;
        return messages.join(',');
    }
    // Report output changes nothing in the books; the test above has already filled in the
    // outcome.
    return {};
}

QString BatchService::GenerateFromImport(const Ref<IKjywrInfo>& agent)
{
    const Ref<IPLDRItems> items = m_host.services->Get<IPLDRService>()->GetPLDRManager()->GetItems();
    const int index = items->IndexOfKJYWRBM(agent->GetKjywrBM());
    if (index < 0)
        throw Exception("没有该企业的导入数据。");
    const Ref<IPLDRItem> item = items->GetItem(index);

    const DeclarationKey key = KeyOf(agent);
    // Saves the imported rows and makes the report, which the next line then reads back.
    m_books.EnterAndGenerate(key, ObjectOf<ImportItem>(item).data.rows);
    Describe({m_books.Find(key).value()});
    return Format("已存入%d人次的利息股息红利所得，生成成功。", item->GetSBRC());
}

} // namespace refhost
