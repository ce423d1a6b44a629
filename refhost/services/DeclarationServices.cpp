/*
 * Carries out the module's calls about declarations by translating them into operations on Books.
 * The module holds interfaces, while Books works with record keys, so RecordOf and KeysOf bridge
 * the two. Operations that can fail run inside Attempt, where 0 stands for success. Sending and
 * fetching feedback also leave a text with one line per declaration as a result file, kept in
 * m_result.
 */
#include "refhost/services/DeclarationServices.h"

#include "refhost/objects/TaxItem.h"

#include <QScopedValueRollback>

namespace refhost {

namespace {

// Keeps the order and any duplicates of the list; an empty list gives no keys.
Books::Keys KeysOf(const Ref<IDeclareInfos>& list)
{
    Books::Keys keys;
    for (int index = 0; index < list->GetCount(); ++index)
        keys.push_back(RecordOf(list->GetItem(index)).key);
    return keys;
}

// The lines keep the order of the records. A title "A" with the outcome "B" gives "[A]B".
QStringList Describe(const Books::Records& declarations,
                     const std::function<QString(const DeclarationRecord&)>& outcome)
{
    QStringList lines;
    for (const DeclarationRecord& declaration : declarations)
        lines += '[' + declaration.Title() + ']' + outcome(declaration);
    return lines;
}

} // namespace

Ref<IDeclareInfos> DeclarationContext::GetBuildList()
{
    Books::Records records = CurrentDeclarations();
    // The records are a copy returned by value, so erasing from them removes nothing from the
    // books.
    std::erase_if(records, [](const DeclarationRecord& record) { return !record.needsBuild; });
    return Make<DeclarationList>(records);
}

QString DeclarationContext::GetSDYFListText(const QString& format, bool newestFirst)
{
    QStringList months;
    for (const DeclarationRecord& record : CurrentDeclarations())
        months += FirstDayOf(record.key.month).toString(format);
    // Duplicates are compared after formatting and the first one stays. With the format "yyyy",
    // records of January and February 2024 give the single line "2024". Reversing puts the newest
    // month first only as long as the records come oldest first.
    months.removeDuplicates();
    if (newestFirst)
        std::ranges::reverse(months);
    return months.join(CRLF);
}

Ref<IDeclareInfos> DeclarationContext::GetSBListOfSDYF(const QString& month, int)
{
    return Make<DeclarationList>(m_books.DeclarationsOfMonth(month));
}

// Checks the income only; CompleteData is what generates the report. The findings come back in the
// two lists: taxpayers without income, and wrong rows with their reasons.
int ReportGenerator::GenerateData(const Ref<IDeclareInfo>& declaration, Ref<IItems>& nsrList, Ref<IItems>& errorList,
                                  const Ref<IProgressView>& progress)
{
    return Attempt([&] {
        const IncomeProblems problems = m_books.CheckIncome(RecordOf(declaration).key);
        const auto taxpayers = Make<ItemList<Taxpayer>>();
        for (const TaxpayerRecord& taxpayer : problems.withoutIncome)
            taxpayers->items.push_back(Make<Taxpayer>(taxpayer));
        const auto rows = Make<TaxItemList>();
        for (const auto& [row, reason] : problems.wrongRows)
            rows->items.push_back(Make<TaxItem>(row, reason));
        // Both lists are handed out before the exception below, because the caller needs them when
        // the check fails. With one taxpayer without income and no wrong row, nsrList has one
        // item, errorList is an empty list, and the call still reports failure.
        nsrList = taxpayers;
        errorList = rows;
        progress->SetPosition(100);
        if (problems.Any())
            throw Exception("收入数据不完整或有错误。");
    });
}

int ReportGenerator::CompleteData(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>& progress)
{
    return Attempt([&] {
        // An exception here skips the progress update, so the bar reaches 100 only after a
        // successful generation.
        m_books.Generate(RecordOf(declaration).key);
        progress->SetPosition(100);
    });
}

// Shared frame of Declare and GetFeedback. The operation returns the lines to show to the user.
int FilingService::RunWithProgress(const Ref<IProgressView>& progress, const QString& text,
                                   const std::function<QStringList()>& operation)
{
    progress->Start(text, 100, "进度");
    // Attempt keeps an exception from leaving this method, so the progress view is closed on
    // failure too. If the operation throws, ResultFile is not reached and this line assigns no new
    // result.
    const int result = Attempt([&] { m_result = m_host.ResultFile(operation()); });
    progress->Close();
    return result;
}

int FilingService::Declare(const Ref<IDeclareFeedbackOption>& option, const Ref<IDeclareInfos>& list,
                           const Ref<IProgressView>& progress)
{
    return RunWithProgress(progress, "正在向模拟税局申报，请稍等", [&] {
        // The option has to be an object made by NewOption, as it is read as FilingOptions. A
        // channel other than the network one goes through files.
        if (ObjectOf<FilingOptions>(option).channel == CHANNEL_NETWORK) {
            return Describe(m_host.books.SendByNetwork(KeysOf(list)),
                            [](const DeclarationRecord&) { return "已发送至模拟税局，请稍后获取反馈。"; });
        }
        const Books::MediaSend sent = m_host.books.SendByMedia(KeysOf(list));
        // An empty line sets the two file names apart from the declarations: two declarations give
        // five lines in all.
        return Describe(sent.declarations, [](const DeclarationRecord&) { return "已写入申报文件。"; })
               << ""
               << "申报文件：" + sent.declarationFile << "模拟税局的反馈文件：" + sent.feedbackFile;
    });
}

int FilingService::GetFeedback(const Ref<IDeclareFeedbackOption>& option, const Ref<IDeclareInfos>& list,
                               const Ref<IProgressView>& progress)
{
    return RunWithProgress(progress, "正在获取模拟税局的反馈，请稍等", [&] {
        const FilingOptions& options = ObjectOf<FilingOptions>(option);
        Books& books = m_host.books;
        // The network answers for the listed declarations. A feedback file is read for the current
        // agent instead, and the list plays no part. The lambda takes its record by value because
        // replace changes the message in place: "a,b" becomes "a，b。".
        return Describe(options.channel == CHANNEL_NETWORK
                            ? books.FetchFeedback(KeysOf(list))
                            : books.ReadFeedbackFile(books.CurrentAgentId(), options.feedbackFile),
                        [](DeclarationRecord answered) { return answered.feedbackMessage.replace(',', "，") + "。"; });
    });
}

int FilingService::RevokeDeclare(const Ref<IDeclareInfos>& list, const Ref<IInterface>&)
{
    return Attempt([&] { m_host.books.RevokeMedia(KeysOf(list)); });
}

int MediaService::SelectFeedbackFile(QString& fileName, QString& message)
{
    // The file dialog starts in openFolder, so this must be set before the dialog opens. The
    // previous folder comes back on return, whichever way the method ends.
    const QScopedValueRollback startIn(m_host.openFolder, m_host.books.FeedbackFolder());
    message.clear();
    return m_host.services->Get<IUIService>()->SelectOpenFile(fileName, "选择反馈文件", "反馈文件(*.vmf)|*.vmf") ? 0
                                                                                                                 : -1;
}

int AmendService::DoModify(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>&)
{
    return Attempt([&] { m_books.StartCorrection(RecordOf(declaration).key); });
}

int AmendService::RevokeAmend(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>&)
{
    return Attempt([&] { m_books.RevokeCorrection(RecordOf(declaration).key); });
}

bool AmendService::DoInvalid(const Ref<IDeclareInfo>& declaration, const Ref<IProgressView>&)
{
    // Unlike its neighbours, this call reports success as true, so the 0 from Attempt has to be
    // turned round.
    return Attempt([&] { m_books.RequestInvalidation(RecordOf(declaration).key); }) == 0;
}

int WithholdingManager::ChangeSDYF(const QString& month, const QString&, int, const Ref<IProgressView>&)
{
    // Goes through the host rather than straight to the books: SwitchMonth rejects an invalid
    // month before it changes anything, and tells the host that the context has changed.
    return Attempt([&] { m_host.SwitchMonth(month); });
}

int WithholdingManager::RevokeSBData(const Ref<IDeclareInfo>& declaration, const Ref<IInterface>&,
                                     const Ref<IProgressView>&)
{
    return Attempt([&] { m_host.books.RevokeData(RecordOf(declaration).key); });
}

} // namespace refhost
