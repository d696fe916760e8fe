#include "engine/navigation/GridBits.h"

namespace dusk {

void GridBits::Resize(int width, int height) {
    _width = width;
    _height = height;
    _rowWords = (kLead + width + 128 + 63) / 64;
    _columnWords = (kLead + height + 128 + 63) / 64;
    std::size_t rowBits = static_cast<std::size_t>(_rowWords) * static_cast<std::size_t>(height);
    std::size_t columnBits =
        static_cast<std::size_t>(_columnWords) * static_cast<std::size_t>(width);
    _rows.assign(rowBits, 0);
    _columns.assign(columnBits, 0);
    // Nothing is free, so every walk stops at once.
    _stopRight.assign(rowBits, ~std::uint64_t{0});
    _stopLeft.assign(rowBits, ~std::uint64_t{0});
    _stopUp.assign(columnBits, ~std::uint64_t{0});
    _stopDown.assign(columnBits, ~std::uint64_t{0});
    _rowDirty.assign(static_cast<std::size_t>(height), 0);
    _columnDirty.assign(static_cast<std::size_t>(width), 0);
    _dirtyRows.clear();
    _dirtyColumns.clear();
}

void GridBits::Mark(std::vector<std::uint8_t>& dirty, std::vector<int>& list, int line, int count) {
    if (line < 0 || line >= count || dirty[line]) return;
    dirty[line] = 1;
    list.push_back(line);
}

void GridBits::Set(int x, int y, bool walkable) {
    int rb = x + kLead, cb = y + kLead;
    std::uint64_t& row = _rows[static_cast<std::size_t>(y) * _rowWords + (rb >> 6)];
    std::uint64_t& column = _columns[static_cast<std::size_t>(x) * _columnWords + (cb >> 6)];
    std::uint64_t rbit = std::uint64_t{1} << (rb & 63), cbit = std::uint64_t{1} << (cb & 63);
    row = walkable ? (row | rbit) : (row & ~rbit);
    column = walkable ? (column | cbit) : (column & ~cbit);
    // The cell is a side cell of the lines next to it.
    for (int d = -1; d <= 1; ++d) {
        Mark(_rowDirty, _dirtyRows, y + d, _height);
        Mark(_columnDirty, _dirtyColumns, x + d, _width);
    }
}

// forward bit i: stop walking towards +i at cell i; backward likewise towards -i.
// A side cell forces a stop where it is free and the side cell behind is not.
void GridBits::Compute(const std::uint64_t* free, const std::uint64_t* sideA,
                       const std::uint64_t* sideB, int words, std::uint64_t* forward,
                       std::uint64_t* backward) {
    for (int w = 0; w < words; ++w) {
        std::uint64_t aPrev = (sideA[w] << 1) | (w > 0 ? sideA[w - 1] >> 63 : 0);
        std::uint64_t bPrev = (sideB[w] << 1) | (w > 0 ? sideB[w - 1] >> 63 : 0);
        std::uint64_t aNext = (sideA[w] >> 1) | (w + 1 < words ? sideA[w + 1] << 63 : 0);
        std::uint64_t bNext = (sideB[w] >> 1) | (w + 1 < words ? sideB[w + 1] << 63 : 0);
        forward[w] = ~free[w] | (sideA[w] & ~aPrev) | (sideB[w] & ~bPrev);
        backward[w] = ~free[w] | (sideA[w] & ~aNext) | (sideB[w] & ~bNext);
    }
}

void GridBits::Refresh() {
    for (int y : _dirtyRows) {
        // Rows at the padded border have no neighbour line on one side: use themselves,
        // which are all blocked there anyway.
        int up = y + 1 < _height ? y + 1 : y, down = y > 0 ? y - 1 : y;
        std::size_t at = static_cast<std::size_t>(y) * _rowWords;
        Compute(&_rows[at], &_rows[static_cast<std::size_t>(up) * _rowWords],
                &_rows[static_cast<std::size_t>(down) * _rowWords], _rowWords, &_stopRight[at],
                &_stopLeft[at]);
        _rowDirty[y] = 0;
    }
    _dirtyRows.clear();
    for (int x : _dirtyColumns) {
        int right = x + 1 < _width ? x + 1 : x, left = x > 0 ? x - 1 : x;
        std::size_t at = static_cast<std::size_t>(x) * _columnWords;
        Compute(&_columns[at], &_columns[static_cast<std::size_t>(left) * _columnWords],
                &_columns[static_cast<std::size_t>(right) * _columnWords], _columnWords,
                &_stopUp[at], &_stopDown[at]);
        _columnDirty[x] = 0;
    }
    _dirtyColumns.clear();
}

}  // namespace dusk
