// A plug-in built without a guard at its entry points: opening the report
// lets an error out to the host.
#include <cstdint>
#include <stdexcept>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT void DBSync(std::uintptr_t, std::uintptr_t, std::uintptr_t) {}

EXPORT void Ex_F_RelAcompanhamentoAdiantFornec(std::uintptr_t, std::uint8_t)
{
    throw std::runtime_error("relógio do servidor ilegível");
}

EXPORT void LibExit() {}
