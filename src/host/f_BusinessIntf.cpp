#include "host/f_BusinessIntf.h"

#include "host/f_DebugIntf.h"
#include "host/f_ServiceIntf.h"

#include <algorithm>
#include <array>

namespace {

// The cells that were ever filled. A plain array is still there while the library's other globals are destroyed.
std::array<IInterface**, 15> usedCells;

void NoteCell(IInterface** cell)
{
    const auto place = std::ranges::find_if(usedCells, [&](IInterface** used) { return !used || used == cell; });
    usedCells.at(place - usedCells.begin()) = cell;
}

Ref<IInterface> FillCell(IInterface*& cell, const InterfaceId& id, const char* failureText)
{
    const Ref<IServiceFactory> factory = GetServiceFactory();
    if (!factory)
        throw Exception(failureText);

    Ref<IInterface> service = factory->GetService(id);
    const bool created = !service;
    if (created && !factory->CreateService(id.ToString(), id, service))
        throw Exception(failureText);
    service = Ref(service ? service->QueryInterface(id) : nullptr);
    if (!service)
        throw Exception(failureText);
    if (created)
        factory->RegisterService(id, service);

    // The cell is filled last: one that the host does not know could outlive the service.
    if (!factory->IsCacheVarRegistered(&cell))
        factory->RegisterCacheVar(&cell);
    NoteCell(&cell);
    cell = service.Get();
    return service;
}

} // namespace

Ref<IInterface> FetchService(IInterface*& cell, const InterfaceId& id, const TServiceEntry& entry)
{
    if (cell)
        return Ref(cell);
    const auto fill = [&] { return FillCell(cell, id, entry.FailureText); };
    return entry.LogTag ? Logged(entry.LogTag, Ref<IInterface>(), fill) : fill();
}

void ClearServiceCaches()
{
    for (IInterface** cell : usedCells) {
        if (cell)
            *cell = nullptr;
    }
}

Ref<ILXGXHLPLDRManager> GetPLDRManager()
{
    const Ref<IPLDRService> service = GetPLDRService();
    return service ? service->GetPLDRManager() : nullptr;
}
