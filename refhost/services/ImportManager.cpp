/*
 * Imports a sheet of income into a list held in memory, and checks an imported enterprise against
 * the books. ImportFile reads the file through Read, wraps each enterprise that came through in an
 * ImportItem and puts it into the shared m_items, where a later import of the same enterprise
 * takes the place of the earlier one. CheckItem compares one such item with the books and changes
 * neither. The work runs inside Attempt, so that an exception ends as a nonzero result, and the
 * text for the user is left in m_result.
 */
#include "refhost/services/ImportManager.h"

#include "refhost/store/Files.h"

#include <QScopeGuard>

namespace refhost {

namespace {

constexpr char TemplateName[] = "利息股息红利所得_导入模板";

// As many as a message box can show.
QString FirstProblems(const QStringList& problems)
{
    // With 13 problems the user sees the first 10 and a last line that speaks of 3 more.
    constexpr qsizetype shown = 10;
    const QString lines = problems.mid(0, shown).join(CRLF);
    return problems.size() > shown ? lines + CRLF + Format("……（另有%d条）", problems.size() - shown) : lines;
}

} // namespace

void ImportItems::Remove(const Ref<IPLDRItem>& item)
{
    // Compares the objects themselves, not their codes, so an item that Put has since replaced
    // removes nothing.
    std::erase_if(m_items, [&](const Ref<ImportItem>& each) { return each.Get() == item.Get(); });
}

int ImportItems::IndexOfKJYWRBM(const QString& code)
{
    // The list holds at most one item for a code, since Put looks here first; so the first match
    // is the only one.
    const auto found =
        std::ranges::find_if(m_items, [&](const Ref<ImportItem>& item) { return item->data.agent.code == code; });
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

bool ImportItems::Put(const Ref<ImportItem>& item)
{
    // A replaced item keeps its index, while a new one goes to the end.
    const int earlier = IndexOfKJYWRBM(item->GetKJYWRBM());
    (earlier < 0 ? m_items.emplace_back() : m_items[earlier]) = item;
    return earlier >= 0;
}

// An earlier download may have been filled in where it lies, so it is never replaced.
void ImportManager::SaveTemplate()
{
    Attempt([&] {
        const QString path = UnusedPath(m_host.dataFolder.filePath(TemplateName), ".xls");
        WriteWholeFile(path, ReadWholeFile(m_host.TemplateFolder() + TemplateName + ".xls", 1 << 24));
        m_result->SetText("模板已保存到：" + QDir::toNativeSeparators(path));
    });
}

int ImportManager::CheckItem(const Ref<IPLDRItem>& item)
{
    return Attempt([&] {
        const ImportedEnterprise& data = ObjectOf<ImportItem>(item).data;
        // Without a declaration for the working month there is nothing that could forbid the
        // change.
        const auto declaration = m_host.books.Find({data.agent.id, m_host.books.WorkingMonth()});
        if (declaration && !declaration->CanChangeData())
            throw Exception(declaration->Title() + "已经申报，不能再导入收入数据。");

        // The books know a taxpayer by the document, so a mistyped number would give the income to someone else.
        QHash<std::pair<QString, QString>, QString> names;
        // The first name that is not empty stays with a document, and later ones are compared with
        // it. The books go first, so their name wins; two rows of the same import that give one
        // document to different names are caught as well.
        const auto nameOf = [&](const TaxpayerRecord& taxpayer) {
            QString& name = names[{taxpayer.documentType, taxpayer.documentNumber}];
            return name.isEmpty() ? name = taxpayer.name : name;
        };
        std::ranges::for_each(m_host.books.Taxpayers(data.agent.id), nameOf);
        for (const IncomeRow& row : data.rows) {
            if (const QString known = nameOf(row.taxpayer); known != row.taxpayer.name)
                throw Exception(Format("%s的证件号码与%s的相同，请核对后重新导入。", row.taxpayer.name, known));
        }
    });
}

ImportedSheet ImportManager::Read(const QString& fileName, const Ref<IProgressView>& progress)
{
    // Set up before Start, so the view is closed however the reading ends. A failure to close is
    // swallowed, because an exception must not leave the guard's destructor.
    const auto close = qScopeGuard([&] { IgnoreFailure([&] { progress->Close(); }); });
    progress->Start("正在读取文件", 100, "批量导入");
    const Sheet sheet = ReadFirstSheet(fileName);
    progress->SetText("正在检查数据");
    progress->SetPosition(60);
    return ReadImportSheet(sheet, m_host.books.Agents(), m_host.books.WorkingMonth());
}

int ImportManager::ImportFile(const QString& fileName, const Ref<IProgressView>& progress)
{
    const int result = Attempt([&] {
        ImportedSheet sheet = Read(fileName, progress);
        // Thrown before m_items is touched, so earlier imports stay as they were. The line break
        // puts the list of problems below the heading that is added at the end.
        if (sheet.enterprises.empty())
            throw Exception(sheet.problems.isEmpty() ? "文件中没有数据。" : CRLF + FirstProblems(sheet.problems));

        QStringList lines{Format("已导入%d家企业。", int(sheet.enterprises.size()))};
        if (!sheet.problems.isEmpty())
            lines << ""
                  << "以下数据未导入：" << sheet.problems;
        lines << "";
        // Enterprises that this file does not mention keep their items from earlier imports.
        for (ImportedEnterprise& enterprise : sheet.enterprises) {
            const Ref<ImportItem> item = Make<ImportItem>(std::move(enterprise));
            lines +=
                Format("%s：%d人次，收入额%s，税额%s%s", item->GetKJYWRMC(), item->GetSBRC(), item->GetSRE().ToString(),
                       item->GetSE().ToString(), m_items->Put(item) ? "（替换了先前导入的数据）" : "");
        }
        m_result = m_host.ResultFile(lines);
    });
    if (result != 0)
        m_result->SetText("没有导入任何数据：" + m_result->GetText());
    return result;
}

} // namespace refhost
