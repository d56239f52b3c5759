#pragma once
// An ordered list of callbacks that may be changed while it is being invoked:
// a removal only marks the entry and the list is swept once the outermost
// invocation ends; listeners added during an invocation are first called by
// the next one. A deque keeps running entries in place while others are added.
#include <algorithm>
#include <deque>

namespace eng {

template <class Callback>
class ListenerList {
public:
    void add(Callback cb) { items_.push_back({std::move(cb), true}); }

    // Removes the first listener equal to cb; returns whether one was found.
    bool remove(const Callback& cb) {
        for (auto& item : items_)
            if (item.live && item.cb == cb) {
                item.live = false;
                sweepSoon();
                return true;
            }
        return false;
    }

    void clear() {
        for (auto& item : items_) item.live = false;
        sweepSoon();
    }

    template <class... Args>
    void invoke(Args&&... args) {
        ++depth_;
        const std::size_t count = items_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (items_[i].live) items_[i].cb(args...);
        if (--depth_ == 0 && dirty_) sweep();
    }

    std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(), [](auto& i) { return i.live; }));
    }
    bool contains(const Callback& cb) const {
        return std::any_of(items_.begin(), items_.end(), [&](auto& i) { return i.live && i.cb == cb; });
    }

private:
    struct Entry {
        Callback cb;
        bool live;
    };

    void sweepSoon() {
        dirty_ = true;
        if (depth_ == 0) sweep();
    }
    void sweep() {
        items_.erase(std::remove_if(items_.begin(), items_.end(), [](auto& i) { return !i.live; }), items_.end());
        dirty_ = false;
    }

    std::deque<Entry> items_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
