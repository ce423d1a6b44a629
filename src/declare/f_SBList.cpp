/*
 * Hands out the host's declaration lists or merged ones, depending on the merge mode, which is
 * read at each call. A merged list starts from copies of the "SB0603" declarations, into which
 * MergeDeclare then folds the other reports. The merged build list is a filter over that result.
 * Merged lists are made anew each time, so a declaration from one call is not the same object as
 * in the next.
 */
#include "declare/f_SBList.h"

#include "declare/DeclareTexts.h"
#include "host/f_BusinessIntf.h"
#include "host/f_CommonIntf.h"

Ref<IDeclareInfos> TSBListProvider::GetSBList()
{
    return GetSysConfig()->IsMergeMode() ? GetMergedList() : GetSBInfo()->GetSBList();
}

Ref<IDeclareInfos> TSBListProvider::GetBuildList()
{
    return GetSysConfig()->IsMergeMode() ? GetMergedBuildList() : GetSBInfo()->GetBuildList();
}

Ref<IDeclareInfos> TSBListProvider::GetSB0603List()
{
    // Copies are needed because MergeDeclare writes sums into its target. Folding into the
    // originals would change the host's figures and add the same amounts again at each call.
    const Ref<IDeclareInfos> copies = GetSBInfo()->NewSBList();
    for (const Ref<IDeclareInfo>& original : DeclarationsOf(GetSBInfo()->GetSBList())) {
        if (original->GetReportCode() != REPORT_SB0603)
            continue;
        const Ref<IDeclareInfo> copy = copies->AddNew(REPORT_SB0603, original->GetSBType(), 1, 0, 0, 0);
        copy->Assign(original);
        // A host's Assign need not carry these three.
        copy->SetSBDate(original->GetSBDate());
        copy->SetLastSendTime(original->GetLastSendTime());
        copy->SetNSRS(original->GetNSRS());
        copies->Add(copy);
    }
    return copies;
}

Ref<IDeclareInfos> TSBListProvider::GetMergedList()
{
    const Ref<IDeclareInfos> merged = GetSB0603List();
    for (const Ref<IDeclareInfo>& source : DeclarationsOf(GetSBInfo()->GetSBList())) {
        if (!IsFoldableReport(source))
            continue;
        // A foldable report without an "SB0603" of its month has no target and does not appear in
        // the merged list.
        if (const Ref<IDeclareInfo> target = merged->Find(source->GetSDYF(), REPORT_SB0603))
            MergeDeclare(source, target);
    }
    return merged;
}

Ref<IDeclareInfos> TSBListProvider::GetMergedBuildList()
{
    const Ref<IDeclareInfos> list = GetSBInfo()->NewSBList();
    for (const Ref<IDeclareInfo>& declaration : DeclarationsOf(GetMergedList())) {
        // NeedBuild is asked of the merged copy, after folding, not of the host's original.
        if (declaration->NeedBuild())
            list->Add(declaration);
    }
    return list;
}

// The number of taxpayers is not added: the same people appear in several reports.
void TSBListProvider::MergeDeclare(const Ref<IDeclareInfo>& source, const Ref<IDeclareInfo>& target)
{
    const Ref<ISBCBItems> sourceItems = source->GetSBCBItems();
    const Ref<ISBCBItems> targetItems = target->GetSBCBItems();
    for (int index = 0, count = sourceItems->GetCount(); index < count; ++index) {
        // Each row becomes a new item of the target, so the source report keeps its own rows.
        const Ref<ISBCBItem> item = targetItems->NewItem();
        item->Assign(sourceItems->GetObject(index).As<IBusinessObject>());
        targetItems->Add(item);
    }
    // The sums build up over several sources: a target with 100 that takes in 30 and then 20 ends
    // at 150. NSRS keeps the value copied in GetSB0603List.
    target->SetSJYNSE(target->GetSJYNSE() + source->GetSJYNSE());
    target->SetYJSE(target->GetYJSE() + source->GetYJSE());
    target->SetExtraAmount(target->GetExtraAmount() + source->GetExtraAmount());
    target->SetSRE(target->GetSRE() + source->GetSRE());
    target->SetNSRRC(target->GetNSRRC() + source->GetNSRRC());
}
