#include "fieldmaps/MapaCampos.h"

#include "fieldmaps/UDeDadosParaJSON.h"

#include <atomic>

namespace {
std::atomic<int> gListasVivas{0};
}

TMapaCampos::TMapaCampos()
{
    ++gListasVivas;
}

TMapaCampos::~TMapaCampos()
{
    --gListasVivas;
}

int TMapaCampos::liveCount()
{
    return gListasVivas.load();
}

void TMapaCampos::add(const QString &key, std::unique_ptr<TDeDadosParaJSON> entry)
{
    m_pares.emplace_back(key, std::move(entry));
}

int TMapaCampos::releaseEntries(Releaser release)
{
    int falhas = 0;
    for (auto &par : m_pares) {
        // Ownership passes to the releaser before it runs: whatever it does,
        // the list no longer holds the entry.
        TDeDadosParaJSON *entry = par.second.release();
        if (!entry)
            continue;
        try {
            release(entry);
        } catch (...) {
            ++falhas;
        }
    }
    m_pares.clear();
    return falhas;
}

void TMapaCampos::deleteEntry(TDeDadosParaJSON *entry)
{
    delete entry;
}
