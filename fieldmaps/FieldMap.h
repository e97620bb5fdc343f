#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TDeDadosParaJSON;

namespace fieldmaps {

// An ordered list of (key, field map entry) pairs that owns its entries.
// Kept in insertion order and never sorted: several pairs share a key (the
// empty one), and a consumer walking the list must meet the JSON properties
// in the order they were added.
class FieldMap
{
public:
    // Frees one entry; may throw. Exists so the guarded release can be
    // exercised with a releaser that fails.
    using Releaser = void (*)(TDeDadosParaJSON *);

    FieldMap();
    ~FieldMap();
    FieldMap(const FieldMap &) = delete;
    FieldMap &operator=(const FieldMap &) = delete;

    // Appends a pair and takes ownership of the entry.
    void add(const QString &key, std::unique_ptr<TDeDadosParaJSON> entry);

    int count() const { return static_cast<int>(m_pairs.size()); }
    const QString &key(int index) const { return m_pairs.at(index).first; }
    // Null once the entries have been released.
    TDeDadosParaJSON *entry(int index) const { return m_pairs.at(index).second.get(); }

    // Frees every entry in list order, each inside its own guard, so that a
    // failure on one entry does not keep the following ones alive. Failures
    // are swallowed; returns how many there were. The list is empty after.
    int releaseEntries(Releaser release = &deleteEntry);

    static void deleteEntry(TDeDadosParaJSON *entry);

    // Lists currently alive in the process, for the same check as the
    // entries' count.
    static int liveCount();

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_pairs;
};

} // namespace fieldmaps
