#pragma once

#include "host/interfaces/f_FactoryIntf.h"

/// Looks for the host's service library by its class key.
void StartServiceBootstrap();
/// Lets go of everything that was taken from the host.
void StopServiceBootstrap();

bool ServiceLibraryLoaded();

// Each of these is empty without the service library.
Ref<IServiceFactory> GetServiceFactory();
Ref<IObjectMaker> GetObjectMaker();
Ref<IDebugger> GetDebugger();
Ref<IServiceRegistry> GetServiceRegistry();
/// A new, empty error info of the host's.
Ref<IErrorInfo> GetNewErrorInfo();
