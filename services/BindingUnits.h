#pragma once

// The load-time sections of the web-service binding units. Each registers its
// unit's interfaces and then its types, once per process: later calls return
// at once. The units have no unload work; the registries go with the runtime.

namespace services {

void WS_CEPInitialize();
void WSIntegracaoRavexInitialize();
void WSIntegracaoSafeTraceInitialize();
void WSCargasInitialize();
void WSNFeInitialize();
void WSCTeInitialize();
void WSMDFeInitialize();
void InvoiceCareServices1Initialize();
void WS_MDEInitialize();
void U_RoterizacaoVisilogWSInitialize();
void ApisulLogInitialize();
void WS_PamCardInitialize();
void U_AverbacaoSeguroATMInitialize();

} // namespace services

namespace services {

// Every binding unit's section in the plug-in's load order, for tools and
// tests that use the bindings without the plug-in.
void registerAllBindingUnits();

} // namespace services
