/*
 * Presents stored agent records through the interfaces that the module uses. The list holds the
 * same objects three times, in their order, by code and by id, so a change to an agent's record
 * shows whichever way it is found.
 */
#pragma once

#include "refhost/objects/Objects.h"
#include "refhost/objects/Records.h"

#include <QHash>

namespace refhost {

class Agent : public BusinessObject<IKjywrInfo>
{
public:
    explicit Agent(AgentRecord values) : record(std::move(values)) {}

    bool IsTDHY() override { return record.specialIndustry; }
    int GetKjywrId() override { return record.id; }
    QString GetKjywrBM() override { return record.code; }
    QString GetKjywrMC() override { return record.name; }
    int GetSBMode() override { return record.channel; }
    // The mode follows from the department code alone: a record with an empty one has no
    // department, whatever its name says.
    int GetDeptMode() override { return IsDeptEnabled() ? DEPTMODE_BY_DEPARTMENT : 0; }
    QString GetDeptCode() override { return record.deptCode; }
    QString GetDeptName() override { return record.deptName; }
    bool IsDeptEnabled() override { return !record.deptCode.isEmpty(); }

    AgentRecord record;
};

class AgentList : public TInterfacedObject<IKjywrInfos>
{
public:
    explicit AgentList(const std::vector<AgentRecord>& records);

    int GetCount() override { return int(m_agents.size()); }
    // An unknown code gives an empty reference, as an unknown id does below.
    Ref<IKjywrInfo> FindByBM(const QString& code) override { return m_byCode.value(code); }
    Ref<IKjywrInfo> FindById(int id) override { return m_byId.value(id); }
    // An index outside the list throws std::out_of_range.
    Ref<IKjywrInfo> GetItem(int index) override { return m_agents.at(index); }

private:
    std::vector<Ref<IKjywrInfo>> m_agents;
    QHash<QString, Ref<IKjywrInfo>> m_byCode;
    QHash<int, Ref<IKjywrInfo>> m_byId;
};

} // namespace refhost
