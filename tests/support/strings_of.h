#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Every string a collection holds (Count and At), in its order.
template <class TCollection>
std::vector<std::string> StringsOf(const TCollection& collection) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < collection.Count(); ++i) out.emplace_back(collection.At(i));
  return out;
}
