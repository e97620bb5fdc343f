#include "fieldmaps/FieldMap.h"

#include "fieldmaps/UDeDadosParaJSON.h"

#include <atomic>

namespace fieldmaps {

namespace {
std::atomic<int> gListasVivas{0};
}

FieldMap::FieldMap()
{
    ++gListasVivas;
}

FieldMap::~FieldMap()
{
    --gListasVivas;
}

int FieldMap::liveCount()
{
    return gListasVivas.load();
}

void FieldMap::add(const QString &key, std::unique_ptr<TDeDadosParaJSON> entry)
{
    m_pairs.emplace_back(key, std::move(entry));
}

int FieldMap::releaseEntries(Releaser release)
{
    int falhas = 0;
    for (auto &par : m_pairs) {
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
    m_pairs.clear();
    return falhas;
}

void FieldMap::deleteEntry(TDeDadosParaJSON *entry)
{
    delete entry;
}

} // namespace fieldmaps
