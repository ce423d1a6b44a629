#include "host/Velmora.h"

namespace {

// Runs when the host loads the library and when it unloads it.
const TLibraryLifetime lifetime;

} // namespace
