/*
 * Keeps the pairs in one vector and searches it from the front, so iteration follows insertion
 * order and a lookup takes longer as the map grows. Keys stay unique because Set and the JSON
 * reader both add through operator[], which looks before it appends. Writing splits the pairs into
 * two parallel arrays, and reading joins them again by index, handing the result over only once
 * every pair has been read.
 */
#pragma once
// A small map that keeps keys in the order they were first added, so a saved map reads back and writes out
// in the same order. Saved as {"_keys":[...],"_values":[...]}; a key stored twice keeps its later value.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/Json.h"

// K needs operator==, and V must be default-constructible because a new entry starts as V{}.
template <class K, class V> class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    bool Contains(const K& key) const { return Find(key) != nullptr; }
    // The pointer leads into the vector, so adding or removing an entry can leave it dangling; use
    // it before the next change.
    const V* Find(const K& key) const {
        for (auto& e : mEntries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    V* Find(const K& key) {
        for (auto& e : mEntries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    // The value for the key, or the fallback when absent.
    V GetOr(const K& key, V fallback) const {
        const V* v = Find(key);
        return v ? *v : fallback;
    }
    // The value for the key, created with V{} at the end when absent.
    V& operator[](const K& key) {
        // An existing key keeps its place: setting a=1, b=2, then a=3 iterates as a=3, b=2.
        if (V* v = Find(key)) return *v;
        mEntries.emplace_back(key, V{});
        // The reference holds only until the next insertion or removal, as the vector may move its
        // entries.
        return mEntries.back().second;
    }
    void Set(const K& key, V value) { (*this)[key] = std::move(value); }
    bool Remove(const K& key) {
        auto it = std::find_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) { return e.first == key; });
        if (it == mEntries.end()) return false;
        // Later entries shift left and keep their order; a key added again after removal goes to
        // the end.
        mEntries.erase(it);
        return true;
    }
    void Clear() { mEntries.clear(); }
    size_t Size() const { return mEntries.size(); }
    bool Empty() const { return mEntries.empty(); }

    auto begin() const { return mEntries.begin(); }
    auto end() const { return mEntries.end(); }
    // Mutable iteration exposes the key too. Change only the value, since a key altered into a
    // duplicate would hide behind the first match in Find.
    auto begin() { return mEntries.begin(); }
    auto end() { return mEntries.end(); }

    // Order counts here: two maps with the same pairs added in a different order compare unequal.
    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<Entry> mEntries;
};

template <class K, class V> void WriteJsonValue(engine::Json& out, const OrderedMap<K, V>& map) {
    engine::Json keys = engine::Json::array(), values = engine::Json::array();
    for (const auto& [k, v] : map) {
        engine::Json jk, jv;
        engine::WriteJson(jk, k);
        engine::WriteJson(jv, v);
        keys.push_back(std::move(jk));
        values.push_back(std::move(jv));
    }
    out = engine::Json::object();
    out["_keys"] = std::move(keys);
    out["_values"] = std::move(values);
}

template <class K, class V> void WriteJsonTextValue(std::string& out, const OrderedMap<K, V>& map) {
    engine::WriteJsonTextKeyValues(out, map);
}

template <class K, class V> bool ReadJsonValue(const engine::Json& j, OrderedMap<K, V>& out, engine::JsonReader& r) {
    if (!j.is_object())
        return r.Fail(std::string("expected an object with _keys and _values, got ") + engine::JsonTypeName(j)), false;
    OrderedMap<K, V> result;
    auto keys = j.find("_keys");
    auto values = j.find("_values");
    // With neither array present the map reads as empty and succeeds; with just one of them it
    // fails below.
    if (keys == j.end() && values == j.end()) {
        out = std::move(result);
        return true;
    }
    if (keys == j.end() || values == j.end() || !keys->is_array() || !values->is_array())
        return r.Fail("a map needs the arrays _keys and _values"), false;
    if (keys->size() != values->size()) return r.Fail("_keys and _values differ in length"), false;
    for (size_t i = 0; i < keys->size(); ++i) {
        K k{};
        V v{};
        r.PushKey("_keys");
        r.PushIndex(i);
        bool ok = engine::ReadJson((*keys)[i], k, r);
        // Both path parts are popped before the result is tested, so the reader's path is balanced
        // on failure as well.
        r.Pop();
        r.Pop();
        if (!ok) return false;
        r.PushKey("_values");
        r.PushIndex(i);
        ok = engine::ReadJson((*values)[i], v, r);
        r.Pop();
        r.Pop();
        if (!ok) return false;
        result[k] = std::move(v);
    }
    out = std::move(result);
    return true;
}
