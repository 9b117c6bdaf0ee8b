// The registry of live cells: 32-bit integers that the adjustment filters
// read anew for every frame, so a changed value shows on the next frame
// without rebuilding the chain.
//
// A filter text names a cell by its address as a decimal integer (the full
// width of a pointer, 64 bits on 64-bit builds), e.g.
// "nativeeq=0:0:140736952312636:140736952312640". A number from a text is
// never dereferenced on trust: the chain reads a cell only while its owner has
// it registered here, and refuses to build over an address that is not. The
// owner registers a cell before it puts the address into a text and
// unregisters it before the cell goes away; from the moment
// UnregisterLiveCell returns no filter reads the cell again (a running filter
// then keeps the value it read last).
//
// All functions are thread-safe. Reads are relaxed atomic loads: a frame may
// see the old or the new value of a cell that changes while it is filtered.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace media {

// Makes `cell` readable by filter chains. Registering a registered cell again
// changes nothing. nullptr is ignored.
void RegisterLiveCell(std::atomic<int32_t>* cell);

// Withdraws `cell`; when this returns no filter is reading it or will read it.
// Unknown cells and nullptr are ignored.
void UnregisterLiveCell(std::atomic<int32_t>* cell);

// True while a cell at `address` is registered.
bool IsLiveCellRegistered(std::uintptr_t address);

// The current value of the cell at `address`, or nullopt when no cell is
// registered there (any more).
std::optional<int32_t> ReadLiveCell(std::uintptr_t address);

// The number that names `cell` in a filter text, written there in decimal.
std::uintptr_t LiveCellAddress(const std::atomic<int32_t>* cell);

} // namespace media
