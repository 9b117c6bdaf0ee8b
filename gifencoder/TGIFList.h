// An ordered list that owns its items and belongs to one document. Deleting
// or clearing frees the removed items; Remove hands the item back instead.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gifencoder/ByteSink.h"
#include "gifencoder/GIFTypes.h"

namespace gif {

class TGIFDocument;

template <class TItem>
class TGIFList {
 public:
  explicit TGIFList(TGIFDocument& Image) : FImage(&Image) {}
  virtual ~TGIFList() { Clear(); }
  TGIFList(const TGIFList&) = delete;
  TGIFList& operator=(const TGIFList&) = delete;

  // Appends the item and returns its index.
  int Add(std::unique_ptr<TItem> Item) {
    if (!Item) throw std::invalid_argument("Cannot add an empty item to a list");
    FItems.push_back(std::move(Item));
    return Count() - 1;
  }
  int Count() const { return static_cast<int>(FItems.size()); }
  TItem& operator[](int Index) const { return *FItems[CheckedIndex(Index)]; }
  TItem& First() const { return (*this)[0]; }
  TItem& Last() const { return (*this)[Count() - 1]; }

  void Insert(int Index, std::unique_ptr<TItem> Item) {
    if (Index != Count()) CheckedIndex(Index);
    if (!Item) throw std::invalid_argument("Cannot add an empty item to a list");
    FItems.insert(FItems.begin() + Index, std::move(Item));
  }
  void Delete(int Index) {
    std::unique_ptr<TItem> removed = std::move(FItems[CheckedIndex(Index)]);
    FItems.erase(FItems.begin() + Index);
  }
  void Clear() {
    // Items are freed after the list is empty, so nothing sees a half-cleared list.
    std::vector<std::unique_ptr<TItem>> removed = std::move(FItems);
    FItems.clear();
    while (!removed.empty()) removed.pop_back();
  }
  // Takes the item out without freeing it; null when it is not in the list.
  std::unique_ptr<TItem> Remove(const TItem& Item) {
    const int index = IndexOf(Item);
    if (index < 0) return nullptr;
    std::unique_ptr<TItem> removed = std::move(FItems[static_cast<std::size_t>(index)]);
    FItems.erase(FItems.begin() + index);
    return removed;
  }
  int IndexOf(const TItem& Item) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i].get() == &Item) return static_cast<int>(i);
    return -1;
  }
  void Exchange(int Index1, int Index2) { std::swap(FItems[CheckedIndex(Index1)], FItems[CheckedIndex(Index2)]); }
  void Move(int CurIndex, int NewIndex) {
    CheckedIndex(NewIndex);
    std::unique_ptr<TItem> item = std::move(FItems[CheckedIndex(CurIndex)]);
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, std::move(item));
  }

  // Writes every item in list order.
  virtual void SaveToStream(ByteSink& Stream) {
    for (auto& item : FItems) item->SaveToStream(Stream);
  }

  TGIFDocument& Image() const { return *FImage; }

 protected:
  std::size_t CheckedIndex(int Index) const {
    if (Index < 0 || Index >= Count())
      throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
    return static_cast<std::size_t>(Index);
  }

  std::vector<std::unique_ptr<TItem>> FItems;
  TGIFDocument* FImage;
};

}  // namespace gif
