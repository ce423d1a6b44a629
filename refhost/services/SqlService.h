#pragma once

#include "host/interfaces/f_DBIntf.h"
#include "refhost/store/Database.h"

namespace refhost {

/// Runs the module's statements on the store as they come.
class SqlService : public TInterfacedObject<IDBService>
{
public:
    explicit SqlService(Database& database) : m_database(database) {}

    Ref<IDBQuery> CreateQuery(const Ref<IInterface>& owner) override;

private:
    Database& m_database;
};

} // namespace refhost
