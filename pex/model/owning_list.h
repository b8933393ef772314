#pragma once
// The ordered list of owned objects that holes sets, the board and the drill
// table are built on. Elements keep their identity (an element's address
// stays valid while it moves from one list to another), the list order is
// meaningful, and ForEach lets the visitor unlink the element it received.

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

template <class T>
class OwningList {
  public:
    using Storage = std::vector<std::unique_ptr<T>>;

    /// Iterates the elements as references, in list order.
    template <class Base, class Ref>
    class Iter {
      public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::remove_reference_t<Ref>*;
        using reference = Ref;
        Iter() = default;
        explicit Iter(Base it) : m_it(it) {}
        Ref operator*() const { return **m_it; }
        pointer operator->() const { return m_it->get(); }
        Iter& operator++() {
            ++m_it;
            return *this;
        }
        Iter operator++(int) { return Iter(m_it++); }
        Iter& operator--() {
            --m_it;
            return *this;
        }
        Iter operator--(int) { return Iter(m_it--); }
        bool operator==(const Iter& o) const { return m_it == o.m_it; }

      private:
        Base m_it{};
    };
    using iterator = Iter<typename Storage::iterator, T&>;
    using const_iterator = Iter<typename Storage::const_iterator, const T&>;

    OwningList() = default;
    OwningList(OwningList&&) noexcept = default;
    OwningList& operator=(OwningList&&) noexcept = default;

    std::size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }

    iterator begin() { return iterator(m_items.begin()); }
    iterator end() { return iterator(m_items.end()); }
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

    /// The element at a zero-based index (no check beyond the debug assertion of the vector).
    T* GetAt(std::size_t index) const { return m_items[index].get(); }
    T* GetHead() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    T* GetTail() const { return m_items.empty() ? nullptr : m_items.back().get(); }

    /// Appends at the tail and returns the element.
    T* AddTail(std::unique_ptr<T> item) {
        T* p = item.get();
        m_items.push_back(std::move(item));
        return p;
    }
    /// Moves every element of `other` to the tail of this list, in order.
    void AddTail(OwningList& other) {
        if (&other == this) {
            return;
        }
        if (m_items.empty()) {
            m_items.swap(other.m_items);
            return;
        }
        m_items.reserve(m_items.size() + other.m_items.size());
        for (auto& item : other.m_items) {
            m_items.push_back(std::move(item));
        }
        other.m_items.clear();
    }

    [[nodiscard]] std::unique_ptr<T> RemoveHead() { return RemoveAt(0); }
    [[nodiscard]] std::unique_ptr<T> RemoveTail() {
        std::unique_ptr<T> p = std::move(m_items.back());
        m_items.pop_back();
        return p;
    }
    /// Unlinks the element at a zero-based index and hands it over.
    [[nodiscard]] std::unique_ptr<T> RemoveAt(std::size_t index) {
        std::unique_ptr<T> p = std::move(m_items[index]);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        return p;
    }

    /// The index of the first element that is `item` (identity), if any.
    std::optional<std::size_t> IndexOf(const T* item) const {
        if (item == nullptr) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].get() == item) {
                return i;
            }
        }
        return std::nullopt;
    }

    /// Unlinks `item` and hands it over; empty when it is not in the list.
    [[nodiscard]] std::unique_ptr<T> Remove(const T* item) {
        if (auto i = IndexOf(item)) {
            return RemoveAt(*i);
        }
        return nullptr;
    }

    /// Destroys every element, from the tail.
    void DeleteAll() {
        while (!m_items.empty()) {
            m_items.pop_back();
        }
    }

    /// Calls `visit(T&)` for every element in list order. The visitor may
    /// unlink (or destroy) the element it received; the walk goes on with
    /// the element that followed it.
    template <class F>
    void ForEach(F&& visit) {
        std::size_t i = 0;
        while (i < m_items.size()) {
            T* current = m_items[i].get();
            visit(*current);
            if (i < m_items.size() && m_items[i].get() == current) {
                ++i;
            }
        }
    }

    /// Unlinks every element for which `pred(T&)` holds, keeping the order
    /// of the others, and hands each one to `take(std::unique_ptr<T>)` in
    /// list order. One pass, whatever the number removed.
    template <class Pred, class Take>
    void RemoveIf(Pred&& pred, Take&& take) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (pred(*m_items[i])) {
                take(std::move(m_items[i]));
            } else {
                if (out != i) {
                    m_items[out] = std::move(m_items[i]);
                }
                ++out;
            }
        }
        m_items.resize(out);
    }

    /// Direct access to the storage for whole-list algorithms (sorting,
    /// reordering); the list stays the owner of every element it holds.
    Storage& Items() { return m_items; }
    const Storage& Items() const { return m_items; }

  private:
    Storage m_items;
};
