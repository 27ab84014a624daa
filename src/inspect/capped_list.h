#pragma once

// A list that stops growing: a damaged file can break one rule in every cell
// and differ from the default image in every byte, so past `MaxListed` items
// only the count goes on.

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

inline constexpr std::size_t MaxListed = 10000;

template <class Item>
struct CappedList {
  std::vector<Item> listed;
  std::size_t omitted = 0;
};

template <class Item>
void Add(CappedList<Item>& list, Item item) {
  if (list.listed.size() >= MaxListed) {
    ++list.omitted;
    return;
  }
  list.listed.push_back(std::move(item));
}

// Lists the item that `make` makes. Kept out of line, so that the check of
// the cap is all that a check run once per byte of a heap carries inline.
template <class Item, class Make>
[[gnu::noinline]] void ListMade(CappedList<Item>& list, Make& make) {
  list.listed.push_back(make());
}

// The same with the item made by `make` only when it is listed: past the cap
// nothing is put into words.
template <class Item, class Make>
requires std::is_invocable_r_v<Item, Make&>
void AddMade(CappedList<Item>& list, Make&& make) {
  if (list.listed.size() >= MaxListed) {
    ++list.omitted;
    return;
  }
  ListMade(list, make);
}

// The items listed and omitted.
template <class Item>
std::size_t Count(const CappedList<Item>& list) {
  return list.listed.size() + list.omitted;
}

// Listings of what the file holds (its streams, its tables) are cut the same
// way: of `count` items, the first `ListedOf` are listed.
inline std::size_t ListedOf(std::size_t count) {
  return count < MaxListed ? count : MaxListed;
}
inline std::size_t OmittedOf(std::size_t count) {
  return count - ListedOf(count);
}
