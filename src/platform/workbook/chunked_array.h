#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tarvik::workbook {

// An append-only array held in chunks of a fixed size that never move once made. A view shares
// the chunks instead of copying them, so taking one costs a pointer per chunk however long the
// array, and another thread may read a view while the array grows: an append only writes past
// the end of every view taken before it.
template <typename T, std::size_t chunk_size>
class ChunkedArray {
  public:
    class View {
      public:
        std::size_t size() const { return size_; }
        const T& operator[](std::size_t index) const {
            return chunks_[index / chunk_size][index % chunk_size];
        }
        // Appends the view's items to `out`, a chunk at a time.
        void append_to(std::vector<T>& out) const {
            for (std::size_t first = 0; first < size_; first += chunk_size) {
                const T* chunk = chunks_[first / chunk_size].get();
                out.insert(out.end(), chunk, chunk + std::min(chunk_size, size_ - first));
            }
        }

      private:
        friend class ChunkedArray;
        std::vector<std::shared_ptr<const T[]>> chunks_;
        std::size_t size_ = 0;
    };

    std::size_t size() const { return size_; }
    const T& operator[](std::size_t index) const {
        return chunks_[index / chunk_size][index % chunk_size];
    }

    void push_back(const T& item) {
        if (size_ == chunks_.size() * chunk_size) chunks_.push_back(new_chunk());
        chunks_.back()[size_ % chunk_size] = item;
        ++size_;
    }

    // Appends `count` items that stay side by side in one chunk: when the last chunk has no room
    // for them, its rest stays unused and they start a new one. Returns the index of the first.
    // Throws std::length_error when `count` is larger than a chunk.
    std::size_t append_together(const T* items, std::size_t count) {
        if (count > chunk_size) throw std::length_error("more items than a chunk holds");
        const std::size_t room = chunks_.size() * chunk_size - size_;
        if (count > room) {
            chunks_.push_back(new_chunk());
            size_ += room;
        }
        const std::size_t first = size_;
        for (std::size_t i = 0; i < count; ++i) chunks_.back()[(first + i) % chunk_size] = items[i];
        size_ += count;
        return first;
    }

    View view() const {
        View view;
        view.chunks_.assign(chunks_.begin(), chunks_.end());
        view.size_ = size_;
        return view;
    }

    std::size_t memory_bytes() const {
        return chunks_.size() * chunk_size * sizeof(T) +
               chunks_.capacity() * sizeof(std::shared_ptr<T[]>);
    }

  private:
    // Left uninitialised, as a vector's reserved room is: every item is written before it is read.
    static std::shared_ptr<T[]> new_chunk() { return std::shared_ptr<T[]>(new T[chunk_size]); }

    std::vector<std::shared_ptr<T[]>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace tarvik::workbook
