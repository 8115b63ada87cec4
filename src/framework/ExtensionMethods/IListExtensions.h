#pragma once
// List helpers of the framework, drawing from the engine's random generator.
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

namespace KFramework::ExtensionMethods {

class IListExtensions {
public:
    // A uniformly random element; std::out_of_range on an empty list.
    template <class T> static const T& RandomItem(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
        return list[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(list.size())))];
    }
    template <class T> static T& RandomItem(std::vector<T>& list) {
        return const_cast<T&>(RandomItem(static_cast<const std::vector<T>&>(list)));
    }
    // Removes and returns a random element; std::out_of_range on an empty list.
    template <class T> static T RemoveRandom(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
        const auto i = static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(list.size())));
        T item = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return item;
    }
    template <class T> static bool IsEmpty(const std::vector<T>& list) { return list.empty(); }
    template <class T> static bool IsIndexOutOfList(const std::vector<T>& list, int index) {
        return index < 0 || static_cast<size_t>(index) >= list.size();
    }
};

} // namespace KFramework::ExtensionMethods
