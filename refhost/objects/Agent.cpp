/*
 * Makes one object for each record and enters it in both indexes, where a later record with the
 * same code or id replaces the earlier one.
 */
#include "refhost/objects/Agent.h"

namespace refhost {

AgentList::AgentList(const std::vector<AgentRecord>& records)
{
    for (const AgentRecord& record : records) {
        m_agents.push_back(Make<Agent>(record));
        m_byCode[record.code] = m_agents.back();
        m_byId[record.id] = m_agents.back();
    }
}

} // namespace refhost
