#pragma once

namespace refhost {

class Host;

/// Adds the services that do nothing but hand out other services.
void AddHubs(Host& host);

} // namespace refhost
