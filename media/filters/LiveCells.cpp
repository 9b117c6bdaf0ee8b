#include "media/filters/LiveCells.h"

#include <mutex>
#include <unordered_set>

namespace media {

namespace {

// Reads happen under the same lock as unregistering, so a cell is never read
// after its owner withdrew it. The lock is taken once per cell and frame.
struct Registry {
    std::mutex mutex;
    std::unordered_set<std::uintptr_t> cells;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

std::uintptr_t LiveCellAddress(const std::atomic<int32_t>* cell)
{
    return reinterpret_cast<std::uintptr_t>(cell);
}

void RegisterLiveCell(std::atomic<int32_t>* cell)
{
    if (cell == nullptr)
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    registry.cells.insert(LiveCellAddress(cell));
}

void UnregisterLiveCell(std::atomic<int32_t>* cell)
{
    if (cell == nullptr)
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    registry.cells.erase(LiveCellAddress(cell));
}

bool IsLiveCellRegistered(std::uintptr_t address)
{
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    return registry.cells.count(address) != 0;
}

std::optional<int32_t> ReadLiveCell(std::uintptr_t address)
{
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    if (registry.cells.count(address) == 0)
        return std::nullopt;
    // The address was handed in by the cell's owner through RegisterLiveCell.
    const auto* cell = reinterpret_cast<const std::atomic<int32_t>*>(address);
    return cell->load(std::memory_order_relaxed);
}

} // namespace media
