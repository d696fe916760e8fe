#pragma once
// Where straight walks on a padded grid must stop, as bits by rows and by
// columns, so that the jump point search looks at 64 cells with one word. A
// walk stops at a blocked cell or at a cell with a forced neighbour (a free
// side cell whose cell behind is blocked); both depend on the grid alone, so
// they are kept per line and refreshed only for lines near a changed cell.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dusk {

class GridBits {
public:
    /// All cells blocked.
    void Resize(int width, int height);
    void Set(int x, int y, bool walkable);
    /// Brings the stop bits of changed lines up to date; call before reading them.
    void Refresh();

    /// Bit k: a walk towards +x must stop at (x + k, y).
    std::uint64_t StopRight(int x, int y) const { return Read(_stopRight, _rowWords, y, x); }
    /// Bit 63 - k: a walk towards -x must stop at (x - k, y).
    std::uint64_t StopLeft(int x, int y) const { return Read(_stopLeft, _rowWords, y, x - 63); }
    /// Bit k: a walk towards +y must stop at (x, y + k).
    std::uint64_t StopUp(int x, int y) const { return Read(_stopUp, _columnWords, x, y); }
    /// Bit 63 - k: a walk towards -y must stop at (x, y - k).
    std::uint64_t StopDown(int x, int y) const { return Read(_stopDown, _columnWords, x, y - 63); }

private:
    // Every line starts 64 bits early and ends 128 late, so any read of a cell
    // near the grid stays inside its own line.
    static constexpr int kLead = 64;
    static std::uint64_t Read(const std::vector<std::uint64_t>& bits, int words, int line,
                              int from) {
        int bit = from + kLead;
        const std::uint64_t* w = bits.data() + static_cast<std::size_t>(line) * words + (bit >> 6);
        int shift = bit & 63;
        return shift ? (w[0] >> shift) | (w[1] << (64 - shift)) : w[0];
    }
    void Mark(std::vector<std::uint8_t>& dirty, std::vector<int>& list, int line, int count);
    static void Compute(const std::uint64_t* free, const std::uint64_t* sideA,
                        const std::uint64_t* sideB, int words, std::uint64_t* forward,
                        std::uint64_t* backward);

    int _width = 0, _height = 0;
    int _rowWords = 0, _columnWords = 0;
    std::vector<std::uint64_t> _rows, _columns;  // free cells
    std::vector<std::uint64_t> _stopRight, _stopLeft, _stopUp, _stopDown;
    std::vector<std::uint8_t> _rowDirty, _columnDirty;
    std::vector<int> _dirtyRows, _dirtyColumns;
};

}  // namespace dusk
