#pragma once

// A list that stops growing: a damaged file can break one rule in every cell
// and differ from the default image in every byte, so past `MaxListed` items
// only the count goes on.

#include <cstddef>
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

// The items listed and omitted.
template <class Item>
std::size_t Count(const CappedList<Item>& list) {
  return list.listed.size() + list.omitted;
}
